// A document editor over a measurement database of one plant and machine and a connection
// registry of its own, for the editor's window tests.
#pragma once

#include "database/connection/registry_file.h"
#include "documents/forms/frmNotePad.h"
#include "platform/command_bar.h"
#include "platform/forms/rich_text_box.h"
#include "platform/rich_text_document.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>
#include <memory>

class NotepadWindow : public testing::Test {
protected:
    int machineId = 0;
    std::unique_ptr<frmNotePad> window;

    void SetUp() override
    {
        Globals &g = globals();
        g.MainConnection = MeasurementDatabase::create();
        ASSERT_TRUE(g.MainConnection);
        ASSERT_TRUE(db().exec("INSERT INTO Plant (Name) VALUES ('Mill')"));
        ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name, Note) VALUES (?, 'Fan 1', 'short')",
                              {db().lastInsertId()}));
        machineId = db().lastInsertId().toInt();
        QString error;
        ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
        g.SettingsDatabase = RegistryFile::open(&error);
        ASSERT_TRUE(g.SettingsDatabase);
    }

    void TearDown() override
    {
        if (window && window->isLoaded())
            window->close();
        window.reset();
    }

    Connection &db() { return *globals().MainConnection; }
    Connection &registry() { return *globals().SettingsDatabase; }

    frmNotePad &open(int mode)
    {
        window = std::make_unique<frmNotePad>();
        window->setTypeContents(mode);
        return *window;
    }

    // A note stored as RTF that our writer would write otherwise, so that any write shows.
    void addNote(double day, const QString &text)
    {
        ASSERT_TRUE(db().exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                              {machineId, day, QStringLiteral("{\\rtf1 ") + text + QStringLiteral("}")}));
    }

    QString storedNote(double day)
    {
        return db().scalar("SELECT Notes FROM NotePad WHERE MachineID = ? AND NoteDate = ?",
                           {machineId, day}).toString();
    }

    QString plainOf(const QString &rtf)
    {
        RichTextDocument doc;
        doc.setTextRTF(rtf);
        return doc.Text();
    }

    CommandTool &tool(const char *name) { return *window->abDDWordPad().tool(QString::fromLatin1(name)); }
    void click(const char *name) { window->abDDWordPad_ToolClick(QString::fromLatin1(name)); }
};
