// Writes the checker's data file SystemFile.dat for tests: DBInfo with a chosen check number
// and version, and rows of Files given by name, folder and the expected values that matter.
#pragma once

#include "checker/checker_data_file.h"
#include "checker/system_file_writer.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace SystemFileFixture {

// By default the row is flagged and available; the fields not given stay null QVariants or empty
// strings.
struct Row {
    Row(const QString &name, const QString &path = {}, const QVariant &flagValue = true,
        const QVariant &availableValue = true, const QVariant &version = {}, const QVariant &modify = {},
        const QString &description = {}, const QString &copyright = {}, const QString &size = {},
        const QVariant &creation = {})
        : fileName(name), filePath(path), flag(flagValue), available(availableValue), fileVersion(version),
          modifyTime(modify), fileDescription(description), legalCopyright(copyright), fileSize(size),
          creationTime(creation)
    {
    }
    QString fileName;
    QString filePath;
    QVariant flag;
    QVariant available;
    QVariant fileVersion;
    QVariant modifyTime;
    QString fileDescription;
    QString legalCopyright;
    QString fileSize;
    QVariant creationTime;
};

class DataFile {
public:
    // Makes the file in `folder` with both tables; without DBInfo when withInfo is false.
    explicit DataFile(const QString &folder, bool withInfo = true, bool withFiles = true)
    {
        QString error;
        // Failures are recorded with EXPECT, so construction still finishes. Leaving a table out
        // lets a test build a file without it.
        connection = SqlConnection::openSqlite(CheckerData::dataFilePath(folder), &error, true);
        EXPECT_TRUE(connection) << error.toStdString();
        if (withInfo) {
            EXPECT_TRUE(CheckerData::createInfoTable(*connection)) << connection->lastError().toStdString();
        }
        if (withFiles) {
            EXPECT_TRUE(CheckerData::createFilesTable(*connection)) << connection->lastError().toStdString();
        }
    }

    // Writes one DBInfo row. Passing a check number or version other than the defaults builds a
    // file whose values differ from them.
    void info(const QVariant &checkNumber = CheckerData::CheckNumber, const QVariant &version = 1)
    {
        EXPECT_TRUE(connection->exec(QStringLiteral("INSERT INTO DBInfo VALUES (?, ?)"),
                                     {checkNumber, version}));
    }

    void add(const Row &row)
    {
        // Values are bound in the statement's column order, flag first, which is not the order of
        // the Row constructor. viPredefinedFirst and viPredefinedLast are always 0 and 14.
        EXPECT_TRUE(connection->exec(
            QStringLiteral("INSERT INTO Files (flag, FileName, FilePath, Available, FileVersion, "
                           "ModifyTime, FileDescription, LegalCopyright, FileSize, CreationTime, "
                           "viPredefinedFirst, viPredefinedLast) VALUES (?,?,?,?,?,?,?,?,?,?,0,14)"),
            {row.flag, row.fileName, row.filePath, row.available, row.fileVersion, row.modifyTime,
             row.fileDescription, row.legalCopyright, row.fileSize, row.creationTime}))
            << connection->lastError().toStdString();
    }

    // Runs any SQL on the file, for example to change a table after rows were added.
    void run(const QString &sql) { EXPECT_TRUE(connection->exec(sql)) << connection->lastError().toStdString(); }
    void run(const char *sql) { run(QString::fromLatin1(sql)); }
    // Drops the connection; info, add and run use it and need it open.
    void close() { connection.reset(); }

    // Public, so tests can query the file through the same connection.
    std::unique_ptr<SqlConnection> connection;
};

} // namespace SystemFileFixture
