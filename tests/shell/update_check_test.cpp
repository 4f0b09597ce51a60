/*
 * Tests the update check in two layers: the reading of LastVersion.txt into a VersionFile with its
 * number and name checks, and whole runs of Check against a local FTP test server. The
 * UpdateCheckRun fixture resets the FTP module's state, registers its server as the update server,
 * saves an installed service pack 18, firmware 4.18 and a serial number, and stocks the image,
 * installer and cabinet. Each run serves a version file, queues the expected messages in the order
 * they must appear, and calls Check with a RecordingView. It then calls verifyDone and inspects
 * the kept files, the programs started and whether the session is still open.
 */
#include "shell/update_check.h"

#include "instrument/link/check_value.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/views/picture_box.h"
#include "shell/ftp_session.h"
#include "shell/tips_of_the_day.h"
#include "shell/update_version_file.h"
#include "support/ftp_test_server.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace UpdateCheckTest {

using namespace UpdateCheck;

// Returns the path even when the open fails, so a write failure only shows up later, in what the
// reader finds at that path; the open is write-only, which in QFile also truncates, so reusing one
// path replaces the earlier case's text.
QString writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// Each case writes its text to the same file, reads it with ReadVersionFile and hands the result
// to its own checks, so one case can look at only the fields it is about.
TEST(VersionFileReading, KeysDefaultsAndTheSafeForms)
{
    struct Case {
        const char *name;
        QByteArray text;
        std::function<void(const VersionFile &)> expect;
    };
    const Case cases[] = {
        {"complete",
         "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName = DR420.bin \r\nBIN_FileCRC=1234\r\n"
         "BIN_FileLenght=65536\r\nBIN_FileSHA256=" + QByteArray(64, 'A') + "\r\n"
         "[TAVREL]\r\nLast_SP=SP19\r\nCAB_FileLenght=2700000\r\nEXE_FileLenght=31000\r\n",
         [](const VersionFile &v) {
             EXPECT_EQ(v.lastVersion, QStringLiteral("4.20"));
             // The value " DR420.bin " comes back without its surrounding spaces, so values are
             // trimmed.
             EXPECT_EQ(v.binFileName, QStringLiteral("DR420.bin"));
             EXPECT_EQ(v.binFileCrc, QStringLiteral("1234"));
             EXPECT_EQ(v.binFileLength, 65536);
             // Sixty-four upper-case 'A' come back as sixty-four lower-case 'a': a valid sum is
             // stored in lower case, the form that sha256() below produces.
             EXPECT_EQ(v.binSha256, QString(64, QLatin1Char('a')));
             // "SP19" yields "19": the upper-case prefix is dropped, leaving the digits that
             // ServicePackNumber later reads.
             EXPECT_EQ(v.lastSp, QStringLiteral("19"));
             EXPECT_EQ(v.cabFileLength, 2700000);
             EXPECT_EQ(v.exeFileLength, 31000);
             // A sum the file does not give stays empty, which is different from the "invalid" of
             // a malformed one.
             EXPECT_EQ(v.cabSha256, QString());
         }},
        {"names in other cases",
         "[dravon]\r\nlast_version=4.20\r\n[Tavrel]\r\nLAST_SP=19\r\n",
         [](const VersionFile &v) {
             // Section and key names match regardless of letter case.
             EXPECT_EQ(v.lastVersion, QStringLiteral("4.20"));
             EXPECT_EQ(v.lastSp, QStringLiteral("19"));
         }},
        {"no sections: every default", "",
         [](const VersionFile &v) {
             // Defaults apply when the file has no sections: text fields become "0", and the
             // lengths become 100, 2600000 and 30000.
             EXPECT_EQ(v.lastVersion, QStringLiteral("0"));
             EXPECT_EQ(v.binFileName, QStringLiteral("0"));
             EXPECT_EQ(v.binFileLength, 100);
             EXPECT_EQ(v.lastSp, QStringLiteral("0"));
             EXPECT_EQ(v.cabFileLength, 2600000);
             EXPECT_EQ(v.exeFileLength, 30000);
         }},
        {"lengths and sums that are not what they should be",
         "[DRAVON]\r\nBIN_FileLenght=12ab\r\nBIN_FileSHA256=xyz\r\n"
         "[TAVREL]\r\nCAB_FileLenght=-5\r\nEXE_FileLenght=99999999999\r\nLast_SP=sp19\r\n",
         [](const VersionFile &v) {
             // A length that is not a plain non-negative number in range is -1 (here "12ab", "-5"
             // and "99999999999"), and a sum that is not 64 hex digits reads as "invalid".
             EXPECT_EQ(v.binFileLength, -1);
             EXPECT_EQ(v.binSha256, QStringLiteral("invalid"));
             EXPECT_EQ(v.cabFileLength, -1);
             EXPECT_EQ(v.exeFileLength, -1);
             // Lower-case "sp" is not stripped, so "sp19" stays whole and later fails
             // ServicePackNumber.
             EXPECT_EQ(v.lastSp, QStringLiteral("sp19"));
         }},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE on the line above attaches the case name to any failure raised inside
        // expect.
        c.expect(ReadVersionFile(writeText(folder.filePath(QStringLiteral("v.txt")), c.text)));
    }
}

// VersionNumber joins every digit into one integer and ignores everything else. So "4.2" is 42,
// which is less than the installed 4.18 (418); the runs below use that to serve a firmware that is
// not newer. A value too large for qint32 saturates at 2147483647.
TEST(VersionFileReading, VersionsCompareAsWholeNumbersOfTheirDigits)
{
    const std::pair<const char *, qint32> cases[] = {
        {"4.18", 418}, {"4.20", 420}, {"4.2", 42}, {"4,20", 420}, {"0", 0}, {"", 0},
        {"abc", 0}, {" 5.01b", 501}, {"99999999999", 2147483647},
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(VersionNumber(QString::fromLatin1(text)), number) << text;
}

TEST(VersionFileReading, OnlyDigitsMakeAServicePackAndOnlyPlainNamesAnImage)
{
    // Only a string made entirely of digits is a service pack number, and leading zeros are
    // allowed ("007" gives 7). An empty string, a sign, a prefix, a path, or the ten-digit
    // "1234567890" give no number.
    const std::pair<const char *, std::optional<qint64>> packs[] = {
        {"19", 19}, {"0", 0}, {"007", 7}, {"", std::nullopt}, {"sp19", std::nullopt},
        {"19a", std::nullopt}, {"-1", std::nullopt}, {"../1", std::nullopt},
        {"1234567890", std::nullopt},
    };
    for (const auto &[text, number] : packs)
        EXPECT_EQ(ServicePackNumber(QString::fromLatin1(text)), number) << text;
    // A plain image name ends ".bin", has something before that suffix, and does not start with a
    // dot. It contains no '/', '\\', drive colon or line break; a space is allowed.
    const std::pair<const char *, bool> images[] = {
        {"DR420.bin", true}, {"a b.bin", true}, {"../x.bin", false}, {"a/b.bin", false},
        {"a\\b.bin", false}, {"/x.bin", false}, {".bin", false}, {".hidden.bin", false},
        {"x.bin\n", false}, {"x.exe", false}, {"x.bin.sh", false}, {"0", false}, {"c:x.bin", false},
    };
    for (const auto &[name, plain] : images)
        EXPECT_EQ(PlainImageName(QString::fromLatin1(name)), plain) << name;
    // The check value must be a whole number from 0 to 65535; 65536, -1 and a fraction are
    // refused.
    EXPECT_EQ(ImageCheckValue(QStringLiteral("65535")), 65535);
    EXPECT_EQ(ImageCheckValue(QStringLiteral("65536")), std::nullopt);
    EXPECT_EQ(ImageCheckValue(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(ImageCheckValue(QStringLiteral("12.5")), std::nullopt);
}

// The window of the check, as the check sees it.
class RecordingView : public UpdateCheckView {
public:
    // Gives the progress strip a fixed size so the check has a non-zero area to draw progress in.
    RecordingView() { strip.setSize(5955, 315); }
    void setCaption(const QString &text) override { captions << text; }
    PictureBox &progressStrip() override { return strip; }
    void setBusyPointer(bool busy) override { pointerBusy = busy; }
    // Never cancels, so every run goes as far as the server and the scripted answers let it.
    bool cancelled() const override { return false; }
    void startProgram(const QString &program) override
    {
        started << program;
        // Records whether the program was executable at the moment it was started; the service
        // pack tests use this to see that the installer was made executable before it ran.
        executable = QFileInfo(program).isExecutable();
    }
    // Counted rather than flagged, so a test can tell one ending from several.
    void endProgram() override { ++ended; }

    PictureBox strip;
    QStringList captions;
    QStringList started;
    bool executable = false;
    bool pointerBusy = false;
    int ended = 0;
};

QByteArray sha256(const QByteArray &bytes)
{
    // Lower-case hex, the same form ReadVersionFile gives a valid sum, so the values compare
    // directly.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The prompter compares message texts exactly, so these strings must match the check's wording
// character for character, including its spelling.
const QString M4 = QStringLiteral("Download with error, please try again");
const QString M5 = QStringLiteral("All software are up-to-date\r\n\r\nNo any upgrade is needed!");
QString m1(const char *sp)
{
    return QStringLiteral("A new Service Pack version SP") + QString::fromLatin1(sp)
           + QStringLiteral(" for Tavrel application is available on ORV AB update server!\r\n"
                            "Would you like to download now the the latest version of Service "
                            "Pack?\r\n");
}
QString m2(const char *sp)
{
    // The message includes ServicePackFolder(), so the expected text follows wherever that folder
    // resolves.
    return QStringLiteral("Latest Service Pack version SP") + QString::fromLatin1(sp)
           + QStringLiteral(" successufully downloaded in \r\n") + ServicePackFolder()
           + QStringLiteral(" \r\n\r\nWould you like to upgrade Tavrel software now?");
}
QString m3(const char *version)
{
    return QStringLiteral("A new software version ") + QString::fromLatin1(version)
           + QStringLiteral(" for Dravon instrument is available on ORV AB update server!\r\n\r\n"
                            "Would you like to download now the the latest version for your "
                            "Dravon instrument?\r\n\tSerial number: DR01234\r\n\tSoftware "
                            "version:4.18\r\n");
}
QString noSha(const char *what)
{
    return QStringLiteral("LastVersion.txt gives no SHA-256 sum for ") + QString::fromLatin1(what)
           + QStringLiteral(", so the download cannot be proved to be unchanged.\r\n\r\n"
                            "Download and use it anyway?");
}

class UpdateCheckRun : public testing::Test {
protected:
    ScopedPrompter prompts;
    FtpTestServer server;
    RecordingView view;
    // 5000 bytes of the pattern i*13 truncated to char, so the contents are not uniform and a
    // wrong length or byte changes the CRC and SHA-256.
    QByteArray image = imageBytes();
    // A shell script padded to 3000 bytes with '#', so the padding is only comment lines and the
    // script still just exits 0 if started.
    QByteArray installer = QByteArray("#!/bin/sh\nexit 0\n").leftJustified(3000, '#');
    // "MSCF" followed by bytes of value 1, up to 9000 bytes; it is only hashed and measured here.
    QByteArray cabinet = QByteArray("MSCF").leftJustified(9000, '\1');

    static QByteArray imageBytes()
    {
        QByteArray bytes(5000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 13);
        return bytes;
    }

    void SetUp() override
    {
        // Resets the FTP module before every test, so an answer time or session state left by an
        // earlier test cannot carry over.
        modFTP::ResetState();
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        // Registers this server as the update server for the check; the silent and held servers in
        // later tests do the same to replace it.
        server.storeAsUpdateServer();
        const QString app = QStringLiteral("Tavrel");
        // Installed service pack 18 and firmware 4.18 are the baseline that each served version is
        // compared against; the serial number and version also appear in the firmware offer m3.
        Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("ServicePack"),
                              QStringLiteral("18"));
        Settings::SaveSetting(app, QStringLiteral("Dravon"), QStringLiteral("Software_version"),
                              QStringLiteral("4.18"));
        Settings::SaveSetting(app, QStringLiteral("Dravon"), QStringLiteral("Serial_no"),
                              QStringLiteral("DR01234"));
        stock(server);
    }
    void TearDown() override { modFTP::ResetState(); }

    // Puts the image, the installer and the cabinet on a server.
    void stock(const FtpTestServer &on) const
    {
        ASSERT_TRUE(on.put(QStringLiteral("ORVUPDATE/DRAVON/DR420.bin"), image));
        ASSERT_TRUE(on.put(QStringLiteral("ORVUPDATE/CD_IMAGE_TAVREL/ServicePack/ambrin"),
                           installer));
        ASSERT_TRUE(on.put(QStringLiteral("ORVUPDATE/CD_IMAGE_TAVREL/ServicePack/Ambrin19.cab"),
                           cabinet));
    }

    // A version file offering firmware 4.20 and service pack `sp`, with the image's true values
    // unless changed.
    QByteArray versionFile(const QByteArray &sp, const QByteArray &dravonExtra = {},
                           const QByteArray &tavrelExtra = {}) const
    {
        // The CRC and length are computed from the actual image, so versionFile describes a
        // matching image unless a caller changes them.
        const QByteArray crc =
            QByteArray::number(modDRAVONTransfer::ComputeCrc(image, qint32(image.size())));
        // dravonExtra comes after the length line and tavrelExtra after the installer length, so
        // imageSha() or packSha() can be added to the right section or left out. `sp` is inserted
        // as given, for example "SP18" or "19".
        return "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\nBIN_FileCRC=" + crc
               + "\r\nBIN_FileLenght=" + QByteArray::number(image.size()) + "\r\n" + dravonExtra
               + "[TAVREL]\r\nLast_SP=" + sp + "\r\nCAB_FileLenght="
               + QByteArray::number(cabinet.size()) + "\r\nEXE_FileLenght="
               + QByteArray::number(installer.size()) + "\r\n" + tavrelExtra;
    }
    QByteArray imageSha() const { return "BIN_FileSHA256=" + sha256(image) + "\r\n"; }
    QByteArray packSha() const
    {
        return "EXE_FileSHA256=" + sha256(installer) + "\r\nCAB_FileSHA256=" + sha256(cabinet)
               + "\r\n";
    }
    void serve(const QByteArray &version) { serve(version, server); }
    void serve(const QByteArray &version, const FtpTestServer &on)
    {
        ASSERT_TRUE(on.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), version));
    }
    void expect(const QString &text, MsgIcon icon, int defaultButton, MsgResult answer)
    {
        // An OK answer implies an OK-only box, and any other answer implies a Yes/No box, so one
        // helper covers both kinds of prompt.
        prompts.expectMessage(text, answer == MsgResult::OK ? MsgButtons::OK : MsgButtons::YesNo,
                              icon, defaultButton, answer);
    }
    QString imagePath() const { return ImagePath(QStringLiteral("DR420.bin")); }
};

TEST_F(UpdateCheckRun, WithNothingNewerItSaysSoAndKeepsTheVersionAndTipsFiles)
{
    // 4.2 reads as 42, below the installed 418, and SP18 equals the installed pack, so nothing is
    // offered and only M5 follows.
    serve("[DRAVON]\r\nLast_Version=4.2\r\n[TAVREL]\r\nLast_SP=SP18\r\n");
    ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/TAVREL_TIPS/Tavrel_TIP0.txt"), "A tip\r\n"));
    // Cleared beforehand so the assertion at the end shows that fetching the tips file turned
    // showing at startup back on.
    TipOfTheDay::SetShowTipsAtStartup(false);
    expect(M5, MsgIcon::Exclamation, 1, MsgResult::OK);
    Check(view);
    prompts.verifyDone();
    EXPECT_TRUE(QFile::exists(ProgramFolder::file(QStringLiteral("\\LastVersion.txt"))));
    EXPECT_TRUE(QFile::exists(TipOfTheDay::TipsFilePath(0)));
    EXPECT_TRUE(TipOfTheDay::ShowTipsAtStartup());
    // The two captions appear in this order: one before the tips download and one before the
    // version file.
    EXPECT_EQ(view.captions, (QStringList{QStringLiteral("Checking for latest file..."),
                                          QStringLiteral("Check for latest update file...")}));
    EXPECT_TRUE(view.started.isEmpty());
    EXPECT_FALSE(modFTP::SessionOpen());
}

TEST_F(UpdateCheckRun, WithoutTheVersionFileOrTipsTheCheckEndsWithTheDownloadError)
{
    TipOfTheDay::SetShowTipsAtStartup(false);
    // With nothing on the server the run ends in M4, and the tips setting stays as it was.
    expect(M4, MsgIcon::Exclamation, 1, MsgResult::OK);
    Check(view);
    prompts.verifyDone();
    EXPECT_FALSE(TipOfTheDay::ShowTipsAtStartup());
}

// LastVersion.txt and the tips file are small: one that is larger than 64 KiB is said and
// nothing of it is written into the program folder; a tips file refused so ends nothing.
TEST_F(UpdateCheckRun, AVersionOrTipsFileLargerThanItsLimitIsRefusedAndNothingOfItKept)
{
    // Three MiB starting with a valid section, so only its size can make it fail.
    const QByteArray huge = QByteArray("[DRAVON]\r\nLast_Version=4.2\r\n").leftJustified(3 << 20, ';');
    const QByteArray small = "[DRAVON]\r\nLast_Version=4.2\r\n[TAVREL]\r\nLast_SP=SP18\r\n";
    const QString tooLarge =
        QStringLiteral(" on the update server is larger than 64 KiB, so it was refused and "
                       "nothing of it was kept.");
    struct Case {
        const char *name;
        QByteArray version;
        QByteArray tips;
        QStringList said;
        bool versionKept;
    };
    // The limit is inclusive: exactly 64 * 1024 bytes is read normally, while one byte more is
    // refused. A refused tips file is reported and the check goes on to M5.
    const Case cases[] = {
        {"version file", huge, {}, {QStringLiteral("LastVersion.txt") + tooLarge}, false},
        {"version file one byte over", small.leftJustified(64 * 1024 + 1, ';'), {},
         {QStringLiteral("LastVersion.txt") + tooLarge}, false},
        {"version file at the limit", small.leftJustified(64 * 1024, ';'), {}, {M5}, true},
        {"tips file", small, huge, {QStringLiteral("Tavrel_TIP0.txt") + tooLarge, M5}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case may have kept, locally and on the server, so each case
        // starts from the same files.
        QFile::remove(ProgramFolder::file(QStringLiteral("\\LastVersion.txt")));
        QFile::remove(server.root() + QStringLiteral("/ORVUPDATE/TAVREL_TIPS/Tavrel_TIP0.txt"));
        serve(c.version);
        if (!c.tips.isEmpty()) {
            ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/TAVREL_TIPS/Tavrel_TIP0.txt"), c.tips));
        }
        TipOfTheDay::SetShowTipsAtStartup(false);
        for (const QString &text : c.said)
            expect(text, MsgIcon::Exclamation, 1, MsgResult::OK);
        Check(view);
        prompts.verifyDone();
        EXPECT_EQ(QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\LastVersion.txt"))),
                  c.versionKept);
        EXPECT_FALSE(QFileInfo::exists(TipOfTheDay::TipsFilePath(0)));
        EXPECT_FALSE(TipOfTheDay::ShowTipsAtStartup());
        // No part of a refused download is left beside its name.
        EXPECT_EQ(QDir(ProgramFolder::path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("part")),
                  QStringList());
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

// What the check tells of a server that stopped answering during the download of `name`.
QString serverSilent(const char *name)
{
    // The "1 s" in the text matches the answer time that the tests using this helper set.
    return M4 + QStringLiteral("\r\n\r\nThe update server did not answer for 1 s during the "
                               "download of ")
           + QString::fromLatin1(name) + QStringLiteral(".");
}

// A server that accepts the connection and leaves one step unanswered: the answer time ends
// the wait, and the check tells it once, as an unreachable server or as a download the server
// stopped answering (the tips file's included), then ends without trying that server again,
// keeping nothing of the download.
TEST_F(UpdateCheckRun, TheAnswerTimeEndsTheWaitForASilentServerWhichIsToldOnce)
{
    using Said = std::tuple<QString, MsgIcon, int, MsgResult>;
    struct Case {
        const char *silentStep;
        // The silent step names the server command or phase that the test server leaves
        // unanswered.
        std::vector<Said> said;   // "%1": the server's port
    };
    // "%1" is replaced with the silent server's port before the message is expected, because each
    // server gets its own port.
    const Said notReached{QStringLiteral("ORV AB server not respond or cannot be accessed\r\n\r\n"
                                         "Tried 127.0.0.1, port %1."),
                          MsgIcon::Critical, 1, MsgResult::OK};
    const Said offer{m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes};
    const auto silentIn = [](const char *name) {
        return Said{serverSilent(name), MsgIcon::Exclamation, 1, MsgResult::OK};
    };
    // Silence at the greeting or the login reads as an unreachable server. Silence while changing
    // to the tips folder or asking the size of LastVersion.txt is reported against that file.
    // Silence at RETR or on the data connection comes after the firmware offer was accepted.
    const std::vector<Case> cases = {
        {"GREETING", {notReached}},
        {"PASS", {notReached}},
        {"CWD TAVREL_TIPS", {silentIn("Tavrel_TIP0.txt")}},
        {"SIZE LastVersion.txt", {silentIn("LastVersion.txt")}},
        {"RETR DR420.bin", {offer, silentIn("DR420.bin")}},
        {"DATA", {offer, silentIn("DR420.bin")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.silentStep);
        modFTP::ResetState();
        // One second keeps each silent case short and matches the text of serverSilent.
        modFTP::SetAnswerTime(std::chrono::seconds(1));
        FtpTestServer silent(c.silentStep);
        ASSERT_TRUE(silent.started()) << silent.error().toStdString();
        silent.storeAsUpdateServer();
        stock(silent);
        serve(versionFile("SP18", imageSha()), silent);
        for (const auto &[text, icon, button, answer] : c.said)
            expect(QString(text).replace(QLatin1String("%1"), QString::number(silent.port())),
                   icon, button, answer);
        view.started.clear();
        Check(view);
        prompts.verifyDone();
        // Exactly one silent wait proves the check did not retry that server after the first
        // timeout.
        EXPECT_EQ(silent.timesSilent(), 1);
        EXPECT_FALSE(QFileInfo::exists(imagePath()));
        EXPECT_EQ(view.started, QStringList());
        QStringList parts;
        // Both the program folder and the image folder are searched for partial downloads, since
        // the image is written into the second.
        for (const QString &folder : {ProgramFolder::path(), ImagePath(QString())})
            parts << QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("part"));
        EXPECT_EQ(parts, QStringList());
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

// A server that stops sending in the middle of a file: the check waits one answer time, says
// so once, naming the file (a tips file that stalled is said too), and starts no second wait
// against that server: the version file is not asked for after the tips file stalled.
TEST_F(UpdateCheckRun, AServerSilentInTheMiddleOfAFileIsToldOnceAndNotTriedAgain)
{
    // Both files are longer than the bytes the server sends before it falls silent.
    const QByteArray tips = QByteArray("A tip\r\n").leftJustified(2 * FtpTestServer::HeldAfter, '.');
    const QByteArray version = QByteArray("[DRAVON]\r\nLast_Version=4.2\r\n")
                                   .leftJustified(2 * FtpTestServer::HeldAfter, ';');
    // When the tips file is not served, its download fails, the held server never sends it, and
    // the stall falls on LastVersion.txt instead.
    const std::pair<const char *, bool> cases[] = {
        {"Tavrel_TIP0.txt", true},
        {"LastVersion.txt", false},
    };
    for (const auto &[stalled, tipsServed] : cases) {
        SCOPED_TRACE(stalled);
        modFTP::ResetState();
        modFTP::SetAnswerTime(std::chrono::seconds(1));
        // The server sends HeldAfter bytes of a file and then stops without closing; both files
        // are twice that length, so the stall always falls inside them.
        FtpTestServer held(FtpTestServer::Cut::Hold, FtpTestServer::HeldAfter);
        ASSERT_TRUE(held.started()) << held.error().toStdString();
        held.storeAsUpdateServer();
        if (tipsServed) {
            ASSERT_TRUE(held.put(QStringLiteral("ORVUPDATE/TAVREL_TIPS/Tavrel_TIP0.txt"), tips));
        }
        serve(version, held);
        TipOfTheDay::SetShowTipsAtStartup(false);
        expect(serverSilent(stalled), MsgIcon::Exclamation, 1, MsgResult::OK);
        Check(view);
        prompts.verifyDone();
        EXPECT_EQ(held.timesSilent(), 1);
        EXPECT_FALSE(QFileInfo::exists(TipOfTheDay::TipsFilePath(0)));
        EXPECT_FALSE(TipOfTheDay::ShowTipsAtStartup());
        // In the tips case this also shows that the version file was never requested after the
        // tips download stalled.
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\LastVersion.txt"))));
        EXPECT_EQ(QDir(ProgramFolder::path()).entryList(QDir::Files | QDir::Hidden)
                      .filter(QStringLiteral("part")),
                  QStringList());
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

// Each way the check ends its session with a server that never answers the end of it: the end
// does not hold the check while the server keeps it waiting, and the program it started still
// follows.
TEST_F(UpdateCheckRun, TheEndOfTheSessionDoesNotHoldTheCheckWhileTheServerWithholdsItsAnswer)
{
    using Said = std::tuple<QString, MsgIcon, int, MsgResult>;
    struct Case {
        const char *name;
        QByteArray version;
        std::vector<Said> said;
        QStringList started;
        int ended;
    };
    // Three cases end the session differently: with nothing newer, after the firmware offer is
    // declined, and after a service pack is installed, which starts the installer and ends the
    // program.
    const std::vector<Case> cases = {
        {"nothing newer", "[DRAVON]\r\nLast_Version=4.2\r\n[TAVREL]\r\nLast_SP=SP18\r\n",
         {{M5, MsgIcon::Exclamation, 1, MsgResult::OK}}, {}, 0},
        {"firmware declined", versionFile("SP18", imageSha()),
         {{m3("4.20"), MsgIcon::Information, 2, MsgResult::No}}, {}, 0},
        {"service pack installed",
         versionFile("SP19", {}, packSha()).replace("Last_Version=4.20", "Last_Version=4.18"),
         {{m1("19"), MsgIcon::Information, 2, MsgResult::Yes},
          {m2("19"), MsgIcon::Question, 1, MsgResult::Yes}},
         {InstallerPath()}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modFTP::ResetState();
        // Short, so that a check that did wait would end after all and fail below.
        modFTP::SetAnswerTime(std::chrono::seconds(2));
        // The server answers everything except QUIT, so only the closing of the session can keep
        // the check waiting.
        FtpTestServer silent("QUIT");
        ASSERT_TRUE(silent.started()) << silent.error().toStdString();
        silent.storeAsUpdateServer();
        stock(silent);
        serve(c.version, silent);
        for (const auto &[text, icon, button, answer] : c.said)
            expect(text, icon, button, answer);
        view.started.clear();
        view.ended = 0;
        bool checking = true;
        bool eventsRanWhileHeld = false;
        // Every 5 ms while Check runs, this notes whether the server was holding its answer at the
        // moment the timer fired. The timer can only fire if the check keeps processing events
        // during that wait.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (checking && silent.silentNow())
                eventsRanWhileHeld = true;
        });
        watch.start();
        Check(view);
        // Cleared straight after Check returns, so a timer firing later cannot count as running
        // during the check.
        checking = false;
        watch.stop();
        prompts.verifyDone();
        // Held or not, the check's own events ran as long as the server kept it waiting.
        EXPECT_TRUE(!silent.wentSilent() || eventsRanWhileHeld);
        EXPECT_EQ(view.started, c.started);
        EXPECT_EQ(view.ended, c.ended);
        EXPECT_FALSE(modFTP::SessionOpen());
    }
}

TEST_F(UpdateCheckRun, ANewerFirmwareImageThatMatchesIsStoredAndTheLoaderStarted)
{
    // The served firmware 4.20 is newer than 4.18, and the image's CRC, length and SHA-256 all
    // match.
    serve(versionFile("SP18", imageSha()));
    expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
    Check(view);
    prompts.verifyDone();
    QFile stored(imagePath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), image);
    EXPECT_EQ(view.started, QStringList{LoaderPath()});
    // The busy pointer set during the download is turned off again by the time the loader starts.
    EXPECT_FALSE(view.pointerBusy);
}

TEST_F(UpdateCheckRun, AnImageThatDiffersInLengthCheckValueOrSumIsNotStoredAndNothingStarts)
{
    // Computed once and reused; each case below changes a single fact about the image and leaves
    // the rest true.
    const QByteArray crc =
        QByteArray::number(modDRAVONTransfer::ComputeCrc(image, qint32(image.size())));
    struct Case {
        const char *name;
        QByteArray version;
    };
    const Case cases[] = {
        {"one byte longer", "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\nBIN_FileCRC="
                                + crc + "\r\nBIN_FileLenght=5001\r\n" + imageSha()},
        {"one byte shorter", "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\nBIN_FileCRC="
                                 + crc + "\r\nBIN_FileLenght=4999\r\n" + imageSha()},
        {"another check value", "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\n"
                                "BIN_FileCRC=" + QByteArray::number((crc.toInt() + 1) % 65536)
                                    + "\r\nBIN_FileLenght=5000\r\n" + imageSha()},
        {"another SHA-256", "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\n"
                            "BIN_FileCRC=" + crc + "\r\nBIN_FileLenght=5000\r\nBIN_FileSHA256="
                                + sha256("other") + "\r\n"},
        {"a SHA-256 that is no sum", "[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=DR420.bin\r\n"
                                     "BIN_FileCRC=" + crc + "\r\nBIN_FileLenght=5000\r\n"
                                     "BIN_FileSHA256=12\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The service pack 18 entry adds no offer, so the only prompts come from the firmware.
        serve(c.version + "[TAVREL]\r\nLast_SP=18\r\n");
        expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
        expect(M4, MsgIcon::Exclamation, 1, MsgResult::OK);
        Check(view);
        prompts.verifyDone();
        EXPECT_FALSE(QFile::exists(imagePath()));
        // The image folder must hold no file at all, hidden ones included, so no partial or
        // renamed download remains.
        EXPECT_EQ(QDir(ImagePath(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(view.started.isEmpty());
    }
}

// A file longer than the version file says is refused anyway: its download stops at the length
// given, so a server that sends far more fills no disk, and nothing of it is kept.
TEST_F(UpdateCheckRun, ADownloadLongerThanTheVersionFileSaysStopsThereAndKeepsNothing)
{
    // Far larger than any length the version file gives, so a download that did not stop at the
    // stated length would be easy to see.
    const QByteArray huge(3 << 20, 'x');
    struct Case {
        const char *name;
        QString served;
        QByteArray version;
        std::vector<std::tuple<QString, MsgIcon, int, MsgResult>> prompts;
        QString notKept;
    };
    const std::vector<Case> cases = {
        {"the firmware image", QStringLiteral("ORVUPDATE/DRAVON/DR420.bin"),
         versionFile("SP18", imageSha()),
         {{m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes},
          {M4, MsgIcon::Exclamation, 1, MsgResult::OK}},
         imagePath()},
        {"the service pack's cabinet",
         QStringLiteral("ORVUPDATE/CD_IMAGE_TAVREL/ServicePack/Ambrin19.cab"),
         versionFile("SP19", {}, packSha()).replace("Last_Version=4.20", "Last_Version=4.18"),
         {{m1("19"), MsgIcon::Information, 2, MsgResult::Yes},
          {M4, MsgIcon::Exclamation, 1, MsgResult::OK}},
         CabinetPath(QStringLiteral("19"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the stocked file on the server; the version file still gives the true, smaller
        // length.
        ASSERT_TRUE(server.put(c.served, huge));
        serve(c.version);
        for (const auto &[text, icon, button, answer] : c.prompts)
            expect(text, icon, button, answer);
        Check(view);
        prompts.verifyDone();
        // The FTP module records that the last download went past its expected length.
        EXPECT_TRUE(modFTP::LastDownloadTooLarge());
        EXPECT_FALSE(QFileInfo::exists(c.notKept));
        EXPECT_EQ(QDir(QFileInfo(c.notKept).path()).entryList(QDir::Files | QDir::Hidden)
                      .filter(QStringLiteral("part")),
                  QStringList());
        EXPECT_TRUE(view.started.isEmpty());
    }
}

TEST_F(UpdateCheckRun, AnImageNameOrCheckValueThatIsNotPlainIsRefusedBeforeAnyDownload)
{
    // Places a real x.bin at the top of the update folder, where "../x.bin" would resolve on the
    // server, so a name that escaped its folder would have something to fetch.
    ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/x.bin"), image));
    for (const QByteArray &name : {QByteArray("../x.bin"), QByteArray("a/b.bin"),
                                   QByteArray("DR420.exe")}) {
        SCOPED_TRACE(name.constData());
        serve("[DRAVON]\r\nLast_Version=4.20\r\nBIN_FileName=" + name
              + "\r\nBIN_FileCRC=1\r\nBIN_FileLenght=5000\r\n");
        expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
        expect(QStringLiteral("LastVersion.txt names the firmware image \"") + QString::fromLatin1(name)
                   + QStringLiteral("\" with the check value \"1\": the image must be a plain "
                                    "file name ending \".bin\" and the check value a number "
                                    "from 0 to 65535. Nothing is downloaded."),
               MsgIcon::Exclamation, 1, MsgResult::OK);
        Check(view);
        prompts.verifyDone();
        // The image folder is not even created, because the name and check value are refused
        // before any download.
        EXPECT_FALSE(QFileInfo::exists(ImagePath(QString())));
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\x.bin"))));
        EXPECT_TRUE(view.started.isEmpty());
    }
}

TEST_F(UpdateCheckRun, DownloadFoldersThatAreLinksOutOfTheProgramFolderAreNotWrittenThrough)
{
    // Both download folders are made symbolic links to a folder outside the program folder before
    // the check creates them.
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), QDir::cleanPath(ImagePath(QString()))));
    ASSERT_TRUE(QFile::link(outside.path(), ServicePackFolder()));
    writeText(outside.filePath(QStringLiteral("keep.txt")), "kept");
    // When both the firmware and the service pack are newer, only the service pack is offered in
    // this run; it fails with M4 because its folder is a link.
    serve(versionFile("SP19", imageSha(), packSha()));
    expect(m1("19"), MsgIcon::Information, 2, MsgResult::Yes);
    expect(M4, MsgIcon::Exclamation, 1, MsgResult::OK);
    Check(view);
    prompts.verifyDone();
    // Service pack 18 leaves only the firmware newer, so the second run tries the image folder
    // link.
    serve(versionFile("SP18", imageSha()));
    expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
    expect(M4, MsgIcon::Exclamation, 1, MsgResult::OK);
    Check(view);
    prompts.verifyDone();
    // Only the file placed there before remains, so neither download was written through a link.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(view.started.isEmpty());
}

TEST_F(UpdateCheckRun, WithoutASha256TheUserIsWarnedAndNoLeavesEverythingAsItWas)
{
    serve(versionFile("SP18"));
    expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
    // Without a sum the warning's default button is 2, so the safe answer is the default one.
    expect(noSha("the firmware image"), MsgIcon::Exclamation, 2, MsgResult::No);
    Check(view);
    prompts.verifyDone();
    EXPECT_FALSE(QFile::exists(imagePath()));
    EXPECT_TRUE(view.started.isEmpty());

    // The same version file is served again; this time the warning is answered Yes, and the
    // unproven image is stored and the loader started.
    expect(m3("4.20"), MsgIcon::Information, 2, MsgResult::Yes);
    expect(noSha("the firmware image"), MsgIcon::Exclamation, 2, MsgResult::Yes);
    Check(view);
    prompts.verifyDone();
    EXPECT_TRUE(QFile::exists(imagePath()));
    EXPECT_EQ(view.started, QStringList{LoaderPath()});
}

TEST_F(UpdateCheckRun, ANewerServicePackIsDownloadedThenItsInstallerStartedAndTheProgramEnded)
{
    // An earlier download's leftovers go first.
    QDir().mkpath(ServicePackFolder());
    // A cabinet from an older service pack, which must not remain after the new pack is
    // downloaded.
    writeText(ServicePackFolder() + QStringLiteral("/Ambrin17.cab"), "old");
    serve(versionFile("SP19", {}, packSha()).replace("Last_Version=4.20", "Last_Version=4.18"));
    expect(m1("19"), MsgIcon::Information, 2, MsgResult::Yes);
    expect(m2("19"), MsgIcon::Question, 1, MsgResult::Yes);
    Check(view);
    prompts.verifyDone();
    EXPECT_EQ(QDir(ServicePackFolder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("ambrin"), QStringLiteral("Ambrin19.cab")}));
    EXPECT_EQ(view.started, QStringList{InstallerPath()});
    // The installer was made executable before it was started.
    EXPECT_TRUE(view.executable);
    // Ending the program once follows the start of the installer.
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(modFTP::SessionOpen());
}

TEST_F(UpdateCheckRun, AServicePackThatIsDeclinedOrDoesNotMatchStartsNothing)
{
    struct Case {
        const char *name;
        QByteArray sp;
        QByteArray sums;
        std::vector<std::tuple<QString, MsgIcon, int, MsgResult>> prompts;
        bool installerKept;
    };
    const QByteArray wrongCab = "EXE_FileSHA256=" + sha256(installer) + "\r\nCAB_FileSHA256="
                                + sha256("x") + "\r\n";
    // Declining M1 or the missing-sum warning downloads nothing. Declining M2, or a cabinet whose
    // sum differs, leaves the downloaded installer in place. "sp19" and "../19" are no service
    // pack number, so with the firmware also current the run ends in M5.
    const std::vector<Case> cases = {
        {"M1 answered No", "19", packSha(), {{m1("19"), MsgIcon::Information, 2, MsgResult::No}},
         false},
        {"M2 answered No", "19", packSha(),
         {{m1("19"), MsgIcon::Information, 2, MsgResult::Yes},
          {m2("19"), MsgIcon::Question, 1, MsgResult::No}},
         true},
        {"no sums, the warning answered No", "SP19", {},
         {{m1("19"), MsgIcon::Information, 2, MsgResult::Yes},
          {noSha("the Service Pack"), MsgIcon::Exclamation, 2, MsgResult::No}},
         false},
        {"the cabinet differs", "SP19", wrongCab,
         {{m1("19"), MsgIcon::Information, 2, MsgResult::Yes},
          {M4, MsgIcon::Exclamation, 1, MsgResult::OK}},
         true},
        {"small letters are no service pack", "sp19", packSha(),
         {{M5, MsgIcon::Exclamation, 1, MsgResult::OK}}, false},
        {"a number with a path is no service pack", "../19", packSha(),
         {{M5, MsgIcon::Exclamation, 1, MsgResult::OK}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the service pack folder, so installerKept reflects only that
        // case.
        QDir(ServicePackFolder()).removeRecursively();
        serve(versionFile(c.sp, {}, c.sums).replace("Last_Version=4.20", "Last_Version=4.18"));
        for (const auto &[text, icon, button, answer] : c.prompts)
            expect(text, icon, button, answer);
        Check(view);
        prompts.verifyDone();
        EXPECT_TRUE(view.started.isEmpty());
        EXPECT_EQ(view.ended, 0);
        EXPECT_EQ(QFileInfo::exists(InstallerPath()), c.installerKept);
        // Whether kept or not, the installer is never left executable when it was not run.
        EXPECT_FALSE(QFileInfo(InstallerPath()).isExecutable());
        // A pack named "../19" must not lead to a cabinet written into the program folder.
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\19.cab"))));
    }
}

} // namespace UpdateCheckTest
