#include "shell/ftp_session.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/views/picture_box.h"
#include "shared/progress_bar.h"
#include "support/ftp_test_server.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FtpSessionTest {

QByteArray patternBytes(int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xff);
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The files of a folder: a failed download leaves nothing of its own behind.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FtpSession : public testing::Test {
protected:
    ScopedPrompter prompts;
    PictureBox strip;
    QString target = ProgramFolder::file(QStringLiteral("\\LastVersion.txt"));

    void SetUp() override
    {
        modFTP::ResetState();
        strip.setSize(5955, 315);
    }
    void TearDown() override { modFTP::ResetState(); }

    void open(const FtpTestServer &server)
    {
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        server.storeAsUpdateServer();
        ASSERT_TRUE(modFTP::OpenUpdateSession(strip)) << modFTP::LastError().toStdString();
    }
    void writeOld()
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
};

TEST_F(FtpSession, ADownloadReplacesTheLocalFileOnlyWhenItArrivedWhole)
{
    FtpTestServer server;
    open(server);
    const QByteArray bytes = patternBytes(3000);
    ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), bytes));
    writeOld();
    EXPECT_TRUE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"), QStringLiteral("LastVersion.txt"),
                                     target, 175, strip));
    EXPECT_EQ(fileBytes(target), bytes);
    EXPECT_FALSE(modFTP::DownloadRunning());
    // A missing remote file leaves the local one alone.
    EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"), QStringLiteral("Missing.txt"),
                                      target, 175, strip));
    EXPECT_EQ(fileBytes(target), bytes);
    EXPECT_EQ(filesIn(ProgramFolder::path()).filter(QStringLiteral("part")), QStringList());
    modFTP::CloseUpdateSession();
    modFTP::CloseUpdateSession();
    EXPECT_FALSE(modFTP::SessionOpen());
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(FtpSession, ACutConnectionTheUsersAbortOrARefusedCheckKeepTheOldFile)
{
    const QByteArray bytes = patternBytes(20000);
    struct Case {
        const char *name;
        FtpTestServer::Cut cut;
        bool abort;
        bool refuse;
    };
    const Case cases[] = {
        {"connection cut", FtpTestServer::Cut::Drop, false, false},
        {"ended short", FtpTestServer::Cut::Stop, false, false},
        {"aborted", FtpTestServer::Cut::None, true, false},
        {"check refuses", FtpTestServer::Cut::None, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modFTP::ResetState();
        FtpTestServer server(c.cut, 5000);
        open(server);
        ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), bytes));
        writeOld();
        if (c.abort)   // as the Cancel button does, from an event handled between two blocks
            QTimer::singleShot(0, [] { modFTP::FtpAbortFlag = true; });
        QString seen;
        const modFTP::FileCheck check = [&](const QString &file, QString *why) {
            seen = fileBytes(file) == bytes ? QStringLiteral("whole") : QStringLiteral("part");
            *why = QStringLiteral("refused");
            return !c.refuse;
        };
        EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"),
                                          QStringLiteral("LastVersion.txt"), target, 20000, strip,
                                          check));
        EXPECT_EQ(fileBytes(target), QByteArray("old"));
        EXPECT_EQ(filesIn(ProgramFolder::path()).filter(QStringLiteral("LastVersion")),
                  QStringList{QStringLiteral("LastVersion.txt")});
        EXPECT_EQ(modFTP::FtpAbortFlag, c.abort);
        // Only a whole file reaches the check.
        EXPECT_EQ(seen, c.refuse ? QStringLiteral("whole") : QString());
        EXPECT_FALSE(modFTP::LastError().isEmpty());
        modFTP::CloseUpdateSession();
    }
}

// A file that grows past the size limit is stopped and refused, whatever the server says of
// its size; the local file stays as it was and no part of the download is left.
TEST_F(FtpSession, AFileLargerThanItsLimitIsRefusedAndNothingOfItKept)
{
    FtpTestServer server;
    open(server);
    constexpr qint64 Limit = 5000;
    const struct {
        qint64 size;
        bool kept;
    } cases[] = {{Limit, true}, {Limit + 1, false}, {40 * Limit, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes = patternBytes(int(c.size));
        ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), bytes));
        writeOld();
        EXPECT_EQ(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"),
                                       QStringLiteral("LastVersion.txt"), target, 175, strip, {},
                                       Limit),
                  c.kept);
        EXPECT_EQ(modFTP::LastDownloadTooLarge(), !c.kept);
        EXPECT_EQ(fileBytes(target), c.kept ? bytes : QByteArray("old"));
        EXPECT_EQ(filesIn(ProgramFolder::path()).filter(QStringLiteral("LastVersion")),
                  QStringList{QStringLiteral("LastVersion.txt")});
    }
    // Without a limit any size is taken.
    ASSERT_TRUE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"), QStringLiteral("LastVersion.txt"),
                                     target, 175, strip));
    EXPECT_FALSE(modFTP::LastDownloadTooLarge());
    EXPECT_EQ(fileBytes(target).size(), 40 * Limit);
}

TEST_F(FtpSession, ADownloadWithoutASessionOrDuringAnotherIsRefusedAndDrawsNothing)
{
    const QImage blank = strip.Image();
    EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"), QStringLiteral("a"), target,
                                      10, strip));
    EXPECT_EQ(strip.Image(), blank);

    FtpTestServer server;
    open(server);
    ASSERT_TRUE(server.put(QStringLiteral("a.bin"), patternBytes(8000)));
    bool inner = true;
    bool asked = false;
    const QString other = ProgramFolder::file(QStringLiteral("\\other.bin"));
    EXPECT_TRUE(modFTP::DownloadFile(QStringLiteral("/"), QStringLiteral("a.bin"), target, 8000,
                                     strip, [&](const QString &, QString *) { return true; }));
    QTimer::singleShot(0, [&] {
        asked = true;
        inner = modFTP::DownloadFile(QStringLiteral("/"), QStringLiteral("a.bin"), other, 8000, strip);
    });
    EXPECT_TRUE(modFTP::DownloadFile(QStringLiteral("/"), QStringLiteral("a.bin"), target, 8000, strip));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(QFile::exists(other));
}

// The strip as the download draws it at its end with `text`.
QImage stripWith(const QString &text)
{
    PictureBox strip;
    strip.setSize(5955, 315);
    ModShare::DrawProgressBar(strip, 1, text, 0xC00000, false);
    return strip.Image();
}

// The window's Cancel while the server is silent, at the connection or in a download: the wait
// ends at once, nothing is said, the strip says the user aborted, and the local file stays as it
// was with no part of the download beside it.
TEST_F(FtpSession, ACancelWhileTheServerIsSilentEndsTheWaitAndKeepsTheOldFile)
{
    // The step the server leaves unanswered, and whether that is while the session opens.
    const std::pair<const char *, bool> cases[] = {
        {"GREETING", true}, {"PASS", true}, {"SIZE LastVersion.txt", false}, {"DATA", false},
    };
    for (const auto &[step, duringOpen] : cases) {
        SCOPED_TRACE(step);
        modFTP::ResetState();
        FtpTestServer server(step);
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        server.storeAsUpdateServer();
        ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), patternBytes(20000)));
        writeOld();
        QTimer cancel;
        cancel.setInterval(5);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (server.silentNow())
                modFTP::AbortTransfer();
        });
        cancel.start();
        bool done = modFTP::OpenUpdateSession(strip);
        EXPECT_EQ(done, !duringOpen);
        if (done)
            done = modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"),
                                        QStringLiteral("LastVersion.txt"), target, 20000, strip);
        cancel.stop();
        EXPECT_FALSE(done);
        EXPECT_TRUE(prompts.log().empty());
        EXPECT_EQ(strip.Image(), stripWith(QStringLiteral("Abort by the user")));
        EXPECT_EQ(fileBytes(target), QByteArray("old"));
        EXPECT_EQ(filesIn(ProgramFolder::path()).filter(QStringLiteral("LastVersion")),
                  QStringList{QStringLiteral("LastVersion.txt")});
        EXPECT_FALSE(modFTP::DownloadRunning());
        modFTP::CloseUpdateSession();
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

// A server that stops sending in the middle of a file fails it after the answer time, said as
// such, and the session loses its connection: the next download is refused at once rather than
// waiting on that server a second time.
TEST_F(FtpSession, AServerThatStoppedSendingIsNotWaitedForASecondTime)
{
    modFTP::SetAnswerTime(std::chrono::seconds(1));
    FtpTestServer held(FtpTestServer::Cut::Hold, FtpTestServer::HeldAfter);
    open(held);
    ASSERT_TRUE(held.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), patternBytes(20000)));
    ASSERT_TRUE(held.put(QStringLiteral("ORVUPDATE/Small.txt"), "small"));
    writeOld();
    EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"),
                                      QStringLiteral("LastVersion.txt"), target, 20000, strip));
    EXPECT_TRUE(modFTP::LastDownloadServerSilent());
    EXPECT_EQ(modFTP::LastError(), QStringLiteral("The server did not answer for 1 s."));
    EXPECT_EQ(strip.Image(), stripWith(QStringLiteral("Download of LastVersion.txt with error")));
    EXPECT_FALSE(modFTP::SessionOpen());
    EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"), QStringLiteral("Small.txt"),
                                      target, 5, strip));
    EXPECT_EQ(held.timesSilent(), 1);
    EXPECT_EQ(fileBytes(target), QByteArray("old"));
    EXPECT_EQ(filesIn(ProgramFolder::path()).filter(QStringLiteral("part")), QStringList());
    EXPECT_TRUE(prompts.log().empty());
}

// A server that stops sending in the middle of a file: the strip's speed falls to 0.0 rather
// than showing the last block's speed while nothing comes. The speed clock runs only while the
// server holds the download, a second at each turn of the event loop's watch.
TEST_F(FtpSession, TheStripsSpeedFallsToNothingWhileTheServerSendsNothing)
{
    double now = 0;
    modFTP::SetSpeedClock([&] { return now; });
    // Only a bound for a fault: the test ends as soon as the strip says 0.0.
    modFTP::SetAnswerTime(std::chrono::seconds(10));
    FtpTestServer held(FtpTestServer::Cut::Hold, FtpTestServer::HeldAfter);
    open(held);
    ASSERT_TRUE(held.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), patternBytes(20000)));
    const double fraction = 0.1 + 0.9 * double(FtpTestServer::HeldAfter) / 20000;
    const auto stripAt = [&](const QString &figure) {
        PictureBox expected;
        expected.setSize(5955, 315);
        ModShare::DrawProgressBar(expected, float(fraction),
                                  QStringLiteral("Downloading the update file LastVersion.txt from "
                                                 "ORV AB server (")
                                      + figure + QStringLiteral(" Kb/s)"),
                                  0xC00000, false);
        return expected.Image();
    };
    const QImage stalled = stripAt(QStringLiteral("0.0"));
    bool seen = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!held.silentNow())
            return;
        if (strip.Image() == stalled) {
            seen = true;
            modFTP::AbortTransfer();
            return;
        }
        now += 1;
    });
    watch.start();
    EXPECT_FALSE(modFTP::DownloadFile(QStringLiteral("/ORVUPDATE"),
                                      QStringLiteral("LastVersion.txt"), target, 20000, strip));
    watch.stop();
    EXPECT_TRUE(seen) << "the strip kept a speed while the server sent nothing";
    EXPECT_EQ(strip.Image(), stripWith(QStringLiteral("Abort by the user")));
}

// A loopback port on which nothing listens: bound for a moment, then given up.
int unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

TEST_F(FtpSession, OpeningTellsWhyItFailedWithoutShowingThePassword)
{
    FtpTestServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const int deadPort = unusedPort();
    ASSERT_GT(deadPort, 0);
    const auto notReached = [](int port) {
        return QStringLiteral("ORV AB server not respond or cannot be accessed\r\n\r\n"
                              "Tried 127.0.0.1, port %1.")
            .arg(port);
    };
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"no connection", [] { modFTP::SetInternetCheck([] { return false; }); },
         QStringLiteral("No any INTERNET connection are available!")},
        {"wrong password",
         [] {
             Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("UpdateServer"),
                                   QStringLiteral("Password"), QStringLiteral("wrong"));
         },
         notReached(server.port())},
        {"TLS required",
         [] {
             Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("UpdateServer"),
                                   QStringLiteral("AllowPlainFtp"), QStringLiteral("0"));
         },
         notReached(server.port())},
        {"nothing listening",
         [deadPort] {
             Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("UpdateServer"),
                                   QStringLiteral("Port"), QString::number(deadPort));
         },
         notReached(deadPort)},
        {"no server set",
         [] { Settings::DeleteSetting(QStringLiteral("Tavrel"), QStringLiteral("UpdateServer")); },
         QStringLiteral("No update server is set. Enter its \"Host\", \"Account\" and \"Password\" "
                        "in the section [UpdateServer] of ")
             + ProgramFolder::path() + QStringLiteral("/UpdateServer.ini (or, for one user, of ")
             + Settings::storeFile(QStringLiteral("Tavrel")) + QStringLiteral(").")},
        // No anonymous login is tried: a host without an account is said as such, not as a
        // server that cannot be reached.
        {"a host without an account",
         [] {
             Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("UpdateServer"),
                                   QStringLiteral("Account"), QString());
         },
         QStringLiteral("No account for the update server 127.0.0.1 is set. Enter its "
                        "\"Account\" and \"Password\" in the section [UpdateServer] of ")
             + ProgramFolder::path() + QStringLiteral("/UpdateServer.ini (or, for one user, of ")
             + Settings::storeFile(QStringLiteral("Tavrel")) + QStringLiteral(").")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modFTP::ResetState();
        server.storeAsUpdateServer();
        c.arrange();
        prompts.expectMessage(c.message, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
        EXPECT_FALSE(modFTP::OpenUpdateSession(strip));
        prompts.verifyDone();
        EXPECT_FALSE(modFTP::SessionOpen());
        EXPECT_FALSE(modFTP::LastError().contains(QString::fromLatin1(FtpTestServer::Password)));
    }
}

// The account's defaults are settings shipped in the program folder, not code; the user's own
// setting counts first, key by key.
TEST(UpdateServerSettings, TheProgramFolderFileGivesTheDefaultsAndTheUserSettingCountsFirst)
{
    const QString shipped = ProgramFolder::path() + QStringLiteral("/UpdateServer.ini");
    ASSERT_TRUE(ProfileFile::writeString(shipped, "UpdateServer", "Host", "updates.example"));
    ASSERT_TRUE(ProfileFile::writeString(shipped, "UpdateServer", "Account", "site"));
    ASSERT_TRUE(ProfileFile::writeString(shipped, "UpdateServer", "Password", "shipped-secret"));
    FtpAccount account = modFTP::UpdateServerAccount();
    EXPECT_EQ(account.host, QStringLiteral("updates.example"));
    EXPECT_EQ(account.port, 21);
    EXPECT_EQ(account.user, QStringLiteral("site"));
    EXPECT_EQ(account.password, QStringLiteral("shipped-secret"));
    EXPECT_FALSE(account.allowPlain);

    Settings::SaveSetting("Tavrel", "UpdateServer", "Password", "own-secret");
    Settings::SaveSetting("Tavrel", "UpdateServer", "Port", "2121");
    account = modFTP::UpdateServerAccount();
    EXPECT_EQ(account.password, QStringLiteral("own-secret"));
    EXPECT_EQ(account.port, 2121);
    EXPECT_EQ(account.host, QStringLiteral("updates.example"));
}

// The folder the build makes ships the update account's password of the original client.
TEST(UpdateServerSettings, TheBuiltProgramFolderShipsTheAccountPassword)
{
    const QString shipped = QStringLiteral(TAVREL_BIN_DIR "/UpdateServer.ini");
    EXPECT_EQ(ProfileFile::readString(shipped, "UpdateServer", "Password", {}),
              QStringLiteral("k-316t-qm"));
    EXPECT_EQ(ProfileFile::readString(shipped, "UpdateServer", "AllowPlainFtp", {}),
              QStringLiteral("0"));
}

TEST(FtpSpeedFigure, OneDecimalKilobytesPerSecondAndEmptyForTheFirstBlock)
{
    EXPECT_EQ(modFTP::SpeedFigure(0, 0, true), QString());
    EXPECT_EQ(modFTP::SpeedFigure(4096, 2.0, true), QString());
    EXPECT_EQ(modFTP::SpeedFigure(4096, 2.0, false), QStringLiteral("2.0"));
    EXPECT_EQ(modFTP::SpeedFigure(1024, 0.4, false), QStringLiteral("2.5"));
    EXPECT_EQ(modFTP::SpeedFigure(1024, 0, false), QString());
}

// The speed the strip shows while a download runs: each block's figure while blocks come, 0.0
// once none has come for the stall time, and each block's own figure again when they resume.
TEST(FtpSpeedFigure, TheShownSpeedFallsToNothingWhenNoBlockComes)
{
    struct Step {
        const char *what;
        double at;          // seconds since the download started
        qint64 blockAfter;  // bytes before a block that arrives at `at`; -1: no block
        const char *shown;
    } steps[] = {
        {"before any block", 5.0, -1, ""},
        {"the first block", 0.5, 0, ""},
        {"soon after it", 1.0, -1, ""},
        {"the second block", 1.0, 1024, "1.0"},
        {"a moment after it", 2.9, -1, "1.0"},
        {"nothing for the stall time", 3.0, -1, "0.0"},
        {"still nothing", 60.0, -1, "0.0"},
        {"blocks again", 61.0, 2048, "0.0"},
        {"a block later", 62.0, 63488, "1.0"},
        {"shortly after", 63.5, -1, "1.0"},
    };
    modFTP::DownloadSpeed speed;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.blockAfter >= 0)
            speed.block(step.blockAfter, step.at);
        EXPECT_EQ(speed.figure(step.at), QString::fromLatin1(step.shown));
    }
}

} // namespace FtpSessionTest
