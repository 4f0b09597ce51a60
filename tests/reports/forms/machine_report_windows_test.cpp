// The machine notes and machine description report windows, driven offscreen.
#include "database/connection/registry_file.h"
#include "documents/machine_notes.h"
#include "documents/report_designs.h"
#include "modal_wait.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/forms/up_down.h"
#include "platform/rtf/rich_text_document.h"
#include "reports/forms/frmHistoryReport.h"
#include "reports/forms/frmJobReport.h"
#include "reports/forms/frmMachineReport.h"
#include "reports/forms/frmPrintPreview.h"
#include "shared/forms/name_box.h"
#include "shared/globals.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QListWidget>

#include <QAbstractButton>
#include <QDir>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

QString rtf(const QString &text)
{
    RichTextDocument doc;
    doc.setText(text);
    return doc.TextRTF();
}

class MachineReportWindows : public testing::Test {
protected:
    Connection *db = nullptr;
    int plantId = 0;
    int machineId = 0;

    void SetUp() override
    {
        globals().MainConnection = MeasurementDatabase::create();
        db = globals().MainConnection.get();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('Mill')"));
        plantId = db->lastInsertId().toInt();
        ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name, Note) VALUES (?, 'Fan', 'Belt')",
                             {plantId}));
        machineId = db->lastInsertId().toInt();
        QString error;
        ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
        globals().SettingsDatabase = RegistryFile::open(&error);
        ASSERT_TRUE(globals().SettingsDatabase);
        for (int n : {1, 3, 5})
            modDatabaseDAO::SaveReportDesign(*globals().SettingsDatabase, n, rtf("Design [MNam]"));
        for (int n : {2, 4})
            modDatabaseDAO::SaveReportDesign(*globals().SettingsDatabase, n, rtf("{[MNam] [Note]}"));
    }

    // A click on the node of this key (its window shown).
    static void select(KeyedTreeView &view, const QString &key)
    {
        ASSERT_TRUE(WindowClicks::clickNode(&view, key)) << key.toStdString();
    }
    static void click(QAbstractButton &button) { ASSERT_TRUE(WindowClicks::click(&button)); }

    // A double click on the node of this key as the user makes it (its window shown).
    static void doubleClick(KeyedTreeView &view, const QString &key)
    {
        ASSERT_TRUE(UserEvents::doubleClick(&view, view.tree().indexOf(key))) << key.toStdString();
    }

    QString previewed(const std::function<void()> &action)
    {
        QString shown;
        whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
            shown = preview.VSPrinter1().plainText();
            preview.close();
        });
        action();
        return shown.simplified();
    }
};

} // namespace

TEST_F(MachineReportWindows, TheNotesWindowShowsTheMachinePanelAndPreviewsTheChosenNotes)
{
    QString text = "first";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 45000, text));
    text = "second";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 45010, text));
    frmHistoryReport window;
    EXPECT_EQ(window.windowTitle(), "Machine Notes Report design");
    EXPECT_FALSE(window.cmdPreview().isEnabled());
    EXPECT_TRUE(window.Frame1().isHidden());
    EXPECT_FALSE(window.Label4().isHidden());
    EXPECT_EQ(window.txtNumber().text(), "24");
    EXPECT_EQ(window.txtMonth().text(), "3");
    EXPECT_FALSE(window.txtNumber().isEnabled());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    select(window.tvTreeView(), "I" + QString::number(plantId));
    const QString machineKey = "M" + QString::number(machineId);
    ASSERT_TRUE(window.tvTreeView().tree().contains(machineKey));
    select(window.tvTreeView(), "I" + QString::number(plantId));   // not loaded twice
    EXPECT_EQ(window.tvTreeView().tree().childCount("I" + QString::number(plantId)), 1);
    select(window.tvTreeView(), machineKey);
    EXPECT_FALSE(window.Frame1().isHidden());
    EXPECT_TRUE(window.Label4().isHidden());
    EXPECT_EQ(window.lblMachineName().text(), "Fan");
    EXPECT_EQ(window.Text1().text(), "Belt");
    EXPECT_TRUE(window.cmdPreview().isEnabled());

    click(window.Option1(1));
    EXPECT_TRUE(window.txtNumber().isEnabled());
    // The box takes no typing: its down arrow counts to one note.
    for (int step = 0; step < 30 && window.txtNumber().text() != "1"; ++step)
        click(*window.UpDown1().downButton());
    EXPECT_EQ(window.txtNumber().text(), "1");
    EXPECT_EQ(window.notesChoice(), 1);
    EXPECT_EQ(window.notesCount(), 1);
    EXPECT_EQ(previewed([&window] { click(window.cmdPreview()); }), "Design Fan {Fan second}");
}

TEST_F(MachineReportWindows, TheDescriptionWindowPreviewsHeaderAndDescription)
{
    frmMachineReport window;
    EXPECT_EQ(window.windowTitle(), "Machine Description Report design");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    select(window.tvTreeView(), "I" + QString::number(plantId));
    select(window.tvTreeView(), "M" + QString::number(machineId));
    EXPECT_TRUE(window.cmdPrint().isEnabled());
    EXPECT_TRUE(window.cmdHeader().isEnabled());
    select(window.tvTreeView(), "R");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    select(window.tvTreeView(), "M" + QString::number(machineId));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(globals().AbortFlag);   // not closed

    // A machine without a description gets an empty one: the report ends after the header.
    EXPECT_EQ(previewed([&window] { click(window.cmdPrint()); }), "Design Fan");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MachDesc WHERE MachineID = ?", {machineId}).toInt(), 1);
    EXPECT_FALSE(window.isVisible()) << "the window closes behind its preview";
}

// A report whose machine another program keeps locked is not previewed as if it were whole:
// the user learns why, the window stays for another try, and once the lock is gone the report
// shows the machine's data.
TEST_F(MachineReportWindows, AReportTheLockKeepsBackSaysWhyAndShowsNothing)
{
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    ScopedPrompter prompts;
    frmMachineReport window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    select(window.tvTreeView(), "I" + QString::number(plantId));
    select(window.tvTreeView(), "M" + QString::number(machineId));
    ASSERT_TRUE(window.cmdPrint().isEnabled());

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    prompts.expectMessage("The report could not be made:\n"
                              + SqlConnection::LockedText(
                                  QDir::toNativeSeparators(db->connectionText())),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    EXPECT_FALSE(modalShownBy<frmPrintPreview>([&window] { click(window.cmdPrint()); }))
        << "a report without its machine's data is not shown";
    prompts.verifyDone();
    EXPECT_TRUE(window.isVisible());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    EXPECT_EQ(previewed([&window] { click(window.cmdPrint()); }), "Design Fan");
}

// The machine's short note that another program's lock (or a table the database lacks) keeps
// back is not shown as an empty note: the box says that it was not read and why, and takes no
// part; the next click on the machine once it can be read shows it.
TEST_F(MachineReportWindows, TheNotesWindowSaysThatAShortNoteItCouldNotReadWasNotRead)
{
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    ScopedPrompter prompts;   // nothing to ask
    FileLockHolder otherProgram;
    struct Case {
        const char *name;
        std::function<void()> refuse, allow;
    };
    const Case cases[] = {
        {"lock", [&] { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); },
         [&] { ASSERT_TRUE(otherProgram.release()); }},
        {"table the database lacks", [&] { ASSERT_TRUE(db->exec("ALTER TABLE Plant RENAME TO Gone")); },
         [&] { ASSERT_TRUE(db->exec("ALTER TABLE Gone RENAME TO Plant")); }},
    };
    const QString machineKey = "M" + QString::number(machineId);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmHistoryReport window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        select(window.tvTreeView(), "I" + QString::number(plantId));
        c.refuse();
        select(window.tvTreeView(), machineKey);
        EXPECT_FALSE(window.Frame1().isHidden());
        EXPECT_EQ(window.lblMachineName().text(), "Fan");
        EXPECT_EQ(window.Text1().text(), QString());
        EXPECT_FALSE(window.Text1().isEnabled());
        // The whole reason in the tip; in the one-line box itself a lock in words that fit it.
        const QString told = window.Text1().toolTip();
        EXPECT_TRUE(told.startsWith("Not read: ")) << told.toStdString();
        EXPECT_TRUE(told.contains(db->lastError())) << told.toStdString();
        const QString shown = window.Text1().placeholderText();
        if (QLatin1String(c.name) == QLatin1String("lock")) {
            EXPECT_EQ(shown, "Not read: the database is locked");
        } else {
            EXPECT_EQ(shown, told);
        }

        c.allow();
        UserEvents::settle();
        select(window.tvTreeView(), machineKey);
        EXPECT_EQ(window.Text1().text(), "Belt");
        EXPECT_TRUE(window.Text1().isEnabled());
        EXPECT_EQ(window.Text1().placeholderText(), QString());
    }
}

// The machines of a plant that the database could not give for a reason other than a lock (here
// their table is not there) are not shown as a plant without machines, in the tree of any report
// window: a row under the plant says that they were not read and why, and the next click on the
// plant once they can be read shows them.
TEST_F(MachineReportWindows, ATreeSaysThatMachinesItCouldNotReadWereNotRead)
{
    ScopedPrompter prompts;   // nothing to ask
    const std::function<std::unique_ptr<QDialog>()> windows[] = {
        [] { return std::make_unique<frmHistoryReport>(); },
        [] { return std::make_unique<frmJobReport>(); },
        [] { return std::make_unique<frmMachineReport>(); },
    };
    const QString plantKey = "I" + QString::number(plantId);
    for (const auto &make : windows) {
        const std::unique_ptr<QDialog> window = make();
        SCOPED_TRACE(window->objectName().toStdString());
        auto *view = window->findChild<KeyedTreeView *>();
        ASSERT_TRUE(view);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(db->exec("ALTER TABLE Machine RENAME TO Gone"));
        select(*view, plantKey);
        const KeyedTree &tree = view->tree();
        EXPECT_EQ(tree.childCount(plantKey), 0);
        EXPECT_TRUE(tree.isUnread(plantKey));
        const QString why = db->lastError();
        const QModelIndex remark = tree.model()->index(0, 0, tree.indexOf(plantKey));
        EXPECT_EQ(remark.data().toString(), "Not read: " + why);

        ASSERT_TRUE(db->exec("ALTER TABLE Gone RENAME TO Machine"));
        select(*view, plantKey);
        EXPECT_EQ(tree.children(plantKey), QStringList{"M" + QString::number(machineId)});
        EXPECT_FALSE(tree.isUnread(plantKey));
    }
}

// A report whose design the registry cannot give (another program holds the registry locked, or
// it lacks its table of designs) is not made with an empty header: the user learns why, and no
// preview shows; once the registry gives it, the report is made with the design.
TEST_F(MachineReportWindows, AReportWhoseDesignCouldNotBeReadSaysWhyAndShowsNothing)
{
    Connection &registry = *globals().SettingsDatabase;
    ASSERT_TRUE(registry.execDirect("PRAGMA busy_timeout = 50"));
    ScopedPrompter prompts;
    FileLockHolder otherProgram;
    struct Case {
        const char *name;
        std::function<void()> refuse, allow;
    };
    const Case cases[] = {
        {"registry locked",
         [&] { ASSERT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString()); },
         [&] { ASSERT_TRUE(otherProgram.release()); }},
        {"no table of designs", [&] { ASSERT_TRUE(registry.exec("ALTER TABLE Setting RENAME TO Gone")); },
         [&] { ASSERT_TRUE(registry.exec("ALTER TABLE Gone RENAME TO Setting")); }},
    };
    const QString machineKey = "M" + QString::number(machineId);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmHistoryReport notes;
        frmMachineReport description;
        struct Window {
            QDialog &dialog;
            KeyedTreeView &tree;
            QAbstractButton &print;
        };
        for (Window w : {Window{notes, notes.tvTreeView(), notes.cmdPreview()},
                         Window{description, description.tvTreeView(), description.cmdPrint()}}) {
            w.dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.dialog));
            select(w.tree, "I" + QString::number(plantId));
            select(w.tree, machineKey);
            c.refuse();
            const std::optional<QString> design = modDatabaseDAO::ReadReportDesign(registry, 3);
            ASSERT_FALSE(design);
            prompts.expectMessage("The report could not be made:\n" + registry.lastError(),
                                  MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
            EXPECT_FALSE(modalShownBy<frmPrintPreview>([&w] { click(w.print); }));
            prompts.verifyDone();
            EXPECT_TRUE(w.dialog.isVisible());

            c.allow();
            UserEvents::settle();
            EXPECT_EQ(previewed([&w] { click(w.print); }).left(10), "Design Fan");
        }
    }
}

TEST_F(MachineReportWindows, TheJobWindowListsMachinesOnceAndPrintsEachWithItsNewestNote)
{
    ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Pump')", {plantId}));
    const int pump = db->lastInsertId().toInt();
    QString text = "old";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 45000, text));
    text = "new";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 45010, text));
    globals().ActiveDatabaseName = "Plant database";

    ScopedPrompter prompts;
    frmJobReport window;
    EXPECT_EQ(window.windowTitle(), "Job Report design");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    EXPECT_FALSE(window.cmdNotePad().isEnabled());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    select(window.tvTreeView(), "I" + QString::number(plantId));
    const QString pumpKey = "M" + QString::number(pump);
    // The tree ends with the machines: a machine shows nothing to open.
    for (const QString &machine : {pumpKey, "M" + QString::number(machineId)})
        EXPECT_FALSE(window.tvTreeView().model()->hasChildren(
            window.tvTreeView().tree().indexOf(machine)))
            << machine.toStdString();
    select(window.tvTreeView(), pumpKey);
    doubleClick(window.tvTreeView(), pumpKey);
    doubleClick(window.tvTreeView(), "M" + QString::number(machineId));
    EXPECT_EQ(window.listedMachines(), (QList<qint32>{pump, machineId}));
    EXPECT_EQ(window.listedTexts().value(0), "Plant database\\Mill\\Pump");
    EXPECT_TRUE(window.cmdPrint().isEnabled());

    prompts.expectMessage("This machine is already in list !", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    doubleClick(window.tvTreeView(), pumpKey);
    EXPECT_EQ(window.listedMachines().size(), 2);

    EXPECT_EQ(previewed([&window] { click(window.cmdPrint()); }),
              "Design No notes !!! {Fan new}");

    frmJobReport again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    select(again.tvTreeView(), "I" + QString::number(plantId));
    doubleClick(again.tvTreeView(), pumpKey);
    ASSERT_EQ(again.listedMachines(), QList<qint32>{pump});
    ASSERT_TRUE(UserEvents::doubleClick(&again.List2(), again.List2().model()->index(0, 0)));
    EXPECT_TRUE(again.listedMachines().isEmpty());
    EXPECT_FALSE(again.cmdPrint().isEnabled());
}

namespace {

// A site's names: long enough that a narrow tree or list cuts them, alike at their start.
class ReportWindowSizes : public MachineReportWindows {
protected:
    int millId = 0;
    QStringList pumpKeys;

    void SetUp() override
    {
        MachineReportWindows::SetUp();
        globals().ActiveDatabaseName = "Plant database";
        ASSERT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('Paper mill north hall')"));
        millId = db->lastInsertId().toInt();
        for (int n = 1; n <= 3; ++n) {
            ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (?, ?)",
                                 {millId, QString("Cooling water pump %1").arg(n)}));
            pumpKeys.append("M" + db->lastInsertId().toString());
        }
    }

    // A click on the node of this key, or a double click when `twice` (its window shown).
    static void clickNode(KeyedTreeView &view, const QString &key, bool twice = false)
    {
        if (twice)
            ASSERT_TRUE(UserEvents::doubleClick(&view, view.tree().indexOf(key))) << key.toStdString();
        else
            ASSERT_TRUE(WindowClicks::clickNode(&view, key)) << key.toStdString();
    }

    // The user opens the paper mill with a click and the arrow key, then clicks the last pump.
    void openPumps(KeyedTreeView &view)
    {
        clickNode(view, "I" + QString::number(millId));
        QTest::keyClick(&view, Qt::Key_Right);
        ASSERT_TRUE(view.isExpanded("I" + QString::number(millId)));
        clickNode(view, pumpKeys.last());
        ASSERT_EQ(view.tree().selectedKey(), pumpKeys.last());
    }

    // What the user sees of a shown window: every node of the tree, caption and button whole,
    // the window no smaller than its contents need and its title whole; widened, the window
    // gives the tree `treeShare` of the spare room.
    void expectFits(QDialog &window, KeyedTreeView &tree, double treeShare)
    {
        SCOPED_TRACE(window.windowTitle().toStdString());
        QCoreApplication::processEvents();   // the layouts of what was just shown
        const QSize size = window.size();
        EXPECT_EQ(size.expandedTo(window.layout()->totalMinimumSize()), size);
        EXPECT_GE(size.width(), NameEntry::captionFitWidth(window, 0));

        QStringList keys{"R", "I" + QString::number(millId)};
        if (tree.tree().contains(pumpKeys.last()))
            keys.append(pumpKeys.last());
        for (const QString &key : keys) {
            const QModelIndex index = tree.tree().indexOf(key);
            tree.scrollTo(index);
            const int textEnd = tree.visualRect(index).left() + tree.iconSize().width() + 8
                                + tree.fontMetrics().horizontalAdvance(tree.tree().node(key).text());
            EXPECT_LE(textEnd, tree.viewport()->width()) << key.toStdString();
        }
        for (const QWidget *widget : window.findChildren<QWidget *>()) {
            if (widget->isVisible()) {
                EXPECT_FALSE(widget->size().isEmpty()) << widget->metaObject()->className();
            }
        }
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
            }
        }
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (!label->isVisible() || qobject_cast<const ElidedLabel *>(label))
                continue;
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }

        const int treeWidth = tree.width();
        window.resize(size.width() + 200, size.height());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.width() == size.width() + 200; }));
        window.layout()->activate();
        EXPECT_GE(tree.width() - treeWidth, int(200 * treeShare) - 4);
        window.resize(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }));
    }
};

} // namespace

TEST_F(ReportWindowSizes, ReportWindowsShowTheirTreesCaptionsAndButtonsWhole)
{
    {
        frmHistoryReport window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        expectFits(window, window.tvTreeView(), 1);   // "No settings..."
        openPumps(window.tvTreeView());
        ASSERT_TRUE(window.Frame1().isVisible());
        EXPECT_EQ(window.lblMachineName().text(), "Cooling water pump 3");
        expectFits(window, window.tvTreeView(), 1);   // the machine's panel
    }
    {
        frmMachineReport window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        openPumps(window.tvTreeView());
        EXPECT_TRUE(window.cmdPrint().isEnabled());
        expectFits(window, window.tvTreeView(), 1);
    }
    {
        frmJobReport window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        openPumps(window.tvTreeView());
        expectFits(window, window.tvTreeView(), 0.5);   // the list takes the other half
    }
}

TEST_F(ReportWindowSizes, TheJobWindowsListTellsMachinesOfOnePlantApart)
{
    frmJobReport window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    openPumps(window.tvTreeView());
    for (const QString &key : pumpKeys)
        clickNode(window.tvTreeView(), key, true);
    QListWidget &list = window.List2();
    ASSERT_EQ(list.count(), 3);
    list.clearSelection();
    list.setCurrentIndex({});

    // Each row as drawn: the three paths differ only at their end, which must show.
    QCoreApplication::processEvents();
    QList<QRect> rects;
    for (int row = 0; row < 3; ++row) {
        const QString path = "Plant database\\Paper mill north hall\\Cooling water pump "
                             + QString::number(row + 1);
        EXPECT_EQ(list.item(row)->text(), path);
        EXPECT_EQ(list.item(row)->toolTip(), path);
        rects.append(list.visualItemRect(list.item(row)));
    }
    const QImage shown = list.viewport()->grab().toImage();
    QList<QImage> rows;
    for (const QRect &rect : rects)
        rows.append(shown.copy(QRect(0, rect.top(), shown.width(), rect.height())));
    EXPECT_NE(rows[0], rows[1]);
    EXPECT_NE(rows[1], rows[2]);
    EXPECT_NE(rows[0], rows[2]);
}
