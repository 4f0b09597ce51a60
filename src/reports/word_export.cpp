#include "reports/word_export.h"

#include "platform/print/report_document.h"
#include "platform/print/report_rendering.h"
#include "platform/system/word_processor.h"

#include "platform/windows/prompter.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace modPrint {

namespace {

// Writes the document to a file of its own and opens it with the desktop's word processor.
// Whatever fails is told: the user asked for the document and would otherwise see nothing.
bool handOver(const QByteArray &rtf)
{
    QString error;
    const QString file = WordProcessor::writeDocument(rtf, QStringLiteral("rtf"), &error);
    if (file.isEmpty()) {
        prompter().message(QStringLiteral("The report could not be written: %1").arg(error),
                           MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    if (WordProcessor::open(file))
        return true;
    // The document is kept for the user to open with a program of their choice, in the user's
    // data folder: the folder of the handed-over documents is emptied at logout. Where it cannot
    // be moved there it stays where it is.
    const QString kept = WordProcessor::keepDocument(file);
    prompter().message(QStringLiteral("No program on this desktop opens RTF documents. The report "
                                      "was saved as:\n%1")
                           .arg(QDir::toNativeSeparators(kept.isEmpty() ? file : kept)),
                       MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

} // namespace

bool InsertFileInWord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray rtf = file.readAll();
    file.close();
    if (!handOver(rtf))
        return false;
    QFile::remove(path);
    return true;
}

bool SendReportToWord(const ReportDocument &report)
{
    return handOver(ReportRendering::toRtf(report).toLatin1());
}

bool CopyPictureToWord(const QImage &picture)
{
    ReportDocument document;
    document.StartDoc();
    if (!picture.isNull())
        document.addPicture(picture, 0, 0);
    document.addParagraph(QString());
    return SendReportToWord(document);
}

} // namespace modPrint
