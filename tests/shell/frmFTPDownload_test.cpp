#include "shell/forms/frmFTPDownload.h"

#include "instrument/link/check_value.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shell/ftp_session.h"
#include "support/ftp_test_server.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "main_window_clicks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace FtpDownloadWindowTest {

class UpdateWindow : public testing::Test {
protected:
    ScopedPrompter prompts;   // outlives the windows
    FtpTestServer server;
    std::unique_ptr<frmMain> window;
    QByteArray image;
    QString ran = ProgramFolder::path() + QStringLiteral("/loader-ran");

    void SetUp() override
    {
        modFTP::ResetState();
        globals().ServerConnected = true;
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        server.storeAsUpdateServer();
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                              QStringLiteral("ServicePack"), QStringLiteral("18"));
        // The stand-in loader leaves a mark in its working folder, the program folder.
        QFile loader(ProgramFolder::path() + QStringLiteral("/brennik"));
        ASSERT_TRUE(loader.open(QIODevice::WriteOnly));
        loader.write("#!/bin/sh\ntouch loader-ran\n");
        loader.close();
        loader.setPermissions(loader.permissions() | QFile::ExeOwner);

        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1024, 768);
        window->show();
    }
    void TearDown() override
    {
        frmFTPDownload::SetProgramStarter({});
        frmFTPDownload::SetProgramEnd({});
        modFTP::ResetState();
    }

    // Offers firmware 4.20 as an image of `length` bytes with its true values.
    void offerImage(int length) { offerImage(length, server); }
    void offerImage(int length, const FtpTestServer &on)
    {
        image = QByteArray(length, '\0');
        for (int i = 0; i < length; ++i)
            image[i] = char(i % 251);
        ASSERT_TRUE(on.put(QStringLiteral("ORVUPDATE/DRAVON/DR420.bin"), image));
        const QByteArray crc =
            QByteArray::number(modDRAVONTransfer::ComputeCrc(image, qint32(image.size())));
        ASSERT_TRUE(on.put(
            QStringLiteral("ORVUPDATE/LastVersion.txt"),
            "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\nBIN_FileCRC=" + crc
                + "\r\nBIN_FileLenght=" + QByteArray::number(length) + "\r\nBIN_FileSHA256="
                + QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()
                + "\r\n[TAVREL]\r\nLast_SP=18\r\n"));
        prompts.expectMessage(
            QStringLiteral("A new software version 4.20 for Dravon instrument is available on ORV "
                           "AB update server!\r\n\r\nWould you like to download now the the "
                           "latest version for your Dravon instrument?\r\n\tSerial number: "
                           "DR00000\r\n\tSoftware version:4.18\r\n"),
            MsgButtons::YesNo, MsgIcon::Information, 2, MsgResult::Yes);
    }
    QString imagePath() const { return ProgramFolder::path() + QStringLiteral("/BIN/DR420.bin"); }
};

TEST_F(UpdateWindow, TheHelpCommandChecksStoresTheImageStartsTheLoaderAndCloses)
{
    offerImage(4000);
    QString title;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (frmFTPDownload *shown = frmFTPDownload::running())
            title = shown->windowTitle();
    });
    watch.start();
    EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butHelp", "butHUpdate"));
    watch.stop();
    prompts.verifyDone();
    EXPECT_EQ(title, QStringLiteral("Tavrel software upgrade"));
    QFile stored(imagePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), image);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 10000));
    EXPECT_EQ(frmFTPDownload::running(), nullptr);
    EXPECT_FALSE(modFTP::SessionOpen());
}

TEST_F(UpdateWindow, CancelEscapeOrTheCloseBoxDuringTheImageDownloadStopItQuietly)
{
    struct Way {
        const char *name;
        std::function<void(frmFTPDownload &)> stop;
    };
    const Way ways[] = {
        {"Cancel", [](frmFTPDownload &w) { QTest::mouseClick(w.Command1, Qt::LeftButton); }},
        {"Escape", [](frmFTPDownload &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](frmFTPDownload &w) { w.close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        offerImage(400000);
        QStringList started;
        frmFTPDownload::SetProgramStarter([&](const QString &program) { started << program; });
        QString captionWhenStopped;
        bool hiddenAfter = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            frmFTPDownload *shown = frmFTPDownload::running();
            if (!shown || !modFTP::DownloadRunning()
                || shown->Label1->text() != QStringLiteral("Downloading..."))
                return;
            watch.stop();
            captionWhenStopped = shown->Label1->text();
            way.stop(*shown);
            hiddenAfter = shown->isHidden();
        });
        watch.start();
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butHelp", "butHUpdate"));
        watch.stop();
        prompts.verifyDone();   // no download error is told
        EXPECT_EQ(captionWhenStopped, QStringLiteral("Downloading..."));
        EXPECT_TRUE(hiddenAfter);
        EXPECT_FALSE(QFile::exists(imagePath()));
        EXPECT_EQ(QDir(ProgramFolder::path() + QStringLiteral("/BIN")).entryList(QDir::Files),
                  QStringList());
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(frmFTPDownload::running(), nullptr);
    }
}

// Counts the paint events of a window and its children.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Leaves nothing of a download anywhere in the program folder.
QStringList partFiles()
{
    QStringList found;
    QDirIterator files(ProgramFolder::path(), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String(".part")))
            found << path;
    }
    return found;
}

// A server that accepts the connection and then leaves one step unanswered, for as long as the
// answer time allows (30 s): while the check waits, the window goes on painting, and a click on
// Cancel ends the wait at once. Nothing is told (the user asked for it), nothing of a download
// stays on disk, nothing is started.
TEST_F(UpdateWindow, CancelEndsTheWaitForASilentServerAtOnceAndKeepsNothing)
{
    // The step the server leaves unanswered, and whether the image is offered.
    const std::pair<const char *, bool> cases[] = {
        {"GREETING", false},
        {"PASS", false},
        {"CWD TAVREL_TIPS", false},
        {"SIZE LastVersion.txt", false},
        {"RETR DR420.bin", true},
        {"DATA", true},
    };
    for (const auto &[step, imageOffered] : cases) {
        SCOPED_TRACE(step);
        modFTP::ResetState();
        FtpTestServer silent(step);
        ASSERT_TRUE(silent.started()) << silent.error().toStdString();
        silent.storeAsUpdateServer();
        if (imageOffered)
            offerImage(400000, silent);
        else   // the check would find nothing newer
            ASSERT_TRUE(silent.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), "[DRAVON]\r\n"));
        QStringList started;
        frmFTPDownload::SetProgramStarter([&](const QString &program) { started << program; });
        PaintCounter painted;
        QPointer<frmFTPDownload> shown;
        int paintsWhenSilent = -1;
        bool clicked = false;
        bool hiddenAfter = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!shown && (shown = frmFTPDownload::running()))
                shown->installEventFilter(&painted);
            // Only while the server still keeps the check waiting (not once a time-out ended
            // the wait and the check went on).
            if (!shown || clicked || !silent.silentNow())
                return;
            if (paintsWhenSilent < 0) {
                // The server has gone silent: ask for a repaint, which only a running event
                // loop delivers.
                paintsWhenSilent = painted.paints;
                shown->update();
                return;
            }
            if (painted.paints == paintsWhenSilent)
                return;
            clicked = true;
            QTest::mouseClick(shown->Command1, Qt::LeftButton);
            hiddenAfter = shown->isHidden();
        });
        watch.start();
        EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butHelp", "butHUpdate"));
        watch.stop();
        prompts.verifyDone();   // neither an unreachable server nor a download error is told
        EXPECT_TRUE(clicked);
        EXPECT_GT(painted.paints, paintsWhenSilent);
        EXPECT_TRUE(hiddenAfter);
        EXPECT_EQ(partFiles(), QStringList());
        EXPECT_FALSE(QFile::exists(imagePath()));
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(frmFTPDownload::running(), nullptr);
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

// A server that serves every file and then never answers the end of the session: after "All
// software are up-to-date" the check ends without waiting for it, and as long as the server
// keeps the session waiting the main window and the update window go on painting.
TEST_F(UpdateWindow, AServerSilentAtTheEndOfTheSessionFreezesNoWindow)
{
    modFTP::SetAnswerTime(std::chrono::seconds(2));   // a check that did wait still ends
    FtpTestServer silent("QUIT");
    ASSERT_TRUE(silent.started()) << silent.error().toStdString();
    silent.storeAsUpdateServer();
    ASSERT_TRUE(silent.put(QStringLiteral("ORVUPDATE/LastVersion.txt"),
                           "[DRAVON]\r\nLast_Version=4.2\r\n[TAVREL]\r\nLast_SP=SP18\r\n"));
    prompts.expectMessage(QStringLiteral("All software are up-to-date\r\n\r\nNo any upgrade is "
                                         "needed!"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    PaintCounter mainPainted;
    PaintCounter updatePainted;
    window->installEventFilter(&mainPainted);
    QPointer<frmFTPDownload> shown;
    bool held = false;
    int mainPaintsWhenHeld = 0;
    int updatePaintsWhenHeld = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown && (shown = frmFTPDownload::running()))
            shown->installEventFilter(&updatePainted);
        // Only while the check still keeps its session, which the server holds at its end.
        if (!shown || !modFTP::SessionOpen() || !silent.silentNow())
            return;
        if (!held) {
            held = true;
            mainPaintsWhenHeld = mainPainted.paints;
            updatePaintsWhenHeld = updatePainted.paints;
        }
        window->update();
        shown->update();
    });
    watch.start();
    EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butHelp", "butHUpdate"));
    watch.stop();
    prompts.verifyDone();
    if (silent.wentSilent()) {
        EXPECT_TRUE(held);
        EXPECT_GT(mainPainted.paints, mainPaintsWhenHeld);
        EXPECT_GT(updatePainted.paints, updatePaintsWhenHeld);
    }
    EXPECT_EQ(frmFTPDownload::running(), nullptr);
    EXPECT_FALSE(modFTP::SessionOpen());
}

TEST_F(UpdateWindow, ASecondUpdateCommandWhileACheckRunsStartsNoSecondCheck)
{
    offerImage(200000);
    frmFTPDownload::SetProgramStarter([](const QString &) {});
    int clicks = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!modFTP::DownloadRunning() || clicks)
            return;
        ++clicks;
        frmFTPDownload *first = frmFTPDownload::running();
        window->ABar2().click(QStringLiteral("butHUpdate"));
        EXPECT_EQ(frmFTPDownload::running(), first);
    });
    watch.start();
    EXPECT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butHelp", "butHUpdate"));
    watch.stop();
    prompts.verifyDone();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(QFile::exists(imagePath()));
}

} // namespace FtpDownloadWindowTest
