// Writes the check log.
#include "checker/check_log.h"

#include "platform/vb/vbformat.h"

#include <QFile>

namespace CheckLog {

namespace {

QString generalDate(double dayNumber)
{
    // VB::formatDate renders the day number in its "General Date" style, used for every time in a
    // block.
    return VB::formatDate(dayNumber, QStringLiteral("General Date"));
}

[[nodiscard]] bool writeLines(QFile &file, const QStringList &lines)
{
    // All lines go into one buffer, each ended by CR LF, and are written in one call; the result
    // is true only when every byte was written and the flush succeeded.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

QStringList headerLines(const QString &osDescription)
{
    // Seven lines: the banner, a blank, the OS line, a blank, the heading, a rule of 19 '=' and a
    // blank.
    return {QStringLiteral("*** FILE AUTOMATICALLY CREATED BY Corvello ***"), QString(),
            QStringLiteral("OS FOUND: ") + osDescription, QString(), QStringLiteral("FILES PROPERTIES"),
            QString(19, QLatin1Char('=')), QString()};
}

QStringList blockLines(int number, const CheckerStatus::RowFile &file,
                       const CheckerData::ExpectedFileRecord &expected)
{
    using CheckerStatus::FileStatus;
    const QString &path = file.path;
    const CheckerStatus::CheckedFile &found = file.found;
    // number is the running count of blocks that CreateLog passes, starting at 1.
    QStringList lines{QStringLiteral("File No: ") + QString::number(number)};
    // There is no default case, so a status outside these three adds no verdict line.
    switch (file.status) {
    case FileStatus::OK: lines << path + QStringLiteral("-File OK"); break;
    case FileStatus::OldVersion: lines << path + QStringLiteral("   *** ATTENTION *** Old version"); break;
    case FileStatus::Missing: lines << path + QStringLiteral("    *** ATTENTION *** File Missing"); break;
    }
    const QString tab = QStringLiteral("\t");
    // After a rule of 71 '=', five bare values alternate between the found file and the expected
    // record, then each labelled line shows the expected value, a tab and the found value, and a
    // rule of 73 '=' closes the block.
    lines << QString(71, QLatin1Char('=')) << found.version.CompanyName() << expected.FileDescription
          << found.version.FileOS() << expected.LegalCopyright << found.version.LegalTrademarks()
          << QString()
          << QStringLiteral("Creation Time ") + generalDate(expected.CreationTime) + tab
                 + (found.file.creationTimeNotKept() ? CFileInfo::CreationTimeNotKeptText
                                                     : generalDate(found.file.CreationTime()))
          << QStringLiteral("Modified Time ") + generalDate(expected.ModifyTime) + tab
                 + generalDate(found.file.ModifyTime())
          << QStringLiteral("File size ") + expected.FileSize + tab
                 + CFileInfo::FormatFileSize(found.file.FileSize())
          << QStringLiteral("File version ") + expected.FileVersion + tab + found.version.FileVersion()
          << QStringLiteral("Internal file version ") + expected.FileVersion + tab
                 + found.version.FileVersion()
          << QString(73, QLatin1Char('=')) << QString();
    return lines;
}

bool CreateLog(const QString &fileName, const QString &osDescription, const QString &checkerFolder,
               Connection &connection, QString *error)
{
    QFile file(fileName);
    // Truncate replaces any earlier contents of the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The header is written before the table is read, so a read failure leaves a log holding only
    // the header.
    if (!writeLines(file, headerLines(osDescription))) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const auto rows = CheckerData::readFlaggedRows(connection, error);
    // readFlaggedRows has already filled *error, so nothing is set here.
    if (!rows)
        return false;
    int number = 1;
    for (const CheckerData::FileRow &row : *rows) {
        // checkRow looks for the row's file, using checkerFolder for a row without an absolute
        // folder.
        const CheckerStatus::RowFile checked = CheckerStatus::checkRow(checkerFolder, row);
        if (!writeLines(file, blockLines(number, checked, row.expected))) {
            if (error)
                *error = file.errorString();
            return false;
        }
        // Only flagged rows reach this loop, so block numbers count flagged rows with no gaps.
        ++number;
    }
    return true;
}

} // namespace CheckLog
