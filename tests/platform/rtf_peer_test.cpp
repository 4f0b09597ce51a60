// The rich-text codec against a real peer, LibreOffice: documents it wrote (lists, tables, a
// picture, fonts, colours, text beyond Latin) read through our reader, and what our writer
// makes, and text in Windows code pages, read by LibreOffice to the same text as by us.
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "rtf_sample_document.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString Documents = QStringLiteral(TAVREL_SOURCE_DIR "/tests/platform/peer_documents");

// Runs one conversion of several files into `folder` with a profile of this run's own, so that
// tests running side by side do not share one. True when every output file is there.
bool convert(const QTemporaryDir &folder, const QString &format, const QStringList &files,
             const QStringList &outputs)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "soffice is missing: run scripts/install-deps";
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=")
                                           + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                                       QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                       QStringLiteral("--convert-to"), format,
                                       QStringLiteral("--outdir"), folder.path()}
                               + files);
    if (!process.waitForFinished(180000)) {
        process.kill();
        ADD_FAILURE() << "soffice did not finish";
        return false;
    }
    for (const QString &output : outputs)
        if (!QFile::exists(folder.filePath(output))) {
            ADD_FAILURE() << "soffice wrote no " << output.toStdString() << ":\n"
                          << process.readAll().toStdString();
            return false;
        }
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of a text in order, without the bullets and numbers that a text export puts
// before list items and without pictures.
QStringList words(QString text)
{
    text.remove(QChar(0xFEFF));
    text.remove(QChar::ObjectReplacementCharacter);
    // Line and paragraph ends, table cells and no-break spaces all part words.
    for (const char16_t separator : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1', u'\u00A0'})
        text.replace(QChar(separator), QLatin1Char(' '));
    static const QRegularExpression marker(QStringLiteral("^(\\x{2022}|[0-9]+\\.|[a-z]\\.)$"));
    QStringList found;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts))
        if (!marker.match(word).hasMatch())
            found << word;
    return found;
}

QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(found);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlock blockOf(const QTextDocument &doc, const QString &text)
{
    return doc.find(text).block();
}

} // namespace

TEST(RtfPeer, DocumentsLibreOfficeWroteReadWithTheirFormatsListsTablesAndPictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(convert(folder, QStringLiteral("rtf"),
                        {Documents + QStringLiteral("/maintenance_report.odt")},
                        {QStringLiteral("maintenance_report.rtf")}));
    QTextDocument doc;
    const RtfReadResult result =
        RtfReader::read(fileBytes(folder.filePath(QStringLiteral("maintenance_report.rtf"))), doc);
    EXPECT_TRUE(result.complete);
    const QString text = doc.toRawText();
    for (const char *expected :
         {"Pump 7 inspection", "Bearing replaced, oil changed, seal leaking.", "First bullet",
          "Second bullet", "Step one", "Step two", "Overall velocity", "Axial", "Picture: ",
          "Привет мир Σε 振動"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Pump report")));   // the title is no text

    const QTextCharFormat heading = formatOf(doc, QStringLiteral("Pump 7"));
    EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(heading.fontPointSize(), 16);
    EXPECT_EQ(heading.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    const QTextCharFormat body = formatOf(doc, QStringLiteral("Bearing"));
    EXPECT_EQ(body.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(body.fontPointSize(), 11);
    EXPECT_EQ(formatOf(doc, QStringLiteral("replaced")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("oil")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("changed")).fontUnderline());
    EXPECT_EQ(formatOf(doc, QStringLiteral("seal leaking")).foreground().color(),
              QColor(255, 0, 0));

    const QTextList *bullets = blockOf(doc, QStringLiteral("First bullet")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Second bullet")).textList(), bullets);
    const QTextList *numbers = blockOf(doc, QStringLiteral("Step one")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Step two")).textList(), numbers);

    QTextTable *table = QTextCursor(blockOf(doc, QStringLiteral("Overall velocity"))).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(doc.findBlock(table->cellAt(1, 1).firstPosition()).text(), QStringLiteral("4.5"));

    QList<QTextImageFormat> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(pictures.size(), 1);
    QImage picture;
    picture.loadFromData(
        doc.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).toByteArray());
    EXPECT_EQ(picture.size(), QSize(24, 16));
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(255, 0, 0));
}

TEST(RtfPeer, LibreOfficeReadsOurTextAndOursReadsCodePagesAsLibreOfficeDoes)
{
    QTemporaryDir folder;
    const std::unique_ptr<QTextDocument> sample = RtfSample::everything();
    const QString written = folder.filePath(QStringLiteral("sample.rtf"));
    {
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(RtfWriter::write(*sample).toLatin1());
    }
    const QString codePages = folder.filePath(QStringLiteral("code_pages.rtf"));
    ASSERT_TRUE(QFile::copy(Documents + QStringLiteral("/code_pages.rtf"), codePages));
    ASSERT_TRUE(convert(folder, QStringLiteral("txt:Text (encoded):UTF8"), {written, codePages},
                        {QStringLiteral("sample.txt"), QStringLiteral("code_pages.txt")}));

    const QString peerText =
        QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("sample.txt"))));
    EXPECT_EQ(words(peerText), words(sample->toRawText()));

    QTextDocument ours;
    RtfReader::read(fileBytes(codePages), ours);
    const QString peerCodePages =
        QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("code_pages.txt"))));
    EXPECT_EQ(words(ours.toRawText()), words(peerCodePages));
    EXPECT_TRUE(ours.toRawText().contains(QStringLiteral("Привет, мир!")));
    EXPECT_TRUE(ours.toRawText().contains(QStringLiteral("振動の記録")));
}
