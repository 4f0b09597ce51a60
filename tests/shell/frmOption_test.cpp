/*
 * Tests of the options dialog. Opening fills the controls from stored settings, ini entries and
 * globals, and writes the alarm-status settings straight back. Command3 stores every setting and
 * closes all other registered windows except the main one. Command4, which is the default button,
 * and Enter or Escape close without storing the other settings, while the alarm box and its
 * interval are stored as soon as they change. The scripted prompter answers the help-file browser,
 * and the report design editor is a static hook that each test installs itself or leaves empty.
 */
#include "shell/forms/frmOption.h"

#include "platform/windows/command_bar.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/up_down.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shell/command_bar_layout.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "stored_options.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using StoredOptions::ini;
using StoredOptions::setting;
using StoredOptions::store;

class OptionDialogTest : public testing::Test {
protected:
    // The program's start installs the design editor; these tests choose their own.
    void SetUp() override { frmOption::SetReportDesignEditor({}); }
    // Cleared again after the test, so an editor installed by one test cannot enable the design
    // buttons in the next.
    void TearDown() override { frmOption::SetReportDesignEditor({}); }
    ScopedPrompter prompts;
};

TEST_F(OptionDialogTest, OpensOnTheStoredValuesWithHzWhenNothingIsStored)
{
    // Text6 and Text7 show these globals, so they are set to known values before the dialog opens.
    globals().TrendOverallLineWidth = 4;
    globals().TrendBCLineWidth = 0;
    frmOption dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optional Settings"));
    EXPECT_EQ(dialog.TabStrip1->currentIndex(), 0);
    EXPECT_EQ(dialog.TabStrip1->tabText(1), QStringLiteral("Trend"));
    EXPECT_TRUE(dialog.Option1[0]->isChecked());
    EXPECT_FALSE(dialog.Option1[1]->isChecked());
    EXPECT_TRUE(dialog.Option2->isChecked()) << "the program works in Hz until told otherwise";
    EXPECT_EQ(dialog.Option2->text(), QStringLiteral("Hz"));
    EXPECT_EQ(dialog.Option3->text(), QStringLiteral("RPM"));
    EXPECT_EQ(dialog.Text1->text(), ProgramFolder::file(QStringLiteral("Tavrel.chm")));
    // 24 is what the buffer shows when nothing is stored.
    EXPECT_EQ(dialog.Text3->text(), QStringLiteral("24"));
    EXPECT_EQ(dialog.Text6->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.Text7->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog.ckAlarmStatus->isChecked());
    // The box shows minutes while the setting holds seconds: the 1 shown here is stored as 60.
    EXPECT_EQ(dialog.txtAlarmInterval->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.txtAlarmInterval->isEnabled());
    EXPECT_EQ(dialog.Command1->text(), QStringLiteral("Browse..."));
    EXPECT_EQ(dialog.List1->list().rowAt(4).text(), QStringLiteral("Trend report"));
    // Opening stores the alarm-status settings again.
    EXPECT_EQ(setting("AlarmStatus", "Enable"), QStringLiteral("1"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("60"));
    // "(missing)" is what setting returns for an absent key; opening writes no unit settings.
    EXPECT_EQ(setting("Settings", "CPM"), QStringLiteral("(missing)"));
}

TEST_F(OptionDialogTest, SaveStoresEverySettingAndClosesEveryOtherWindow)
{
    QWidget main;
    // Both windows are registered; saving closes and unregisters frmTrend but leaves frmMain.
    Forms::add(&main, QStringLiteral("frmMain"));
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    main.show();
    trend.show();
    {
        frmOption dialog;
        dialog.show();
        dialog.Option1[1]->click();
        dialog.Option3->click();
        // Surrounding spaces are trimmed before the path is stored and copied into HelpFilePath.
        dialog.Text1->setText(QStringLiteral(" /opt/help.chm "));
        dialog.UpDown4->upButton()->click();
        dialog.UpDown5->downButton()->click();
        dialog.UpDown5->downButton()->click();
        // Far more clicks than needed, so the buffer stops at its top value, stored as 128.
        for (int i = 0; i < 200; ++i)
            dialog.UpDown2->upButton()->click();
        // Saving also hides the dialog; it is destroyed at the end of this block, before the
        // stored values are read.
        dialog.Command3->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(trend.isVisible());
    EXPECT_EQ(Forms::all(), QList<QObject *>{&main});

    EXPECT_EQ(setting("Settings", "Unit"), QStringLiteral("1"));
    EXPECT_EQ(setting("Settings", "CPM"), QStringLiteral("1"));
    EXPECT_EQ(ini("General", "HelpFile"), QStringLiteral("/opt/help.chm"));
    EXPECT_EQ(globals().HelpFilePath, QStringLiteral("/opt/help.chm"));
    EXPECT_EQ(ini("Trends", "OverallLineWidth"), QStringLiteral("3"));
    EXPECT_EQ(ini("Trends", "BCLineWidth"), QStringLiteral("0"));
    EXPECT_EQ(ini("Trends", "Buffer"), QStringLiteral("128"));

    // A new dialog reads back what Save stored, so each control round-trips through its setting.
    frmOption again;
    EXPECT_TRUE(again.Option1[1]->isChecked());
    EXPECT_TRUE(again.Option3->isChecked());
    EXPECT_EQ(again.Text1->text(), QStringLiteral("/opt/help.chm"));
    EXPECT_EQ(again.Text6->text(), QStringLiteral("3"));
    EXPECT_EQ(again.Text7->text(), QStringLiteral("0"));
    EXPECT_EQ(again.Text3->text(), QStringLiteral("128"));
}

TEST_F(OptionDialogTest, TheTrendBoxesChangeOnlyThroughTheirArrows)
{
    frmOption dialog;
    EXPECT_TRUE(dialog.Text3->isReadOnly());
    EXPECT_TRUE(dialog.Text6->isReadOnly());
    EXPECT_FALSE(dialog.txtAlarmInterval->isReadOnly());
    // 40 presses from 24 stop at 6, the lowest buffer the arrows reach; 20 presses stop Text6 at
    // 10.
    for (int i = 0; i < 40; ++i)
        dialog.UpDown2->downButton()->click();
    EXPECT_EQ(dialog.Text3->text(), QStringLiteral("6"));
    for (int i = 0; i < 20; ++i)
        dialog.UpDown4->upButton()->click();
    EXPECT_EQ(dialog.Text6->text(), QStringLiteral("10"));
}

TEST_F(OptionDialogTest, TheAlarmIntervalIsStoredAsItIsTypedEvenWhenTheUserCancels)
{
    // 20 seconds shows as 20/60 minutes, printed to 15 digits, and the open rewrites it as 30
    // seconds.
    store("AlarmStatus", "RefreshInterval", "20");
    frmOption dialog;
    // Twenty seconds show as a third of a minute, which is stored as the shortest interval.
    EXPECT_EQ(dialog.txtAlarmInterval->text(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("30"));

    // Each edit is stored at once: 2 minutes become 120 s, one arrow press makes 3 minutes or 180
    // s, and 0.4 minutes (24 s) is raised to 30.
    dialog.txtAlarmInterval->setText(QStringLiteral("2"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("120"));
    dialog.UpDown7->upButton()->click();
    EXPECT_EQ(dialog.txtAlarmInterval->text(), QStringLiteral("3"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("180"));
    dialog.txtAlarmInterval->setText(QStringLiteral("0.4"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("30"));

    // A day or more is never reached by the timer: the longest interval it takes is kept.
    dialog.txtAlarmInterval->setText(QStringLiteral("1440"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("86340"));
    emit dialog.txtAlarmInterval->editingFinished();
    EXPECT_EQ(dialog.txtAlarmInterval->text(), QStringLiteral("1439"));

    // Text that is not a number leaves the last stored interval alone.
    dialog.txtAlarmInterval->setText(QStringLiteral("soon"));
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("86340"));
    // Cancel does not undo intervals stored while typing.
    dialog.Command4->click();
    EXPECT_EQ(setting("AlarmStatus", "RefreshInterval"), QStringLiteral("86340"));
}

TEST_F(OptionDialogTest, ClearingTheAlarmStatusBoxStoresAtOnceAndDisablesTheInterval)
{
    frmOption dialog;
    dialog.ckAlarmStatus->click();
    EXPECT_EQ(setting("AlarmStatus", "Enable"), QStringLiteral("0"));
    // Clearing the box disables the interval, its labels and its arrows, and stores "0" at once.
    for (QWidget *control : std::initializer_list<QWidget *>{
             dialog.txtAlarmInterval, dialog.lblMinute, dialog.lblRefreshInterval, dialog.UpDown7})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Opened again with the refresh off, the interval is off too.
    frmOption again;
    EXPECT_FALSE(again.ckAlarmStatus->isChecked());
    EXPECT_FALSE(again.txtAlarmInterval->isEnabled());
    again.ckAlarmStatus->click();
    EXPECT_EQ(setting("AlarmStatus", "Enable"), QStringLiteral("1"));
    EXPECT_TRUE(again.txtAlarmInterval->isEnabled());
}

TEST_F(OptionDialogTest, SaveHidesTheAlarmBandWhenTheRefreshIsOff)
{
    CommandBar bar;
    modGeneral::BuildCommandBar(bar);
    globals().ServerConnected = true;
    // The dialog is given the command bar whose alarm band it hides when the refresh is off at
    // Save.
    frmOption dialog(nullptr, &bar);
    dialog.ckAlarmStatus->click();
    dialog.Command3->click();
    EXPECT_FALSE(bar.band(QStringLiteral("bandToolAlarm"))->visible());
}

TEST_F(OptionDialogTest, EnterAndEscapeCloseWithoutSaving)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmOption dialog;
        dialog.show();
        dialog.Option1[1]->click();
        // Command4 is the default button, so Enter cancels just as Escape does, and the unit
        // change is never stored.
        EXPECT_TRUE(dialog.Command4->isDefault());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_EQ(setting("Settings", "Unit"), QStringLiteral("(missing)"));
    }
}

TEST_F(OptionDialogTest, BrowsePutsTheChosenHelpFileInTheBox)
{
    frmOption dialog;
    // A nullopt answer stands for the user cancelling the file dialog, which leaves the box at its
    // default path.
    prompts.expectOpenFile({}, QStringLiteral("Help file (*.chm)|*.chm"), std::nullopt);
    dialog.Command1->click();
    EXPECT_EQ(dialog.Text1->text(), ProgramFolder::file(QStringLiteral("Tavrel.chm")));
    prompts.expectOpenFile({}, QStringLiteral("Help file (*.chm)|*.chm"),
                           QStringLiteral("/usr/share/doc/tavrel/Tavrel.chm"));
    dialog.Command1->click();
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("/usr/share/doc/tavrel/Tavrel.chm"));
    // The dialog starts in the program folder and asks for a file that exists.
    EXPECT_EQ(prompts.log().back().file.initialFolder, ProgramFolder::path());
    EXPECT_TRUE(prompts.log().back().file.fileMustExist);
}

TEST_F(OptionDialogTest, TheDesignButtonsOpenTheDesignOfTheSelectedReport)
{
    {
        frmOption dialog;
        EXPECT_FALSE(dialog.cmdHeader->isEnabled()) << "no design editor is installed";
        EXPECT_FALSE(dialog.cmdBody->isEnabled());
    }
    QList<int> opened;
    // Records the design number each button asks for.
    frmOption::SetReportDesignEditor([&](int design, QWidget *) { opened << design; });
    frmOption dialog;
    EXPECT_TRUE(dialog.cmdHeader->isEnabled());
    EXPECT_TRUE(dialog.cmdBody->isEnabled());
    // Clicked with no report selected, both buttons ask for design 0.
    dialog.cmdHeader->click();
    dialog.cmdBody->click();

    dialog.show();
    auto *tabs = dialog.TabStrip1->findChild<QTabBar *>();
    // List1 is on the third tab and must be visible before rows can be clicked.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    UserEvents::settle();
    ASSERT_TRUE(dialog.List1->isVisible());
    // Clicks the row's own cell and asserts that it became selected before the buttons are
    // checked.
    const auto pick = [&](int row) {
        ListItemsView *view = dialog.List1;
        const QModelIndex index = view->list().modelIndexOf(view->list().rowAt(row).key());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_TRUE(view->list().rowAt(row).selected()) << row;
    };
    // Row 2 enables only cmdHeader. Traced clicks: row 2 header gives 5, row 1 body gives 4, row 5
    // header gives 10.
    pick(2);
    EXPECT_TRUE(dialog.cmdHeader->isEnabled());
    EXPECT_FALSE(dialog.cmdBody->isEnabled());
    dialog.cmdHeader->click();
    pick(1);
    EXPECT_TRUE(dialog.cmdBody->isEnabled());
    dialog.cmdBody->click();
    pick(5);
    dialog.cmdHeader->click();
    EXPECT_EQ(opened, (QList<int>{0, 0, 5, 4, 10}));
}

} // namespace
