// The rich-text codec against a real peer, LibreOffice: documents it wrote (lists, tables, a
// picture, fonts, colours, text beyond Latin) read through our reader, and what our writer
// makes, and text in Windows code pages, read by LibreOffice to the same text as by us.
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"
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

// Reference documents kept beside this test; TAVREL_SOURCE_DIR must be a string literal so that it
// joins the rest of the path at compile time.
const QString Documents = QStringLiteral(TAVREL_SOURCE_DIR "/tests/platform/peer_documents");

// Runs one conversion of several files into `folder` with a profile of this run's own, so that
// tests running side by side do not share one. True when every output file is there.
bool convert(const QTemporaryDir &folder, const QString &format, const QStringList &files,
             const QStringList &outputs)
{
    // Without soffice on the PATH, each caller records a failure and converts nothing.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "soffice is missing: run scripts/install-deps";
        return false;
    }
    QProcess process;
    // Merged channels make the output shown on failure hold both the messages and the errors of
    // soffice.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // UserInstallation takes a file URL, hence fromLocalFile. The profile lives inside the
    // temporary folder and is removed with it, and all files go in one call so soffice starts only
    // once.
    process.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=")
                                           + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                                       QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                       QStringLiteral("--convert-to"), format,
                                       QStringLiteral("--outdir"), folder.path()}
                               + files);
    // Three minutes for the whole batch; a hung soffice is killed so the test can go on.
    if (!process.waitForFinished(180000)) {
        process.kill();
        ADD_FAILURE() << "soffice did not finish";
        return false;
    }
    // Success is judged by whether every expected output exists, not by the exit code of soffice.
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
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of a text in order, without the bullets and numbers that a text export puts
// before list items and without pictures.
QStringList words(QString text)
{
    // Drops any byte order mark, which a UTF-8 text export may start with.
    text.remove(QChar(0xFEFF));
    text.remove(QChar::ObjectReplacementCharacter);
    // Line and paragraph ends, table cells and no-break spaces all part words.
    for (const char16_t separator : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1', u'\u00A0'})
        text.replace(QChar(separator), QLatin1Char(' '));
    // A word made of a bullet alone, a number with a dot, or one lower-case letter with a dot
    // counts as a list marker: "12." and "b." go, while "b.c" stays.
    static const QRegularExpression marker(QStringLiteral("^(\\x{2022}|[0-9]+\\.|[a-z]\\.)$"));
    QStringList found;
    // Splitting on any run of whitespace makes differences in spacing and line ends irrelevant.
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
    // A cursor's charFormat is that of the character before it, so stepping one past the start of
    // the match gives the format of the first matched character.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlock blockOf(const QTextDocument &doc, const QString &text)
{
    // The block holding the first match of the text.
    return doc.find(text).block();
}

} // namespace

TEST(RtfPeer, DocumentsLibreOfficeWroteReadWithTheirFormatsListsTablesAndPictures)
{
    QTemporaryDir folder;
    // LibreOffice first turns the .odt reference into RTF, so our reader meets RTF exactly as that
    // peer writes it.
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

    // The heading is Arial, 16 point, blue and bold. The body words each carry one attribute, so
    // each one is looked up on its own.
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

    // Both bullet items must share one disc-style list, and both steps one decimal list; a
    // separate list for each item would mean the reader split the list.
    const QTextList *bullets = blockOf(doc, QStringLiteral("First bullet")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Second bullet")).textList(), bullets);
    const QTextList *numbers = blockOf(doc, QStringLiteral("Step one")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Step two")).textList(), numbers);

    // The table is found from a block inside it. Its first row is one cell spanning both columns,
    // and 4.5 sits in the second cell of the second row.
    QTextTable *table = QTextCursor(blockOf(doc, QStringLiteral("Overall velocity"))).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(doc.findBlock(table->cellAt(1, 1).firstPosition()).text(), QStringLiteral("4.5"));

    QList<QTextImageFormat> pictures;
    // Collects every image fragment in every block; exactly one is expected.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(pictures.size(), 1);
    QImage picture;
    // The picture is kept as encoded bytes under its name, so it is decoded before its 24 x 16
    // size and red pixel are checked.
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
    // The code-page reference is copied into the same folder so that both files convert in one
    // soffice run.
    ASSERT_TRUE(QFile::copy(Documents + QStringLiteral("/code_pages.rtf"), codePages));
    // The target "txt:Text (encoded):UTF8" asks for plain text in UTF-8, which is why the outputs
    // are read with fromUtf8.
    ASSERT_TRUE(convert(folder, QStringLiteral("txt:Text (encoded):UTF8"), {written, codePages},
                        {QStringLiteral("sample.txt"), QStringLiteral("code_pages.txt")}));

    const QString peerText =
        QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("sample.txt"))));
    // Compared word by word, so list markers, line ends and spacing that differ between the two
    // exports do not count.
    EXPECT_EQ(words(peerText), words(sample->toRawText()));

    QTextDocument ours;
    RtfReader::read(fileBytes(codePages), ours);
    const QString peerCodePages =
        QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("code_pages.txt"))));
    // Our reading must give the same words as LibreOffice's reading, and must also contain the
    // Russian and Japanese text, so the decoding is right and not merely the same as the peer's.
    EXPECT_EQ(words(ours.toRawText()), words(peerCodePages));
    EXPECT_TRUE(ours.toRawText().contains(QStringLiteral("Привет, мир!")));
    EXPECT_TRUE(ours.toRawText().contains(QStringLiteral("振動の記録")));
}

namespace {

// Small documents written by hand, and the sample our writer makes, each read by us as it is
// and as LibreOffice writes it again after reading it: one conversion for all of them.
class RtfPeerRewritten : public testing::Test {
protected:
    // Runs once for the suite. It copies the hand-written files into in/, writes our sample beside
    // them, and converts all of them back to RTF with one soffice call. Each test then only reads
    // files, and each rewritten file keeps its name at the folder root.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        // in is built before the folder exists, since a QDir only holds the path.
        const QDir in(folder->filePath(QStringLiteral("in")));
        QDir(folder->path()).mkpath(QStringLiteral("in"));
        QStringList files;
        QStringList outputs;
        for (const QString &name : HandWritten) {
            QFile::copy(Documents + QLatin1Char('/') + name, in.filePath(name));
            files << in.filePath(name);
            outputs << name;
        }
        QFile sample(in.filePath(QStringLiteral("sample.rtf")));
        // If the sample cannot be written, no sample.rtf comes out of the conversion, and convert
        // reports that.
        if (sample.open(QIODevice::WriteOnly))
            sample.write(RtfWriter::write(*RtfSample::everything()).toLatin1());
        sample.close();
        files << sample.fileName();
        outputs << QStringLiteral("sample.rtf");
        // Kept so that every test of the suite stops in SetUp when the conversion failed.
        converted = convert(*folder, QStringLiteral("rtf"), files, outputs);
    }

    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder together with all the converted files.
        delete folder;
        folder = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(converted) << "LibreOffice converted nothing"; }

    // The document as written by hand (or by our writer), and as LibreOffice wrote it again.
    static QByteArray original(const QString &name)
    {
        return fileBytes(folder->filePath(QStringLiteral("in/") + name));
    }
    // LibreOffice writes each result under the same name at the folder root.
    static QByteArray peer(const QString &name) { return fileBytes(folder->filePath(name)); }

    static inline const QStringList HandWritten{
        QStringLiteral("combining_letters.rtf"), QStringLiteral("page_breaks.rtf"),
        QStringLiteral("cell_fills.rtf"), QStringLiteral("nested_table.rtf")};
    // Static so that one conversion serves every test; it is created and deleted by the suite
    // hooks.
    static inline QTemporaryDir *folder = nullptr;
    static inline bool converted = false;
};

// The blocks of a document, each as its text and whether a page break comes before it.
QList<std::pair<QString, bool>> paragraphsOf(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    QList<std::pair<QString, bool>> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        found.append({b.text(), bool(b.blockFormat().pageBreakPolicy()
                                     & QTextFormat::PageBreak_AlwaysBefore)});
    return found;
}

QString normalText(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    // NFC makes a letter stored as a base plus a combining mark equal to its precomposed form,
    // however each document stores it.
    return doc.toPlainText().normalized(QString::NormalizationForm_C);
}

} // namespace

TEST_F(RtfPeerRewritten, HebrewAndVietnameseLettersThatEndARunAreKept)
{
    const QString expected = QStringLiteral("שלום א\nVi\u1EC7t Vi\u00EA\nא");
    EXPECT_EQ(normalText(original(QStringLiteral("combining_letters.rtf"))), expected);
    EXPECT_EQ(normalText(peer(QStringLiteral("combining_letters.rtf"))), expected);
}

TEST_F(RtfPeerRewritten, APageBreakInAParagraphStandsWhereItWasWritten)
{
    // A break inside a paragraph splits it: "after" starts a new block marked with the break, and
    // a lone break between "one" and "two" becomes an empty block that carries it.
    const QList<std::pair<QString, bool>> expected{{QStringLiteral("before"), false},
                                                   {QStringLiteral("after"), true},
                                                   {QStringLiteral("one"), false},
                                                   {QString(), true},
                                                   {QStringLiteral("two"), false}};
    EXPECT_EQ(paragraphsOf(original(QStringLiteral("page_breaks.rtf"))), expected);
    EXPECT_EQ(paragraphsOf(peer(QStringLiteral("page_breaks.rtf"))), expected);
}

TEST_F(RtfPeerRewritten, CellFillsAreReadAndOursAreWrittenAsCellFills)
{
    // The same checks run on the hand-written file and on LibreOffice's rewrite of it: a red cell,
    // a green cell and a third cell with no fill.
    for (const QByteArray &rtf : {original(QStringLiteral("cell_fills.rtf")),
                                  peer(QStringLiteral("cell_fills.rtf"))}) {
        QTextDocument doc;
        RtfReader::read(rtf, doc);
        QTextTable *table = QTextCursor(doc.find(QStringLiteral("red"))).currentTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(255, 0, 0));
        EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(0, 200, 0));
        EXPECT_EQ(table->cellAt(0, 2).format().background().style(), Qt::NoBrush);
    }
    // LibreOffice takes the fill our writer gave a cell as the cell's fill.
    EXPECT_TRUE(peer(QStringLiteral("sample.rtf")).contains("\\clcbpat"));
    QTextDocument doc;
    RtfReader::read(peer(QStringLiteral("sample.rtf")), doc);
    const QTextCursor unit = doc.find(QStringLiteral("Unit"));
    QTextTable *table = unit.currentTable();
    ASSERT_TRUE(table);
    // The cell holding "Unit" keeps the sample's fill colour after the round trip through
    // LibreOffice.
    EXPECT_EQ(table->cellAt(unit.position()).format().background().color(), RtfSample::FillColour);
}

TEST_F(RtfPeerRewritten, TheFallbackOfANestedTableIsNotShown)
{
    for (const QByteArray &rtf : {original(QStringLiteral("nested_table.rtf")),
                                  peer(QStringLiteral("nested_table.rtf"))}) {
        QTextDocument doc;
        RtfReader::read(rtf, doc);
        QTextTable *table = QTextCursor(doc.find(QStringLiteral("outer"))).currentTable();
        ASSERT_TRUE(table);
        const QTextTableCell cell = table->cellAt(0, 0);
        QStringList lines;
        // Walks the blocks from the cell's first position to its last, collecting the cell's
        // lines.
        for (QTextBlock b = doc.findBlock(cell.firstPosition());
             b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
            lines << b.text();
        // The nested cells as one line, each ended by a tab.
        EXPECT_EQ(lines, (QStringList{QStringLiteral("outer"), QStringLiteral("inner a\tinner b\t")}));
        // The outer table's second cell still holds only "second", so nothing of the nested table
        // spilled into it.
        EXPECT_EQ(doc.findBlock(table->cellAt(0, 1).firstPosition()).text(),
                  QStringLiteral("second"));
    }
}

TEST_F(RtfPeerRewritten, WhatFollowsTheDocumentIsNotRead)
{
    const QByteArray written = peer(QStringLiteral("page_breaks.rtf"));
    QTextDocument alone;
    RtfReader::read(written, alone);
    QTextDocument followed;
    // Another RTF group and loose text after the closing brace of the document must not change
    // what is read.
    RtfReader::read(written + "\r\n{\\rtf1 second}trailing\\par text", followed);
    EXPECT_EQ(followed.toPlainText(), alone.toPlainText());
    EXPECT_FALSE(followed.toPlainText().contains(QStringLiteral("second")));
}
