#include "reports/word_export.h"

#include "platform/print/report_document.h"
#include "platform/print/report_rendering.h"
#include "platform/system/word_processor.h"

#include "platform/windows/prompter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryFile>

namespace modPrint {

namespace {

const DocumentKind RtfDocument{QStringLiteral("Report"), QStringLiteral("rtf"),
                       QStringLiteral("RTF documents"), QStringLiteral("report")};

// A name for a new file in `folder` that no file has: the name of a unique file that is
// removed again at once, so that the writer may write it in its own way.
QString newDocumentPath(const QString &folder, const DocumentKind &kind, QString *error)
{
    QTemporaryFile file(QDir(folder).filePath(kind.stem + QStringLiteral("-XXXXXX.") + kind.suffix));
    if (!file.open()) {
        *error = file.errorString();
        return {};
    }
    return file.fileName();   // removed when `file` goes
}

// Writes the bytes whole or not at all.
[[nodiscard]] bool writeBytes(const QByteArray &bytes, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

bool HandOverDocument(const DocumentKind &kind, const DocumentWriter &write)
{
    QString error;
    const QString folder = WordProcessor::documentFolder();
    QString file;
    if (folder.isEmpty())
        error = QStringLiteral("No folder for the document");
    else
        file = newDocumentPath(folder, kind, &error);
    if (!file.isEmpty() && !write(file, &error)) {
        QFile::remove(file);
        file.clear();
    }
    // Whatever fails is told: the user asked for the document and would otherwise see nothing.
    if (file.isEmpty()) {
        prompter().message(QStringLiteral("The %1 could not be written: %2").arg(kind.noun, error),
                           MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    if (WordProcessor::open(file))
        return true;
    // The document stays where it was written, which outlives the session, for the user to open
    // with a program of their choice.
    prompter().message(QStringLiteral("No program on this desktop opens %1. The %2 was saved as:\n%3")
                           .arg(kind.typeName, kind.noun, QDir::toNativeSeparators(file)),
                       MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

namespace {

bool handOver(const QByteArray &rtf)
{
    return HandOverDocument(RtfDocument, [&rtf](const QString &path, QString *error) {
        return writeBytes(rtf, path, error);
    });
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
