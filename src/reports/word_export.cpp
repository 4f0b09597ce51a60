#include "reports/word_export.h"

#include "platform/report_document.h"
#include "platform/report_rendering.h"
#include "platform/word_processor.h"

#include <QFile>
#include <QImage>

namespace modPrint {

namespace {

bool handOver(const QByteArray &rtf)
{
    const QString file = WordProcessor::writeDocument(rtf, QStringLiteral("rtf"));
    if (file.isEmpty())
        return false;
    if (WordProcessor::open(file))
        return true;
    QFile::remove(file);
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
