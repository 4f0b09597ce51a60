/*
 * Tests FtpClient against FtpTestServer, a local server the tests fill through put. The server can
 * also end or drop a transfer after a byte count, or leave one named step unanswered. fetch
 * downloads one file into memory and records every count passed to the block handler, whose return
 * decides whether the download goes on. The tests cover block sizes, refused logins, missing files
 * and short transfers. They also check stopping from the handler and refusing a nested download.
 * The last tests cover waits on a silent server, which run the event loop and end by stop(),
 * close() or the answer time.
 */
#include "platform/ftp/ftp_client.h"

#include "support/ftp_test_server.h"
#include "support/qstring_printer.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>

namespace FtpClientTest {

QByteArray randomBytes(int length)
{
    QByteArray bytes(length, '\0');
    // Seeding with the length makes each length produce the same bytes on every run. bounded(256)
    // covers every byte value, zero included.
    QRandomGenerator generator(unsigned(length) + 7u);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Holds the download result, the bytes written, and the running byte count reported at each block.
struct Received {
    FtpClient::Download download;
    QByteArray bytes;
    QList<qint64> blocks;
};

// With no more handler every block continues. The sink writes into received.bytes and the lambda
// captures received by reference, so the download must finish before fetch returns.
Received fetch(FtpClient &client, const QString &folder, const QString &name,
               const std::function<bool(qint64)> &more = {})
{
    Received received;
    QBuffer sink(&received.bytes);
    sink.open(QIODevice::WriteOnly);
    // Counts are running totals: for 3000 bytes, 1024, 2048 and 3000 would pass the checks in the
    // first test.
    received.download = client.download(folder, name, sink, [&](qint64 count) {
        received.blocks << count;
        return more ? more(count) : true;
    });
    return received;
}

TEST(FtpClient, DownloadsWholeFilesInBlocksOfAtMost1024Bytes)
{
    FtpTestServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    FtpClient client;
    ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
    // An empty file, one shorter than a block, exact multiples of a block and odd lengths, in
    // an absolute and a relative folder, over the one connection.
    for (const int length : {0, 1, 1000, 1024, 3000, 4096, 70001}) {
        SCOPED_TRACE(length);
        const QByteArray bytes = randomBytes(length);
        const QString name = QStringLiteral("file%1.bin").arg(length);
        // The file is put through a root-relative path and fetched through both an absolute folder
        // and a relative one with a trailing slash; both must reach the same file.
        ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/DRAVON/") + name, bytes));
        for (const QString &folder : {QStringLiteral("/ORVUPDATE/DRAVON"),
                                     QStringLiteral("ORVUPDATE/DRAVON/")}) {
            const Received got = fetch(client, folder, name);
            EXPECT_EQ(got.download.outcome, FtpClient::Outcome::Done) << client.error().toStdString();
            EXPECT_EQ(got.bytes, bytes);
            EXPECT_EQ(got.download.received, length);
            EXPECT_EQ(got.download.serverSize, length);
            qint64 previous = 0;
            for (qint64 count : got.blocks) {
                // Each step may add at most 1024 bytes and must add at least one, so no empty
                // block is reported.
                EXPECT_LE(count - previous, 1024);
                EXPECT_GT(count, previous);
                previous = count;
            }
        }
    }
}

TEST(FtpClient, ALoginThatIsRefusedOrAnUnreachableServerFailsTheConnection)
{
    FtpTestServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    struct Case {
        const char *name;
        std::function<void(FtpAccount &)> change;
    };
    // Each case breaks one field of an account that otherwise logs in. Port 70000 is above the
    // 65535 a TCP port can hold.
    const Case cases[] = {
        {"wrong password", [](FtpAccount &a) { a.password = QStringLiteral("wrong"); }},
        {"unknown account", [](FtpAccount &a) { a.user = QStringLiteral("nobody"); }},
        // The test server has no TLS, so an account that requires it is not let in.
        {"TLS required", [](FtpAccount &a) { a.allowPlain = false; }},
        {"host with a path", [](FtpAccount &a) { a.host = QStringLiteral("127.0.0.1/x"); }},
        {"host with an account", [](FtpAccount &a) { a.host = QStringLiteral("u@127.0.0.1"); }},
        {"no host", [](FtpAccount &a) { a.host.clear(); }},
        {"port out of range", [](FtpAccount &a) { a.port = 70000; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FtpAccount account = server.account();
        c.change(account);
        FtpClient client;
        EXPECT_FALSE(client.connect(account));
        EXPECT_FALSE(client.isOpen());
        EXPECT_FALSE(client.error().isEmpty());
        // The error text must never echo the server's password.
        EXPECT_FALSE(client.error().contains(QString::fromLatin1(FtpTestServer::Password)));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // On a client that never connected, download fails outright.
        EXPECT_EQ(client.download(QStringLiteral("/"), QStringLiteral("x"), sink, {}).outcome,
                  FtpClient::Outcome::Failed);
    }
}

TEST(FtpClient, AMissingFileOrFolderFailsAndTheConnectionServesTheNextDownload)
{
    FtpTestServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/LastVersion.txt"), "[DRAVON]\r\n"));
    FtpClient client;
    ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
    EXPECT_EQ(fetch(client, QStringLiteral("/ORVUPDATE"), QStringLiteral("None.txt")).download.outcome,
              FtpClient::Outcome::Failed);
    EXPECT_EQ(fetch(client, QStringLiteral("/NOWHERE"), QStringLiteral("LastVersion.txt")).download.outcome,
              FtpClient::Outcome::Failed);
    // A name cannot climb out of its folder: "/" and ".." stay part of the one name.
    EXPECT_EQ(fetch(client, QStringLiteral("/ORVUPDATE/DRAVON"), QStringLiteral("../LastVersion.txt"))
                  .download.outcome,
              FtpClient::Outcome::Failed);
    // After three failed downloads the same connection still serves this one.
    const Received got = fetch(client, QStringLiteral("/ORVUPDATE"), QStringLiteral("LastVersion.txt"));
    EXPECT_EQ(got.download.outcome, FtpClient::Outcome::Done) << client.error().toStdString();
    EXPECT_EQ(got.bytes, QByteArray("[DRAVON]\r\n"));
}

TEST(FtpClient, ATransferThatEndsShortOfTheServersSizeFails)
{
    const QByteArray bytes = randomBytes(5000);
    for (const auto cut : {FtpTestServer::Cut::Stop, FtpTestServer::Cut::Drop}) {
        SCOPED_TRACE(cut == FtpTestServer::Cut::Stop ? "ended early" : "connection cut");
        // Cut::Stop ends the data early and Cut::Drop cuts the connection, both after 2000 of the
        // 5000 bytes. Either way the download fails, yet received still reports the 2000 bytes
        // that arrived.
        FtpTestServer server(cut, 2000);
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        ASSERT_TRUE(server.put(QStringLiteral("a.bin"), bytes));
        FtpClient client;
        ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
        const Received got = fetch(client, QStringLiteral("/"), QStringLiteral("a.bin"));
        EXPECT_EQ(got.download.outcome, FtpClient::Outcome::Failed);
        EXPECT_EQ(got.download.received, 2000);
        EXPECT_FALSE(client.error().isEmpty());
    }
}

TEST(FtpClient, TheBlockHandlerStopsADownloadAndASecondDownloadMeanwhileIsRefused)
{
    FtpTestServer server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    ASSERT_TRUE(server.put(QStringLiteral("a.bin"), randomBytes(10000)));
    FtpClient client;
    ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
    FtpClient::Outcome inner = FtpClient::Outcome::Done;
    // On the first block, with count at most 1024, a second download on the same client must fail
    // while this one runs. The handler returns false once 3000 bytes have passed, for example at
    // 3072 with full blocks, so the outcome is Stopped short of 10000.
    const Received got = fetch(client, QStringLiteral("/"), QStringLiteral("a.bin"), [&](qint64 count) {
        if (count <= 1024) {
            QBuffer other;
            other.open(QIODevice::WriteOnly);
            inner = client.download(QStringLiteral("/"), QStringLiteral("a.bin"), other, {}).outcome;
        }
        return count < 3000;
    });
    EXPECT_EQ(inner, FtpClient::Outcome::Failed);
    EXPECT_EQ(got.download.outcome, FtpClient::Outcome::Stopped);
    EXPECT_LT(got.download.received, 10000);
    // A close asked for while the download runs waits for it, then closes.
    ASSERT_TRUE(client.isOpen());
    // close() from inside the handler lets the download return Stopped, and then the client is
    // closed. Calling close() again on the closed client is allowed.
    const Received closing = fetch(client, QStringLiteral("/"), QStringLiteral("a.bin"), [&](qint64) {
        client.close();
        return true;
    });
    EXPECT_EQ(closing.download.outcome, FtpClient::Outcome::Stopped);
    EXPECT_FALSE(client.isOpen());
    client.close();
}

// A server that accepts the connection and then leaves one step unanswered. While the client
// waits, the event loop runs (a timer ticks); stop() from such an event ends the wait at once,
// and so does the answer time when nobody stops it, told as the server's silence.
TEST(FtpClient, AWaitForASilentServerRunsTheEventLoopAndEndsByStopOrByTheAnswerTime)
{
    // The step the server leaves unanswered, whether that is while the client connects, and
    // whether the answer time is tried there too (once for each of its limits: the connection,
    // an answer, the data).
    const std::tuple<const char *, bool, bool> cases[] = {
        {"GREETING", true, true},    {"PASS", true, false},       {"CWD DRAVON", false, false},
        {"SIZE a.bin", false, true}, {"RETR a.bin", false, false}, {"DATA", false, true},
    };
    // 50000 bytes give the DATA case room to hold back, leaving at most HeldAfter bytes received.
    const QByteArray bytes = randomBytes(50000);
    for (const auto &[step, duringConnect, timed] : cases) {
        for (const bool byStop : {true, false}) {
            // Steps not marked as timed are tried only with stop().
            if (!byStop && !timed)
                continue;
            SCOPED_TRACE(std::string(step) + (byStop ? ", stopped" : ", answer time"));
            FtpTestServer server(step);
            ASSERT_TRUE(server.started()) << server.error().toStdString();
            ASSERT_TRUE(server.put(QStringLiteral("ORVUPDATE/DRAVON/a.bin"), bytes));
            FtpClient client;
            // Stopping needs no answer time; the generous one of the default only shows that
            // the stop, not the time, ended the wait.
            client.setAnswerTime(byStop ? FtpClient::DefaultAnswerTime : std::chrono::seconds(1));
            int ticksWhileSilent = 0;
            QTimer ticker;
            ticker.setInterval(5);
            // Ticks count only while the server is silent, so any tick proves the event loop ran
            // during the wait. The third such tick calls stop() in the stop cases.
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                if (!server.silentNow())
                    return;
                if (++ticksWhileSilent == 3 && byStop)
                    client.stop();
            });
            ticker.start();
            bool ended = false;
            QByteArray received;
            if (duringConnect) {
                ended = !client.connect(server.account());
                EXPECT_FALSE(client.isOpen());
            } else {
                ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
                QBuffer sink(&received);
                sink.open(QIODevice::WriteOnly);
                const FtpClient::Download got =
                    client.download(QStringLiteral("/ORVUPDATE/DRAVON"), QStringLiteral("a.bin"),
                                    sink, {});
                // A stop must end the download as Stopped, and the answer time must end it as
                // Failed.
                ended = got.outcome == (byStop ? FtpClient::Outcome::Stopped
                                               : FtpClient::Outcome::Failed);
                EXPECT_LE(got.received, FtpTestServer::HeldAfter);
            }
            ticker.stop();
            EXPECT_TRUE(ended) << client.error().toStdString();
            EXPECT_GE(ticksWhileSilent, byStop ? 3 : 1);
            // The two flags are exclusive: stopped() only after stop(), timedOut() only after the
            // answer time ran out.
            EXPECT_EQ(client.stopped(), byStop);
            EXPECT_EQ(client.timedOut(), !byStop);
            if (!byStop) {
                EXPECT_EQ(client.error(), QStringLiteral("The server did not answer for 1 s."));
            }
        }
    }
}

// A close asked for from an event while the client waits for a silent server ends the wait at
// once and leaves the client closed.
TEST(FtpClient, ACloseWhileASilentServerIsAwaitedEndsTheWaitAndCloses)
{
    // This server leaves RETR a.bin unanswered and cuts nothing.
    FtpTestServer server(FtpTestServer::Cut::None, 0, QStringLiteral("RETR a.bin"));
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    ASSERT_TRUE(server.put(QStringLiteral("a.bin"), randomBytes(100)));
    FtpClient client;
    ASSERT_TRUE(client.connect(server.account())) << client.error().toStdString();
    QTimer ticker;
    ticker.setInterval(5);
    // close() is called from the timer only once the server has gone silent, so it lands inside
    // the wait for the answer to RETR.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (server.silentNow())
            client.close();
    });
    ticker.start();
    const Received got = fetch(client, QStringLiteral("/"), QStringLiteral("a.bin"));
    ticker.stop();
    EXPECT_EQ(got.download.outcome, FtpClient::Outcome::Stopped);
    EXPECT_FALSE(client.isOpen());
}

} // namespace FtpClientTest
