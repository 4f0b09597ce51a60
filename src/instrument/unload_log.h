// The text log of an unload, TRoute.txt: a header naming the database, then the length and the
// bytes of every record that came back with content and what was read from it. Written in the
// program folder, or in the per-user data folder when the program folder cannot be written,
// into a new file that takes the place of the previous log when it is closed: whatever stands
// at the log's name (a link planted there included) is replaced, never written through.
#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

class UnloadLog {
public:
    static QString path();

    // Begins the log that replaces the one of the previous unload and writes the header lines.
    // False when the file cannot be written; the unload then goes on without a log.
    [[nodiscard]] bool create(std::int32_t registerId, const QString &databaseName, const QString &databaseFile);
    bool isOpen() const { return file.isOpen(); }
    bool failed() const { return writeFailed; }
    QString fileName() const { return file.fileName(); }

    // Lines a, b and c of a record: an empty line, "LEN=" and "HEX=".
    void writeRecordBytes(const QByteArray &payload);
    void writeLines(const QStringList &lines);
    // Puts the log in the place of the previous one; failed() then tells whether that worked.
    void close();

private:
    void writeLine(const QString &line);
    QSaveFile file;
    bool writeFailed = false;
};
