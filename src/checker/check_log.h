// The check log: a text report of every flagged row of the data file with the verdict on the
// file of that name in the system folder and its expected and found properties side by side.
#pragma once

#include "checker/checker_data_file.h"
#include "checker/file_status.h"

#include <QString>
#include <QStringList>

namespace CheckLog {

// The seven lines that open every log.
QStringList headerLines(const QString &osDescription);

// The block of one row: `path` is the system folder followed by the row's name as stored; the
// found values come from `found` (made new for that path). A missing file gets the one
// "File Missing" verdict, whatever the expected version.
QStringList blockLines(int number, const QString &path, const CheckerData::ExpectedFileRecord &expected,
                       const CheckerStatus::CheckedFile &found);

// Writes the log to `fileName` (replacing a file of that name): the header, then a block for
// each flagged row of Files, each file looked for in `systemFolder`. Lines are ended by CR LF.
// False with *error when the file cannot be written or the table cannot be read; the lines
// written before stay in the file.
bool CreateLog(const QString &fileName, const QString &osDescription, const QString &systemFolder,
               Connection &connection, QString *error);

} // namespace CheckLog
