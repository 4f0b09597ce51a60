// Reports, files and pictures carried out to the word processor.
#include "platform/print/report_document.h"
#include "platform/rtf/rich_text.h"
#include "platform/system/word_processor.h"
#include "reports/word_export.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace {

// Each test routes opening through a recorder. It logs the local path of every file handed over
// and returns answer, which stands for whether a program opened it.
class WordExport : public testing::Test {
protected:
    QStringList opened;
    bool answer = true;

    void SetUp() override
    {
        WordProcessor::setOpener([this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return answer;
        });
    }
    // Clearing the opener keeps later tests from calling into this fixture after it is gone.
    void TearDown() override { WordProcessor::setOpener({}); }

    // Reads a file as Latin-1 RTF and returns its plain text. A file that cannot be opened yields
    // "<missing>", so a comparison fails with a readable value.
    static QString text(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        QTextDocument doc;
        RichText::setRtf(doc, QString::fromLatin1(file.readAll()));
        return doc.toPlainText();
    }
};

} // namespace

TEST_F(WordExport, AReportIsOpenedFromAFileOfItsOwn)
{
    ReportDocument report;
    report.addParagraph("TREND REPORT");
    ASSERT_TRUE(modPrint::SendReportToWord(report));
    ASSERT_TRUE(modPrint::SendReportToWord(report));
    ASSERT_EQ(opened.size(), 2);
    // Each report is written to a new file, so a second send does not overwrite the first.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(text(opened[0]), "TREND REPORT");
}

TEST_F(WordExport, AnInsertedFileIsDeletedOnlyOnceItWasHandedOver)
{
    // The source file sits in the program folder. It may be deleted only after a program has
    // accepted the copy.
    const QString path = TestEnvironment::programFolder() + "/Temp.rtf";
    const auto write = [&path] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi balancing\\par}");
    };
    write();
    answer = false;
    QString kept;
    {
        // Nobody opens it: the user is told where the kept copy is, and both files stay.
        ScopedPrompter prompts;
        // The name of the kept copy is chosen inside InsertFileInWord, so the expected message is
        // built from the URL the opener receives.
        WordProcessor::setOpener([&](const QUrl &url) {
            opened.append(url.toLocalFile());
            kept = WordProcessor::documentFolder() + "/" + url.fileName();
            prompts.expectMessage("No program on this desktop opens RTF documents. The report was "
                                  "saved as:\n" + kept,
                                  MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
            return false;
        });
        EXPECT_FALSE(modPrint::InsertFileInWord(path));
        // The recorder is put back before the block ends, because the opener above captures
        // prompts by reference and prompts is destroyed at the closing brace.
        WordProcessor::setOpener([this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return answer;
        });
    }
    // A failed hand-over leaves the source in place and the copy readable.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(text(kept), "balancing");

    answer = true;
    // Once a program opens the copy, the source is deleted. The second path logged is that copy.
    EXPECT_TRUE(modPrint::InsertFileInWord(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(text(opened.value(1)), "balancing");
}

TEST_F(WordExport, AReportNothingOpensStaysInTheUserDataFolderNotTheSessionsRuntimeFolder)
{
    ReportDocument report;
    report.addParagraph("TREND REPORT");
    answer = false;
    ScopedPrompter prompts;
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Tavrel/";
    // XDG_DATA_HOME must be set, or the prefix built from it would be meaningless.
    ASSERT_NE(data, "/Tavrel/");
    // The name the report is written under is learnt from the opener; the message must name it.
    QString kept;
    WordProcessor::setOpener([&](const QUrl &url) {
        opened.append(url.toLocalFile());
        kept = data + "Documents/" + url.fileName();
        prompts.expectMessage("No program on this desktop opens RTF documents. The report was "
                              "saved as:\n" + kept,
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        return false;
    });
    // SendReportToWord returns false when nothing opens the file. The user is then told the path
    // of the copy it kept.
    EXPECT_FALSE(modPrint::SendReportToWord(report));
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(text(kept), "TREND REPORT");
    EXPECT_EQ(opened[0], kept);

    // A second report nothing opens stays beside the first.
    EXPECT_FALSE(modPrint::SendReportToWord(report));
    EXPECT_TRUE(QFile::exists(kept));
    // The second report gets its own name in the same folder, and the first file is still there.
    EXPECT_EQ(text(data + "Documents/" + QUrl::fromLocalFile(opened.value(1)).fileName()),
              "TREND REPORT");
}

// A user who saves the opened document in place keeps it after logging out: it was written in
// the user data folder, never in the session's runtime folder, whatever the kind.
TEST_F(WordExport, AnOpenedDocumentLivesInTheUserDataFolderWhichOutlivesTheSession)
{
    const QString documents = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Tavrel/Documents/";
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + "/";
    ASSERT_NE(documents, "/Tavrel/Documents/");
    // Both variables must be set, or the prefix checks below would prove nothing.
    ASSERT_NE(runtime, "/");
    ReportDocument report;
    report.addParagraph("TREND REPORT");
    ASSERT_TRUE(modPrint::SendReportToWord(report));
    const modPrint::DocumentKind book{"Trend", "xlsx", "spreadsheets", "spreadsheet"};
    // The writer reports success only if all four bytes were written.
    ASSERT_TRUE(modPrint::HandOverDocument(book, [](const QString &path, QString *) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("PK\x03\x04") == 4;
    }));
    ASSERT_EQ(opened.size(), 2);
    for (const QString &path : opened) {
        EXPECT_TRUE(path.startsWith(documents)) << path.toStdString();
        EXPECT_FALSE(path.startsWith(runtime)) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

TEST_F(WordExport, APictureGoesInFollowedByAParagraph)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(modPrint::CopyPictureToWord(picture));
    // The picture shows in plain text as one object replacement character. The newline after it is
    // the paragraph that follows the picture.
    EXPECT_EQ(text(opened.value(0)), QString(QChar::ObjectReplacementCharacter) + "\n");
}

// A writer that fails after writing part of its document: the user is told why, and neither
// the part nor any other file is left in the per-user folder; nothing is opened.
TEST_F(WordExport, ADocumentThatCouldNotBeWrittenIsToldAndLeavesNoFile)
{
    const modPrint::DocumentKind book{"Trend", "xlsx", "spreadsheets", "spreadsheet"};
    ScopedPrompter prompts;
    prompts.expectMessage("The spreadsheet could not be written: No space left on device",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    QString written;
    // The writer leaves a partial file behind, sets the error text and reports failure. The
    // message shown is "The spreadsheet could not be written: " followed by that text, shown with
    // a critical icon.
    EXPECT_FALSE(modPrint::HandOverDocument(book, [&written](const QString &path, QString *error) {
        written = path;
        QFile part(path);
        part.open(QIODevice::WriteOnly);
        part.write("PK\x03\x04");
        *error = "No space left on device";
        return false;
    }));
    prompts.verifyDone();
    EXPECT_TRUE(written.endsWith(".xlsx")) << written.toStdString();
    // The file name starts with the kind's name and a dash and ends with its extension.
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith("Trend-")) << written.toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // The document folder must hold no files afterwards, so the partial file was removed.
    EXPECT_EQ(QDir(WordProcessor::documentFolder()).entryList(QDir::Files), QStringList{});
}
