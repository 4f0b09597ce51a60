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
#include <QFile>
#include <QLabel>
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
    void offerImage(int length)
    {
        image = QByteArray(length, '\0');
        for (int i = 0; i < length; ++i)
            image[i] = char(i % 251);
        ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/DRAVON/DR420.bin"), image));
        const QByteArray crc =
            QByteArray::number(modDRAVONTransfer::ComputeCrc(image, qint32(image.size())));
        ASSERT_TRUE(server.put(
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
