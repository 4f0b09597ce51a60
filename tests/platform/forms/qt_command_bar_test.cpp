/*
 * Tests for QtCommandBar, which builds Qt menus, toolbars and status bar panes from a CommandBar
 * and keeps them in step with it. The CommandBar's bands and tools are built first and the view is
 * created on them, and changes made to a tool afterwards show on its QAction, label or button.
 * Clicks, combo box choices and window list choices go back through the CommandBar, whose
 * ToolClick and ComboChange signals the tests record. One popup band becomes a single QMenu shared
 * by every tool that names it.
 */
#include "platform/windows/forms/qt_command_bar.h"

#include "platform/windows/command_bar.h"
#include "support/qstring_printer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A menu bar opening a popup, a toolbar whose drop-down button carries the same popup, and a
// status bar of two panes. Every click is recorded.
class QtCommandBarTest : public testing::Test {
protected:
    QMainWindow window;
    CommandBar bar;
    // Declared after the bar and the window, so the view is destroyed before either of them.
    std::unique_ptr<QtCommandBar> view;
    QStringList clicks;

    void SetUp() override
    {
        CommandBand *menu = bar.addBand(QStringLiteral("bandMenu"), BandKind::MenuBar);
        CommandBand *popup = bar.addBand(QStringLiteral("popFile"), BandKind::Popup);
        CommandBand *tools = bar.addBand(QStringLiteral("bandTools"), BandKind::ToolBar,
                                         QStringLiteral("Tools"));
        CommandBand *status = bar.addBand(QStringLiteral("statusBar"), BandKind::StatusBar);
        // The last argument names the popup band that this menu bar entry opens; the toolbar's
        // drop-down button names the same band.
        bar.addTool(menu, QStringLiteral("butFile"), ToolKind::SubMenu, QStringLiteral("File"),
                    QStringLiteral("popFile"));
        bar.addTool(popup, QStringLiteral("butOpen"), ToolKind::Command, QStringLiteral("Open"));
        bar.addSeparator(popup);
        bar.addTool(popup, QStringLiteral("butKeep"), ToolKind::Command, QStringLiteral("Keep"));
        // A window list tool has no name; its entry keeps its place in the popup with an empty
        // object name.
        bar.addTool(popup, QString(), ToolKind::WindowList);
        bar.addTool(popup, QStringLiteral("butLast"), ToolKind::Command, QStringLiteral("Last"));
        bar.addTool(tools, QStringLiteral("butTBFile"), ToolKind::DropDown,
                    QStringLiteral("File"), QStringLiteral("popFile"));
        bar.addTool(tools, QStringLiteral("lblStamp"), ToolKind::Label);
        bar.addTool(status, QStringLiteral("lblLeft"), ToolKind::Label);
        bar.addTool(status, QStringLiteral("lblRight"), ToolKind::Label);
        view = std::make_unique<QtCommandBar>(bar, window);
        // Connected after the view is built, so only clicks made during a test are recorded.
        QObject::connect(&bar, &CommandBar::ToolClick, [this](const QString &name) { clicks << name; });
    }

    // Sends only a button release at (1, 1), which is all a pane needs to report a click.
    static void release(QWidget *widget, const QPoint &at = QPoint(1, 1))
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

} // namespace

TEST_F(QtCommandBarTest, APopupIsOneMenuThatTheMenuBarAndTheDropDownButtonShare)
{
    // The band was added as "popFile", so looking it up as "POPFILE" shows that names match
    // whatever their case.
    QMenu *popup = view->menu(QStringLiteral("POPFILE"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(view->action(QStringLiteral("butFile"))->menu(), popup);
    EXPECT_TRUE(window.menuBar()->actions().contains(view->action(QStringLiteral("butFile"))));

    QToolBar *tools = view->toolBar(QStringLiteral("bandTools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->windowTitle(), QStringLiteral("Tools"));
    auto *button = qobject_cast<QToolButton *>(
        tools->widgetForAction(view->action(QStringLiteral("butTBFile"))));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), popup);
    // MenuButtonPopup lets the button itself be clicked while its arrow opens the shared popup.
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    QStringList names;
    for (QAction *entry : popup->actions())
        names << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
    EXPECT_EQ(names, (QStringList{"butOpen", "-", "butKeep", "", "butLast"}))
        << "the window list keeps its place, hidden while it has no windows";
}

TEST_F(QtCommandBarTest, EveryChangeOfAToolShowsOnItsAction)
{
    CommandTool *open = bar.tool(QStringLiteral("butOpen"));
    QAction *entry = view->action(QStringLiteral("butOpen"));
    open->setCaption(QStringLiteral("Open file"));
    open->setTipText(QStringLiteral("Opens a file"));
    EXPECT_EQ(entry->text(), QStringLiteral("Open file"));
    EXPECT_EQ(entry->toolTip(), QStringLiteral("Opens a file"));

    struct Case {
        bool enabled, inert, shownEnabled;
    };
    // An action is shown enabled only when its tool is enabled and not inert: (true, false) gives
    // true, (false, false) gives false, (true, true) gives false.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        open->setEnabled(c.enabled);
        open->setInert(c.inert);
        EXPECT_EQ(entry->isEnabled(), c.shownEnabled) << c.enabled << c.inert;
    }

    open->setVisible(false);
    EXPECT_FALSE(entry->isVisible());
    open->setChecked(true);
    EXPECT_TRUE(entry->isChecked());
    open->setChecked(false);
    EXPECT_FALSE(entry->isChecked());
    // Once a tool is unchecked, its action is made uncheckable rather than left showing an empty
    // box.
    EXPECT_FALSE(entry->isCheckable()) << "an unchecked item shows no check box";
}

TEST_F(QtCommandBarTest, AClickReportsTheToolAndLeavesItsCheckMarkToTheHandler)
{
    CommandTool *keep = bar.tool(QStringLiteral("butKeep"));
    keep->setChecked(true);
    // The action was checked, and triggering it would normally toggle the check; the tool and the
    // action both stay checked, so a click changes nothing until the handler does.
    view->action(QStringLiteral("butKeep"))->trigger();
    EXPECT_EQ(clicks, QStringList{QStringLiteral("butKeep")});
    EXPECT_TRUE(keep->checked());
    EXPECT_TRUE(view->action(QStringLiteral("butKeep"))->isChecked());

    view->action(QStringLiteral("butTBFile"))->trigger();
    EXPECT_EQ(clicks.last(), QStringLiteral("butTBFile")) << "a drop-down button is clicked itself";
}

TEST_F(QtCommandBarTest, APopupShownByAnyWindowReportsItsClicks)
{
    // A popup opened through the bar is the view's own menu, so its actions still report clicks.
    bar.ShowPopup(QStringLiteral("popFile"), QPoint(5, 5));
    QMenu *popup = view->menu(QStringLiteral("popFile"));
    EXPECT_TRUE(popup->isVisible());
    view->action(QStringLiteral("butLast"))->trigger();
    // Closes the popup so it does not stay open after the test.
    popup->close();
    EXPECT_EQ(clicks, QStringList{QStringLiteral("butLast")});
}

TEST_F(QtCommandBarTest, PanesShowPlainTextAndAreClickedWhileEnabled)
{
    CommandTool *left = bar.tool(QStringLiteral("lblLeft"));
    // The caption holds markup, and the pane must show it literally as plain text.
    left->setCaption(QStringLiteral("<b>Plant</b> [C:/data.lv3]"));
    QLabel *pane = view->pane(QStringLiteral("lblLeft"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), QStringLiteral("<b>Plant</b> [C:/data.lv3]"));
    EXPECT_EQ(pane->textFormat(), Qt::PlainText);

    // One release while enabled and one while disabled, so exactly one click is recorded.
    release(pane);
    left->setEnabled(false);
    release(pane);
    EXPECT_EQ(clicks, QStringList{QStringLiteral("lblLeft")});

    left->setVisible(false);
    // Hiding a status bar pane hides the container its label sits in.
    EXPECT_TRUE(pane->parentWidget()->isHidden());

    // A label on a toolbar also has a pane; its text still follows the caption while hiding it
    // hides only its action.
    CommandTool *stamp = bar.tool(QStringLiteral("lblStamp"));
    stamp->setCaption(QStringLiteral("01/02/2024"));
    stamp->setVisible(false);
    EXPECT_EQ(view->pane(QStringLiteral("lblStamp"))->text(), QStringLiteral("01/02/2024"));
    EXPECT_FALSE(view->action(QStringLiteral("lblStamp"))->isVisible());
}

TEST_F(QtCommandBarTest, APaneHostsAWidgetAndGivesItBack)
{
    // A frameless top-level tool window: hosting it takes away its window status, and giving it
    // back must restore its flags and leave it hidden.
    auto strip = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    QLabel *pane = view->pane(QStringLiteral("lblLeft"));
    view->setPaneWidget(QStringLiteral("lblLeft"), strip.get());
    EXPECT_EQ(strip->parentWidget(), pane->parentWidget());
    EXPECT_FALSE(strip->isWindow());

    // Passing nullptr gives the hosted widget back, unparented.
    view->setPaneWidget(QStringLiteral("lblLeft"), nullptr);
    EXPECT_EQ(strip->parentWidget(), nullptr);
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(strip->isHidden());
}

TEST_F(QtCommandBarTest, TheWindowListListsTheChildWindowsWhenThePopupOpens)
{
    auto *area = new QMdiArea(&window);
    window.setCentralWidget(area);
    view->setWindowListArea(area);
    for (const char *title : {"Trend", "Route"}) {
        auto *child = new QWidget;
        child->setWindowTitle(QString::fromLatin1(title));
        area->addSubWindow(child);
    }
    window.show();
    area->setActiveSubWindow(area->subWindowList().first());

    QMenu *popup = view->menu(QStringLiteral("popFile"));
    // The popup is opened twice to check that the window list is rebuilt each time, not added to.
    for (int opening = 0; opening < 2; ++opening) {
        emit popup->aboutToShow();
        QStringList texts;
        for (QAction *entry : popup->actions())
            texts << entry->text();
        // mid(3) skips Open, the separator and Keep. What follows is the empty window list entry,
        // then one "&n title" entry per child window in order, then Last.
        EXPECT_EQ(texts.mid(3), (QStringList{"", "&1 Trend", "&2 Route", "Last"}))
            << "opening " << opening;
    }
    // Entry 5 is "&2 Route" (0 Open, 1 separator, 2 Keep, 3 window list entry, 4 Trend), so it
    // activates the second child window.
    popup->actions().at(5)->trigger();
    EXPECT_EQ(area->activeSubWindow(), area->subWindowList().at(1));
    EXPECT_TRUE(clicks.isEmpty()) << "choosing a window is no tool's click";
}

TEST_F(QtCommandBarTest, BandsShowAndHideAndMenusShowTipsOnRequest)
{
    bar.band(QStringLiteral("bandTools"))->setVisible(false);
    EXPECT_TRUE(view->toolBar(QStringLiteral("bandTools"))->isHidden());
    bar.band(QStringLiteral("bandTools"))->setVisible(true);
    EXPECT_FALSE(view->toolBar(QStringLiteral("bandTools"))->isHidden());

    // Menus show no tooltips until the bar's display tooltips setting is turned on.
    EXPECT_FALSE(view->menu(QStringLiteral("popFile"))->toolTipsVisible());
    bar.setDisplayTooltips(true);
    EXPECT_TRUE(view->menu(QStringLiteral("popFile"))->toolTipsVisible());
}

TEST(QtCommandBarExtras, ComboBoxesStatusButtonsAndSwatches)
{
    QMainWindow window;
    CommandBar bar;
    CommandBand *format = bar.addBand(QStringLiteral("barFormat"), BandKind::ToolBar);
    CommandBand *status = bar.addBand(QStringLiteral("sb"), BandKind::StatusBar);
    CommandTool *size = bar.addTool(format, QStringLiteral("miFoFontSize"), ToolKind::ComboBox);
    CommandTool *red = bar.addTool(format, QStringLiteral("miClrRed"), ToolKind::Command);
    CommandTool *next = bar.addTool(status, QStringLiteral("butNext"), ToolKind::Command);
    bar.addTool(status, QStringLiteral("lblDate"), ToolKind::Label);
    bar.addTool(status, QStringLiteral("miStatus"), ToolKind::Label)->setStretches(true);
    size->setItems({QStringLiteral(" 8"), QStringLiteral("10")});
    size->setCaption(QStringLiteral("10"));
    red->setSwatch(QColor(255, 0, 0));
    // Built after the items, caption and swatch are set, so the view has to take over state that
    // already exists.
    QtCommandBar view(bar, window);
    QStringList changes;
    QObject::connect(&bar, &CommandBar::ComboChange, [&](const QString &name) { changes << name; });

    QComboBox *box = view.comboBox(QStringLiteral("miFoFontSize"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("10"));
    box->setCurrentIndex(0);
    // setCurrentIndex does not raise textActivated, which Qt emits only for a user's choice, so
    // the test raises it to play the user. The tool's caption then follows the chosen text,
    // leading space kept.
    emit box->textActivated(box->currentText());
    EXPECT_EQ(changes, QStringList{QStringLiteral("miFoFontSize")});
    EXPECT_EQ(size->caption(), QStringLiteral(" 8"));

    // A swatch colour gives the action an icon.
    EXPECT_FALSE(view.action(QStringLiteral("miClrRed"))->icon().isNull());
    // A command tool in a status bar band becomes a QToolButton named after the tool, whose
    // visibility follows the tool.
    auto *button = window.statusBar()->findChild<QToolButton *>(QStringLiteral("butNext"));
    ASSERT_TRUE(button);
    next->setVisible(false);
    EXPECT_TRUE(button->isHidden());
    next->setVisible(true);
    EXPECT_FALSE(button->isHidden());
}
