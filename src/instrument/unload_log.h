// The text log of an unload, TRoute.txt: a header naming the database, then the length and the
// bytes of every record that came back with content and what was read from it. Written in the
// program folder, or in the per-user data folder when the program folder cannot be written.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

class UnloadLog {
public:
    static QString path();

    // Replaces the log of the previous unload and writes the header lines. False when the file
    // cannot be written; the unload then goes on without a log.
    bool create(std::int32_t registerId, const QString &databaseName, const QString &databaseFile);
    bool isOpen() const { return file.isOpen(); }
    bool failed() const { return writeFailed; }
    QString fileName() const { return file.fileName(); }

    // Lines a, b and c of a record: an empty line, "LEN=" and "HEX=".
    void writeRecordBytes(const QByteArray &payload);
    void writeLines(const QStringList &lines);
    void close();

private:
    void writeLine(const QString &line);
    QFile file;
    bool writeFailed = false;
};
