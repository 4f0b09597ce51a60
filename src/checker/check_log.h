// The check log: a text report of every flagged row of the data file with the verdict on the
// file the row names, found where the checker's list finds it, and its expected and found
// properties side by side.
#pragma once

#include "checker/checker_data_file.h"
#include "checker/file_status.h"

#include <QString>
#include <QStringList>

namespace CheckLog {

// The seven lines that open every log.
QStringList headerLines(const QString &osDescription);

// The block of one row, as checkRow resolved and judged it: the list's name of the file, its
// verdict (a missing file gets the one "File Missing" line, whatever the expected version) and
// the expected and found values. A found file whose file system keeps no creation time has the
// text that says so in place of its creation time.
QStringList blockLines(int number, const CheckerStatus::RowFile &file,
                       const CheckerData::ExpectedFileRecord &expected);

// Writes the log to `fileName` (replacing a file of that name): the header, then a block for
// each flagged row of Files, each file looked for where the list looks (a row's folder, or the
// checker's folder `checkerFolder` for a row without an absolute one). Lines are ended by CR LF.
// False with *error when the file cannot be written or the table cannot be read; the lines
// written before stay in the file.
[[nodiscard]] bool CreateLog(const QString &fileName, const QString &osDescription, const QString &checkerFolder,
               Connection &connection, QString *error);

} // namespace CheckLog
