// Reports, documents and pictures carried out to the word processor: each goes into a document
// file of its own that the desktop's default application opens. A document that no application
// opens is kept in the user's data folder, and the user is told where.
#pragma once

#include <QString>

class QImage;
class ReportDocument;

namespace modPrint {

// Hands the RTF file to the word processor: its content goes into a file of its own in the
// per-user folder, which is opened, and the file given is deleted once that was done. False,
// with the file left where it is, when no application could take it.
bool InsertFileInWord(const QString &path);

// Writes the report as RTF to a file of its own in the per-user folder and opens it.
bool SendReportToWord(const ReportDocument &report);

// Puts the picture, followed by a new paragraph, into a document that the word processor opens.
bool CopyPictureToWord(const QImage &picture);

} // namespace modPrint
