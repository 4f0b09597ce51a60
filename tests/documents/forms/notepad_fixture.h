// A document editor over a measurement database of one plant and machine and a connection
// registry of its own, for the editor's window tests.
#pragma once

#include "database/connection/registry_file.h"
#include "documents/forms/frmNotePad.h"
#include "documents/report_designs.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/rtf/rich_text_document.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

    // A design as the registry keeps it; a read that fails fails the test.
    QString storedDesign(int number)
    {
        const std::optional<QString> design = modDatabaseDAO::ReadReportDesign(registry(), number);
        EXPECT_TRUE(design) << registry().lastError().toStdString();
        return design.value_or(QString());
    }

    // A key pressed and released on a widget, as the keyboard sends it: a key press that is no
    // spontaneous event is offered to the window's shortcuts first, as a typed one is.
    static void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(widget, &release);
    }

    // A left click in the middle of a widget.
    static void clickWidget(QWidget *widget)
    {
        const QPointF at = QRectF(widget->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    CommandTool &tool(const char *name) { return *window->abDDWordPad().tool(QString::fromLatin1(name)); }
    // Clicks the tool's button on a tool bar of the (shown) window, or its menu entry.
    void click(const char *name)
    {
        WindowClicks::clickCommand(window.get(),
                                   window->abDDWordPadView().action(QString::fromLatin1(name)));
    }
};
