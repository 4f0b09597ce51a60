/*
 * Gives each test a measurement database by copying the blank file the build wrote to a path and
 * opening it. notesOf reads a machine's NotePad rows back in date order and turns each note from
 * RTF into plain text. Every failure is reported through gtest, so a test sees a null connection
 * or an empty list and an already failed test.
 */
#include "support/measurement_database.h"

#include "platform/rtf/rich_text_document.h"
#include "platform/sql/sql_connection.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace MeasurementDatabase {

namespace {

// Building and upgrading a file lays some forty tables; the build does it once
// (make_blank_database) and every test copies the result.
QString blankFile()
{
    const QString path = QStringLiteral(TAVREL_BLANK_DATABASE);
    // With no blank file the test fails here and create gets an empty path, which it answers with
    // null.
    if (QFile::exists(path))
        return path;
    ADD_FAILURE() << "the build has not written the blank measurement database "
                  << path.toStdString();
    return {};
}

} // namespace

std::unique_ptr<SqlConnection> create(const QString &path)
{
    const QString blank = blankFile();
    if (blank.isEmpty())
        return nullptr;
    // QFile::copy does not overwrite, so a database left by an earlier run is removed first.
    QFile::remove(path);
    if (!QFile::copy(blank, path)) {
        ADD_FAILURE() << "cannot copy the measurement database to " << path.toStdString();
        return nullptr;
    }
    // Makes the copy readable and writable by its owner, whatever permissions the blank file has.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    auto connection = SqlConnection::openSqlite(path, &error, false);
    if (!connection)
        ADD_FAILURE() << error.toStdString();
    return connection;
}

std::unique_ptr<SqlConnection> create()
{
    return create(TestEnvironment::programFolder() + QStringLiteral("/Measure.lv3"));
}

QStringList notesOf(Connection &db, int machineId)
{
    QStringList texts;
    const auto rows = db.query(QStringLiteral("SELECT NoteDate, Notes FROM NotePad WHERE "
                                              "MachineID = ? ORDER BY NoteDate"),
                               {machineId});
    EXPECT_TRUE(rows) << db.lastError().toStdString();
    // The rows check in the loop condition makes a failed query give an empty list after the
    // non-fatal expectation.
    for (int i = 0; rows && i < rows->size(); ++i) {
        // Notes are rich-text documents; their text is what a test compares.
        RichTextDocument note;
        note.setTextRTF(rows->value(i, 1).toString());
        texts << rows->value(i, 0).toString() + QLatin1Char('=') + note.Text();
    }
    return texts;
}

} // namespace MeasurementDatabase
