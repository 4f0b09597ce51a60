// The trend window's spreadsheet export, driven by a click on its toolbar's Export button.
#include "trends/forms/frmTrend.h"

#include "fake_trend_source.h"
#include "platform/system/word_processor.h"
#include "platform/views/picture_box.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/window_clicks.h"
#include "trends/xlsx_contents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A direction the database knows without any measurement: the read succeeds with nothing.
class WorkbookEmptySource : public FakeTrendSource {
public:
    // Succeeds only for directionId and reports zero measurements of every kind, but with a unit
    // and a detector name, so the window opens with a trend that has nothing to export.
    bool ReadTrendDataImpl(qint32 id, bool, TrendData &data) override
    {
        if (id != directionId)
            return false;
        data.OverallCount = data.BCCount = data.EnvelopeCount = 0;
        data.UnitName = "mm/s";
        data.DetectorName = "RMS";
        return true;
    }
};

// Replaces the WordProcessor opener with one that records each opened local path and returns
// `answer`; TearDown puts back an empty opener so later tests do not call into a destroyed
// fixture.
class TrendWorkbookWindow : public EnglishLocaleTest {
protected:
    ScopedPrompter prompts;
    QStringList opened;
    bool answer = true;

    void SetUp() override
    {
        WordProcessor::setOpener([this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return answer;
        });
    }
    void TearDown() override { WordProcessor::setOpener({}); }

    // Envelope values one day apart from day 46000 at noon.
    static void addEnvelope(FakeTrendSource &source, std::initializer_list<float> values)
    {
        // Index 0 is a placeholder record, added once when the list is empty, so counts exclude
        // it.
        QVector<TrendRecord> &records = source.stored.EnvelopeTrend;
        if (records.isEmpty())
            records.resize(1);
        for (float value : values) {
            TrendRecord r{};
            // Worked example: starting empty with {0.5, 0.75}, the size is 1 after the resize, so
            // the first value gets date 46000.5 and DataID 501, and the second gets 46001.5 and
            // 502.
            r.MeasDate = 46000 + records.size() - 1 + 0.5;
            r.Value = value;
            r.DataID = 500 + qint32(records.size());
            records.push_back(r);
        }
        // The placeholder is left out of the count: three records give an EnvelopeCount of 2.
        source.stored.EnvelopeCount = qint32(records.size()) - 1;
    }

    static std::unique_ptr<frmTrend> open(std::shared_ptr<FakeTrendSource> source)
    {
        auto window = std::make_unique<frmTrend>(nullptr, std::move(source));
        window->resize(900, 400);
        // The id must be set before RefreshTREND, which reads the trend of the current direction;
        // the book's sheet name "Trend 7" comes from it.
        window->DirectionID = 7;
        window->RefreshTREND();
        EXPECT_TRUE(WindowClicks::showWindow(window.get()));
        return window;
    }

    // Clicks toolbar button 1 to 6 (4 is the separator).
    static void clickButton(frmTrend &window, int button)
    {
        // value() gives null for an index out of range, so the assertion fails instead of the test
        // crashing; button 6 is action index 5.
        QAction *action = window.toolbar()->actions().value(button - 1);
        ASSERT_TRUE(action) << button;
        auto *tool = qobject_cast<QToolButton *>(window.toolbar()->widgetForAction(action));
        ASSERT_TRUE(tool) << button;
        WindowClicks::click(tool);
    }

    // Every file under a folder, by path.
    static QStringList filesUnder(const QString &folder)
    {
        QStringList files;
        // Subdirectories are walked too, so a book written deeper in the folder is still found.
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        return files;
    }

    static QString runtimeFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
};

} // namespace

TEST_F(TrendWorkbookWindow, ExportWritesTheBookInThePerUserFolderAndOpensIt)
{
    auto source = std::make_shared<FakeTrendSource>();
    source->addOverall({1.5f, 2.5f, 3.5f});
    addEnvelope(*source, {0.5f, 0.75f});
    auto w = open(source);
    clickButton(*w, 3);   // the window shows the envelope
    ASSERT_EQ(w->TypeGrafic(), 3);

    clickButton(*w, 6);

    ASSERT_EQ(opened.size(), 1);
    const QString book = opened[0];
    EXPECT_EQ(QFileInfo(book).absolutePath(), WordProcessor::documentFolder());
    EXPECT_EQ(QFileInfo(book).suffix(), "xlsx");
    // The book must not land in the program folder, and it must be the only file in the document
    // folder.
    EXPECT_TRUE(filesUnder(TestEnvironment::programFolder()).filter(".xlsx").isEmpty());
    EXPECT_EQ(filesUnder(WordProcessor::documentFolder()), QStringList{book});

    EXPECT_TRUE(QString::fromUtf8(XlsxContents::member(book, "xl/workbook.xml"))
                    .contains("name=\"Trend 7\""));
    const QString strings = QString::fromUtf8(XlsxContents::member(book, "xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("Plant 1\\Fan 2\\Motor DE\\Horizontal")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("Envelope (gE)"));
    EXPECT_TRUE(strings.contains("0.75"));

    // Three pictures, each of the window's size; the window shows its measure again and the
    // pointer is the normal one.
    const QStringList pictures = XlsxContents::pictures(book);
    // The export renders three pictures at the window's own size; each one's PNG size is compared
    // with the window's size.
    EXPECT_EQ(pictures.size(), 3);
    for (const QString &picture : pictures)
        EXPECT_EQ(QImage::fromData(XlsxContents::member(book, picture), "PNG").size(), w->size())
            << picture.toStdString();
    EXPECT_EQ(w->TypeGrafic(), 3);
    // A cursor override left in place would mean the export never restored the pointer.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    prompts.verifyDone();
}

TEST_F(TrendWorkbookWindow, ABookNoProgramOpensIsKeptAndTheUserIsToldWhere)
{
    auto source = std::make_shared<FakeTrendSource>();
    addEnvelope(*source, {0.5f});
    auto w = open(source);
    answer = false;
    QString kept;
    // The expected message can only be set inside the opener, because the book's file name is
    // known only once the window asks to open it.
    WordProcessor::setOpener([&](const QUrl &url) {
        opened.append(url.toLocalFile());
        // The path the user is told is the document folder plus the name of the file that failed
        // to open.
        kept = WordProcessor::documentFolder() + "/" + url.fileName();
        prompts.expectMessage("No program on this desktop opens spreadsheets. The spreadsheet was "
                              "saved as:\n" + kept,
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        return false;
    });

    clickButton(*w, 6);

    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(XlsxContents::pictures(kept), QStringList{"xl/media/image1.png"});
    // A book no program opens is still kept in the document folder, and no copy is left in the
    // runtime folder.
    EXPECT_TRUE(filesUnder(runtimeFolder()).filter(".xlsx").isEmpty());
}

// An export with nothing to export, or whose book cannot be written, tells the user and leaves
// no book anywhere.
TEST_F(TrendWorkbookWindow, NothingToExportOrNoFolderIsToldAndWritesNothing)
{
    struct Case {
        const char *name;
        bool measurements;
        // A plain file at the folder's path stops the folder from being made, so writing the book
        // fails.
        bool folderTaken;   // a file stands where the per-user folder would be made
        QString message;
        MsgIcon icon;
    };
    const Case cases[] = {
        {"no measurements", false, false, "This trend has no measurements to export.",
         MsgIcon::Information},
        {"no folder", true, true,
         "The spreadsheet could not be written: No folder for the document", MsgIcon::Critical},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FakeTrendSource> source;
        if (c.measurements) {
            source = std::make_shared<FakeTrendSource>();
            source->addOverall({1, 2});
        } else {
            source = std::make_shared<WorkbookEmptySource>();
        }
        auto w = open(source);
        // The Export button is enabled even with no measurements, so the click reaches the
        // export's own check and its message.
        ASSERT_TRUE(w->toolbar()->actions().value(5)->isEnabled());
        const QString folder =
            QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Tavrel/Documents");
        if (c.folderTaken) {
            // The folder is cleared first because a file cannot be created where a directory
            // already stands.
            QDir(folder).removeRecursively();
            QDir().mkpath(QFileInfo(folder).path());
            QFile taken(folder);
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        }
        // The prompter expects exactly this one message with an OK button; verifyDone fails if it
        // never appears or another one comes.
        prompts.expectMessage(c.message, MsgButtons::OK, c.icon, 1, MsgResult::OK);

        clickButton(*w, 6);

        prompts.verifyDone();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(filesUnder(runtimeFolder()).filter(".xlsx").isEmpty());
        EXPECT_TRUE(filesUnder(TestEnvironment::programFolder()).filter(".xlsx").isEmpty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The blocking file is removed so the next case, and later tests, can make the folder
        // again.
        if (c.folderTaken)
            QFile::remove(folder);
    }
}
