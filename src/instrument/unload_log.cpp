/*
 * Writes the unload log through a QSaveFile. create() removes a link at the log's name, opens the
 * file and writes four header lines. Records then follow as CP1252 lines ending in CR LF, and
 * close() commits the new file over the previous log. A failed removal, open, short write or
 * commit sets writeFailed, which create() returns and failed() reports.
 */
#include "instrument/unload_log.h"

#include "platform/text/cp1252.h"
#include "platform/system/program_folder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

QString UnloadLog::path()
{
    return ProgramFolder::writableFile(QStringLiteral("\\TRoute.txt"));
}

bool UnloadLog::create(std::int32_t registerId, const QString &databaseName,
                       const QString &databaseFile)
{
    // A log still open is committed first, so the QSaveFile is closed before it takes the new
    // name.
    close();
    writeFailed = false;
    const QString name = path();
    // The save file would write through a link at the name into the file it points to; the link
    // goes, and the new log takes its place.
    if (QFileInfo(name).isSymLink() && !QFile::remove(name)) {
        writeFailed = true;
        return false;
    }
    file.setFileName(name);
    if (!file.open(QIODevice::WriteOnly)) {
        writeFailed = true;
        return false;
    }
    const QLocale locale;
    writeLine(QStringLiteral("DataStamp = ")
              + locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    writeLine(QStringLiteral("DataBaseID = ") + QString::number(registerId));
    writeLine(QStringLiteral("LumavexName = ") + databaseName);
    writeLine(QStringLiteral("FileName = ") + databaseFile);
    return !writeFailed;
}

void UnloadLog::writeRecordBytes(const QByteArray &payload)
{
    writeLine(QString());
    writeLine(QStringLiteral("LEN=") + QString::number(payload.size()));
    writeLine(QStringLiteral("HEX=") + QString::fromLatin1(payload.toHex().toUpper()));
}

void UnloadLog::writeLines(const QStringList &lines)
{
    for (const QString &line : lines)
        writeLine(line);
}

void UnloadLog::writeLine(const QString &line)
{
    // Lines written after a failed create() or after close() are dropped without marking a
    // failure.
    if (!file.isOpen())
        return;
    const QByteArray bytes = Cp1252::encode(line) + "\r\n";
    if (file.write(bytes) != bytes.size())
        writeFailed = true;
}

void UnloadLog::close()
{
    if (file.isOpen() && !file.commit())
        writeFailed = true;
}
