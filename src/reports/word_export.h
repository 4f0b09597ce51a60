// Reports, documents and pictures carried out to the word processor, and spreadsheet books: each
// goes into a file of its own in the user's data folder, which the desktop's default application
// opens. A document that no application opens stays there, and the user is told where.
#pragma once

#include <QString>
#include <functional>

class QImage;
class ReportDocument;

namespace modPrint {

// A kind of document handed to the desktop, as the files and the messages name it.
struct DocumentKind {
    QString stem;       // start of the file names: "Report"
    QString suffix;     // "rtf"
    QString typeName;   // what no program opens: "RTF documents"
    QString noun;       // what the user asked for: "report"
};

// Writes a document to `path`; false, with the reason in `error`, when it could not, in which
// case nothing is left at `path`.
using DocumentWriter = std::function<bool(const QString &path, QString *error)>;

// Writes a document through `write` into a file of its own, with a unique name, in the folder of
// handed-over documents (WordProcessor::documentFolder), and opens it with the desktop's default
// application. A document that could not be written is told to the user and leaves no file; one
// that no application opens stays in that folder and the user is told where. True when it was
// opened.
[[nodiscard]] bool HandOverDocument(const DocumentKind &kind, const DocumentWriter &write);

// Hands the RTF file to the word processor: its content goes into a file of its own in the
// folder of handed-over documents, which is opened, and the file given is deleted once that was done. False,
// with the file left where it is, when no application could take it.
[[nodiscard]] bool InsertFileInWord(const QString &path);

// Writes the report as RTF to a file of its own in the folder of handed-over documents and opens
// it.
[[nodiscard]] bool SendReportToWord(const ReportDocument &report);

// Puts the picture, followed by a new paragraph, into a document that the word processor opens.
[[nodiscard]] bool CopyPictureToWord(const QImage &picture);

} // namespace modPrint
