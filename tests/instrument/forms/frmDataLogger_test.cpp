// The data-logger window opened from the main window's tool and driven by clicks and keys,
// against the simulated instrument.
#include "instrument/data_logger_bytes.h"
#include "instrument/data_logger_file.h"
#include "instrument/forms/frmDataLogger.h"
#include "instrument_window_fixture.h"
#include "support/locale_guard.h"
#include "support/window_clicks.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Each test starts with a simulated instrument holding six logging records, numbered 1 to 6, so an
// opened window shows "Rec: 6" and a full unload reads exactly six.
class DataLoggerWindow : public InstrumentWindowTest<EnglishLocaleTest> {
protected:
    // Temporary folder for the unloaded files; it and its contents go with the fixture, so names
    // like log.csv can repeat from test to test.
    QTemporaryDir dir;

    void SetUp() override
    {
        installInstrument();
        // The records are added after installInstrument, so a test that wants an empty log clears
        // this list before opening the window.
        for (int n = 1; n <= 6; ++n)
            instrument->logRecords << record(n);
    }

    void TearDown() override { removeInstrument(); }

    static QByteArray record(int n)
    {
        // Record n carries the value n and a time of 9*3600+n seconds into the day; record 6 thus
        // reads 9:00:06 AM and 6.00 in the unloaded file.
        return LoggerBytes::measurement(0xC0, 0x42, LoggerBytes::march5(9 * 3600 + n), float(n));
    }

    // Runs the main window's data-logger command through its toolbar button; when the window is
    // already open, the same window comes back.
    frmDataLogger *open() { return openShown<frmDataLogger>("frmMain.ShowDataLogger", "butTDataLogging"); }

    // Types `name` over the file box's text, as a user does.
    static void typeFileName(frmDataLogger *window, const QString &name)
    {
        // Ctrl+A then Delete empties the box first, so the typed name replaces the default name
        // rather than extending it.
        QTest::keyClick(window->txtFile, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window->txtFile, Qt::Key_Delete);
        QTest::keyClicks(window->txtFile, name);
    }

    // The logging records the window asked for, in order.
    QList<int> recordsAsked() const { return addressesAsked(39); }

    static QStringList fileLines(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened yields the single line "<no file>", which then shows in a
        // failed expectation.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        // Lines end in CRLF, so splitting leaves an empty string after the last one; removeLast
        // drops it, and mid(3) skips the first three lines, leaving one line per record written.
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines.mid(3);
    }

    // The enabled state of the seven controls, compared whole through the defaulted operator==, so
    // one EXPECT_EQ checks every button at once.
    struct Controls {
        bool open, tryAgain, abort, unload, file, browse, exit;
        bool operator==(const Controls &) const = default;
    };
    static Controls controls(frmDataLogger &w)
    {
        return {w.cmdOpen->isEnabled(),  w.cmdTryAgain->isEnabled(), w.cmdAbort->isEnabled(),
                w.cmdUnLoad->isEnabled(), w.txtFile->isEnabled(),    w.cmdBrowse->isEnabled(),
                w.cmdExit->isEnabled()};
    }
    // Ready is connected with records to unload; TimedOut is after a failed link, where only Open
    // and the file controls work until the device is reached again.
    static constexpr Controls Ready{false, false, false, true, true, true, true};
    static constexpr Controls TimedOut{true, false, false, false, true, true, true};
};

} // namespace

TEST_F(DataLoggerWindow, OpeningConnectsAndShowsTheRecordCount)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Transfer DataLogger file from Dravon");
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(controls(*window), Ready);
    EXPECT_EQ(window->lblEstimate->text(), "Estimate time to download the file : 00:00:01");
    EXPECT_EQ(window->displayLines(),
              QStringList({"Serial no.: 123", "Version: 4.18", "Data logging", "Rec: 6"}));
    EXPECT_EQ(window->txtFile->text(),
              DataLogger::DefaultFileName(DataLogger::DefaultFolder(), QDate::currentDate()));
    EXPECT_EQ(instrument->commandsReceived(), QList<int>({20, 38}));
    // The tool brings the open window to the front rather than opening another.
    EXPECT_EQ(open(), window);
}

TEST_F(DataLoggerWindow, AnInstrumentWithoutRecordsOffersNoUnload)
{
    // The list is cleared before opening because the window takes the count when it connects; with
    // no records, Unload stays off and no estimate is shown.
    instrument->logRecords.clear();
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_FALSE(window->cmdUnLoad->isEnabled());
    EXPECT_EQ(window->lblEstimate->text(), "");
    EXPECT_EQ(window->displayLines().last(), "Rec: 0");
}

TEST_F(DataLoggerWindow, UnloadWritesTheTypedFileTrimmedAndAsksBeforeReplacingIt)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    // The spaces around the name check that the window trims it; the QFile::exists check below
    // confirms that no file with the padded name was made.
    typeFileName(window, "  " + path + "  ");
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Tranfer time ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].endsWith("seconds.\r\nData logging successfully unloaded!"));
    ASSERT_EQ(fileLines(path).size(), 6);
    EXPECT_TRUE(fileLines(path)[5].startsWith("6 ; 3/5/2008 9:00:06 AM ; 6.00 ; mm/s P ; "));
    EXPECT_FALSE(QFile::exists("  " + path + "  "));
    EXPECT_EQ(controls(*window), Ready);
    EXPECT_EQ(window->statusText(), "Ready to transfer");
    EXPECT_EQ(window->hintText(), "");

    // The same name again: the question names the trimmed file; No reads nothing.
    instrument->forgetRequests();
    // Answering No must stop the window before it reads any record; the Yes that follows reads all
    // six again, and the file still has six lines, so it was replaced, not appended to.
    prompts.expectMessage("File " + path + " exist.Overwrite?", MsgButtons::YesNo, MsgIcon::Question, 1,
                          MsgResult::No, "Warning");
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_TRUE(recordsAsked().isEmpty());
    prompts.expectMessage("File " + path + " exist.Overwrite?", MsgButtons::YesNo, MsgIcon::Question, 1,
                          MsgResult::Yes, "Warning");
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_EQ(recordsAsked(), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(fileLines(path).size(), 6);
}

TEST_F(DataLoggerWindow, NamesThatCannotBeWrittenAreRefusedBeforeTheLogIsRead)
{
    // Both names are refused before the log is read: one blank once trimmed, one whose folder does
    // not exist.
    const struct {
        QString typed, warning;
    } cases[] = {
        {"   ", "No file to save! Please enter a name."},
        {dir.filePath("no/such/folder/log.csv"), "Incorrect file name or path not found!"},
    };
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    for (const auto &c : cases) {
        instrument->forgetRequests();
        typeFileName(window, c.typed);
        prompts.expectMessage(c.warning, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK, "Warning");
        WindowClicks::press(window->cmdUnLoad);
        prompts.verifyDone();
        EXPECT_TRUE(recordsAsked().isEmpty()) << c.typed.toStdString();
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(controls(*window), Ready) << c.typed.toStdString();
    }
}

TEST_F(DataLoggerWindow, AnotherTransferHoldingTheDeviceKeepsTheUnloadFromStarting)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    typeFileName(window, path);
    {
        // While this slot holds the device for its owner, the window's own unload cannot start;
        // the slot is freed at the end of the block, and the same click then reads all six
        // records.
        InstrumentDevice::TransferSlot other(InstrumentDevice::owner());
        ASSERT_TRUE(other);
        WindowClicks::press(window->cmdUnLoad);
        EXPECT_TRUE(recordsAsked().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(controls(*window), Ready);
    }
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_EQ(recordsAsked(), QList<int>({1, 2, 3, 4, 5, 6}));
}

TEST_F(DataLoggerWindow, ThreeFailedTriesTimeOutAndWaitForConnect)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    typeFileName(window, path);
    // Record 3 of command 39 never answers; after three tries the window gives up, with records 1
    // and 2 already written, hence two lines in the file.
    faulty->add(39, 3, LinkFault::Unplugged);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                          "Data logging not transferred!\r\nTry again!");
    EXPECT_EQ(fileLines(path).size(), 2);
    // The link is closed after the time-out, so Open is the way back; Unload stays off until then.
    EXPECT_EQ(controls(*window), TimedOut);
    EXPECT_EQ(window->statusText(), "Awaiting connexion");
    EXPECT_EQ(window->lblEstimate->text(), "Estimate time to download the file : 00:00:01");
    EXPECT_FALSE(instrument->isOpen());
}

TEST_F(DataLoggerWindow, AbortOrEscapeStopsAfterTheCurrentRecordAndAnotherKeyWithdrawsTheStop)
{
    // The third case presses another key after Escape, which withdraws the stop, so that unload
    // runs to its end.
    enum class Stop { AbortButton, EscapeKey, EscapeThenOtherKey };
    for (Stop stop : {Stop::AbortButton, Stop::EscapeKey, Stop::EscapeThenOtherKey}) {
        reports.clear();
        frmDataLogger *window = open();
        ASSERT_TRUE(window);
        // A separate file per case keeps one pass's output from counting in the next.
        const QString path = dir.filePath(QStringLiteral("stop%1.csv").arg(int(stop)));
        typeFileName(window, path);
        // A zero timer fires only once the unload lets the event loop run, so the stop arrives
        // while the transfer is under way; the expectations show it takes effect after record 1.
        QTimer::singleShot(0, window, [&] {
            if (stop == Stop::AbortButton) {
                WindowClicks::click(window->cmdAbort);
                return;
            }
            QTest::keyClick(window->cmdAbort, Qt::Key_Escape);
            if (stop == Stop::EscapeThenOtherKey)
                QTest::keyClick(window->cmdAbort, Qt::Key_A);
        });
        WindowClicks::press(window->cmdUnLoad);
        ASSERT_EQ(reports.size(), 1);
        if (stop == Stop::EscapeThenOtherKey) {
            EXPECT_TRUE(reports[0].endsWith("Data logging successfully unloaded!"));
            EXPECT_EQ(fileLines(path).size(), 6);
        } else {
            EXPECT_TRUE(reports[0].startsWith("Time of execution ")) << int(stop);
            EXPECT_TRUE(reports[0].endsWith("Data logger transferring aborted by the user!\r\n"
                                            "Transferred records: 1\r\nNot transferred records: 5"))
                << reports[0].toStdString();
            EXPECT_EQ(fileLines(path).size(), 1);
        }
        EXPECT_EQ(controls(*window), Ready);
    }
}

TEST_F(DataLoggerWindow, TheWindowDoesNotCloseWhileATransferRunsAndClosesTheDeviceAfter)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    typeFileName(window, dir.filePath(QStringLiteral("log.csv")));
    // The window sits in an MDI sub-window; closing that frame is what a user's close does.
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(frame);
    bool stillThere = false;
    // The close is tried from inside the running transfer; the window must still be loaded right
    // after it, and the device stays open until Exit.
    QTimer::singleShot(0, [&] {
        frame->close();
        stillThere = frmDataLogger::loaded() != nullptr;
    });
    WindowClicks::press(window->cmdUnLoad);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(faulty->isOpen());
    WindowClicks::press(window->cmdExit);
    EXPECT_FALSE(frmDataLogger::loaded());
    EXPECT_FALSE(faulty->isOpen());
}

TEST_F(DataLoggerWindow, TheSaveDialogNameGetsCsvUnlessItHasIt)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    // Per pass: a padded name without an extension is trimmed and gets .csv, a name ending in
    // capital .CSV keeps it, and a cancelled dialog leaves the box as it was.
    const QString filter = "CSV(Comma delimited) (*.csv)|*.csv";
    const struct {
        std::optional<QString> chosen;
        QString shown;
    } cases[] = {
        {" /data/march ", "/data/march.csv"},
        {"/data/MARCH.CSV", "/data/MARCH.CSV"},
        {std::nullopt, "/data/MARCH.CSV"},
    };
    for (const auto &c : cases) {
        prompts.expectSaveFile("Save as", filter, c.chosen);
        WindowClicks::press(window->cmdBrowse);
        prompts.verifyDone();
        EXPECT_EQ(window->txtFile->text(), c.shown);
    }
    // The last dialog was given the box's current name and .csv as its default extension.
    EXPECT_EQ(prompts.log().back().file.fileName, "/data/MARCH.CSV");
    EXPECT_EQ(prompts.log().back().file.defaultExtension, ".csv");
}

TEST_F(DataLoggerWindow, TheReportTimesTheTransferOnTheLinksClock)
{
    frmDataLogger *window = open();
    ASSERT_TRUE(window);
    typeFileName(window, dir.filePath(QStringLiteral("log.csv")));
    // Each lost reply costs the reader's three time-outs on the hand-driven clock, and nothing
    // else moves it: the report shows exactly that time, whatever the wall clock did.
    faulty->add(39, 2, LinkFault::NoReply);
    // Two lost replies, at records 2 and 5, cost three time-outs each; six time-outs giving 1.20
    // seconds means 0.2 seconds each on this clock, and the report counts 2 retries.
    faulty->add(39, 5, LinkFault::NoReply);
    WindowClicks::press(window->cmdUnLoad);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Tranfer time 1.20 seconds.\r\nData logging successfully unloaded!\r\n"
                          "Number of retries counting: 2");
}
