// The machine notes and machine description report windows, driven offscreen.
#include "database/connection/registry_file.h"
#include "documents/machine_notes.h"
#include "documents/report_designs.h"
#include "modal_wait.h"
#include "platform/forms/keyed_tree_view.h"
#include "platform/forms/up_down.h"
#include "platform/rich_text_document.h"
#include "reports/forms/frmHistoryReport.h"
#include "reports/forms/frmJobReport.h"
#include "reports/forms/frmMachineReport.h"
#include "reports/forms/frmPrintPreview.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QListWidget>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

    void select(KeyedTreeView &view, const QString &key)
    {
        view.tree().select(key);
        emit view.nodeClicked(key);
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
    modDatabase::AppendNote(*db, machineId, 45000, text);
    text = "second";
    modDatabase::AppendNote(*db, machineId, 45010, text);
    frmHistoryReport window;
    EXPECT_EQ(window.windowTitle(), "Machine Notes Report design");
    EXPECT_FALSE(window.cmdPreview().isEnabled());
    EXPECT_TRUE(window.Frame1().isHidden());
    EXPECT_FALSE(window.Label4().isHidden());
    EXPECT_EQ(window.txtNumber().text(), "24");
    EXPECT_EQ(window.txtMonth().text(), "3");
    EXPECT_FALSE(window.txtNumber().isEnabled());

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

    window.Option1(1).click();
    EXPECT_TRUE(window.txtNumber().isEnabled());
    window.UpDown1().setValue(1);
    EXPECT_EQ(window.notesChoice(), 1);
    EXPECT_EQ(window.notesCount(), 1);
    EXPECT_EQ(previewed([&window] { window.cmdPreview().click(); }), "Design Fan {Fan second}");
}

TEST_F(MachineReportWindows, TheDescriptionWindowPreviewsHeaderAndDescription)
{
    frmMachineReport window;
    EXPECT_EQ(window.windowTitle(), "Machine Description Report design");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    select(window.tvTreeView(), "I" + QString::number(plantId));
    select(window.tvTreeView(), "M" + QString::number(machineId));
    EXPECT_TRUE(window.cmdPrint().isEnabled());
    EXPECT_TRUE(window.cmdHeader().isEnabled());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(globals().AbortFlag);   // not closed

    // A machine without a description gets an empty one: the report ends after the header.
    EXPECT_EQ(previewed([&window] { window.cmdPrint().click(); }), "Design Fan");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MachDesc WHERE MachineID = ?", {machineId}).toInt(), 1);

    select(window.tvTreeView(), "R");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
}

TEST_F(MachineReportWindows, TheJobWindowListsMachinesOnceAndPrintsEachWithItsNewestNote)
{
    ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Pump')", {plantId}));
    const int pump = db->lastInsertId().toInt();
    QString text = "old";
    modDatabase::AppendNote(*db, machineId, 45000, text);
    text = "new";
    modDatabase::AppendNote(*db, machineId, 45010, text);
    globals().ActiveDatabaseName = "Plant database";

    ScopedPrompter prompts;
    frmJobReport window;
    EXPECT_EQ(window.windowTitle(), "Job Report design");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    EXPECT_FALSE(window.cmdNotePad().isEnabled());
    select(window.tvTreeView(), "I" + QString::number(plantId));
    select(window.tvTreeView(), "M" + QString::number(pump));
    window.tvTreeView_DblClick();
    window.addMachine("M" + QString::number(machineId));
    EXPECT_EQ(window.listedMachines(), (QList<qint32>{pump, machineId}));
    EXPECT_EQ(window.listedTexts().value(0), "Plant database\\Mill\\Pump");
    EXPECT_TRUE(window.cmdPrint().isEnabled());

    prompts.expectMessage("This machine is already in list !", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    window.tvTreeView_DblClick();
    EXPECT_EQ(window.listedMachines().size(), 2);

    EXPECT_EQ(previewed([&window] { window.cmdPrint().click(); }),
              "Design No notes !!! {Fan new}");

    frmJobReport again;
    again.addMachine("M" + QString::number(pump));
    again.List2().setCurrentRow(0);
    again.List2_DblClick();
    EXPECT_TRUE(again.listedMachines().isEmpty());
    EXPECT_FALSE(again.cmdPrint().isEnabled());
}
