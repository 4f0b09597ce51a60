// The program's run from start-up to its end, as the program's main runs it: what is left open
// when the run returns, and how a window that ends the program ends it.
#include "database/connection/connection_texts.h"
#include "instrument/instrument_device.h"
#include "instrument/link/monotonic_clock.h"
#include "platform/sql/connection.h"
#include "platform/usb/ftdi_usb_serial.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/program.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "main_window_clicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace ProgramRunTest {

// A program folder as an installation leaves it after its first start: the messages database,
// Tavrel.ini with the language chosen, the demo database; the tip of the day is switched off.
void layProgramFolder()
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/MessageTL.mdb"),
                            ProgramFolder::file(QStringLiteral("MessageTL.mdb"))));
    const QString demo = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
    QDir().mkpath(QFileInfo(demo).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/Data/TDemo.lv3"), demo));
    ASSERT_TRUE(modGeneral::WriteDefaultIni(modGeneral::ProgramIniFilePath(), 1));
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Options"),
                          QStringLiteral("Show Tips at Startup"), QStringLiteral("0"));
}

// Runs `step` once, from the event loop, when the main window is up and no modal window is;
// never once the returned timer is gone.
std::unique_ptr<QTimer> whenStarted(std::function<void()> step)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(20);
    QTimer *timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        if (!MainForm || !MainForm->isVisible() || QApplication::activeModalWidget())
            return;
        timer->stop();
        step();
    });
    timer->start();
    return poll;
}

// The active database as the program opens it, telling on the error stream when it closes: a
// process that ends leaves only its exit code and its output behind.
class ReportedClose final : public Connection {
public:
    explicit ReportedClose(std::unique_ptr<Connection> inner) : inner(std::move(inner)) {}
    ~ReportedClose() override { ReportedClose::close(); }

    ServerKind kind() const override { return inner->kind(); }
    QString connectionText() const override { return inner->connectionText(); }
    bool isOpen() const override { return inner->isOpen(); }
    void close() override
    {
        if (!inner->isOpen())
            return;
        inner->close();
        std::fprintf(stderr, "the active database closed\n");
        std::fflush(stderr);
    }
    bool execStatement(const QString &sql, const QVariantList &params) override
    {
        return inner->exec(sql, params);
    }
    bool execDirectStatement(const QString &sql) override { return inner->execDirect(sql); }
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override
    {
        return inner->query(sql, params);
    }
    PreparedStatement &prepared(const QString &sql) override { return inner->prepared(sql); }
    QVariant lastInsertId() override { return inner->lastInsertId(); }
    QString lastError() const override { return inner->lastError(); }

protected:
    bool beginTransactionImpl() override { return beginTransactionOn(*inner); }
    bool commitImpl() override { return commitOn(*inner); }
    bool rollbackImpl() override { return rollbackOn(*inner); }

private:
    std::unique_ptr<Connection> inner;
};

// Starts the program with the converter's library missing, opens the transfer window from the
// Transfer menu and confirms the message it shows. The program is expected to end there.
void transferWithoutTheConverterLibrary()
{
    ScopedPrompter prompts;
    layProgramFolder();
    ModShareConnection::SetConnectionOpener(
        [](ServerKind, const QString &text, QString *error) -> std::unique_ptr<Connection> {
            auto opened = SqlConnection::openSqlite(
                ModShareConnection::ConnectionTextValue(text, QStringLiteral("DBQ")), error, false);
            if (!opened)
                return nullptr;
            return std::make_unique<ReportedClose>(std::move(opened));
        });
    InstrumentDevice::install(std::make_unique<InstrumentDevice::Owner>(
        std::make_unique<FtdiUsbSerial>("/nonexistent/libftdi1.so.2"),
        std::make_unique<SteadyClock>()));
    prompts.expectMessage(QStringLiteral("Missing file DRAVON.DLL!\r\nPlease install first DRAVON "
                                         "drivers.\r\nRoute transfering aborted."),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    const auto transfer = whenStarted(
        [] { MainWindowClicks::clickMenuCommand(*MainForm, "butTransfer", "butRouteDR"); });
    const int code = modGeneral::RunProgram();
    std::fprintf(stderr, "the run returned %d\n", code);
}

} // namespace ProgramRunTest

TEST(ProgramRun, WhenTheEventLoopEndsEveryConnectionIsClosedAndDroppedBeforeTheRunReturns)
{
    ScopedPrompter prompts;
    ASSERT_NO_FATAL_FAILURE(ProgramRunTest::layProgramFolder());
    bool connected = false;
    QStringList openAtTheEnd;
    const auto end = ProgramRunTest::whenStarted([&] {
        connected = openMainConnection() != nullptr && globals().SettingsDatabase;
        openAtTheEnd = QSqlDatabase::connectionNames();
        // The event loop ends from elsewhere than the program's end (the session ends).
        QCoreApplication::exit(3);
    });

    const int code = modGeneral::RunProgram();

    EXPECT_EQ(code, 3);
    EXPECT_TRUE(connected) << "the program never got its databases open";
    EXPECT_FALSE(openAtTheEnd.isEmpty());
    // All of it is gone while the application object still lives.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(MainForm.isNull());
    EXPECT_EQ(globals().MainConnection, nullptr);
    EXPECT_EQ(globals().SettingsDatabase, nullptr);
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList());
}

TEST(ProgramRunDeathTest, WithoutTheConverterLibraryTheTransferWindowEndsTheProgramThroughItsShutdown)
{
    // The program runs in a process of its own, started afresh, as the program's main runs it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // What that process leaves in its temporary folder goes with this one.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", scratch.path().toLocal8Bit());

    // Exit code 1, after the shutdown closed the active database; a crash is no exit code.
    EXPECT_EXIT(ProgramRunTest::transferWithoutTheConverterLibrary(), testing::ExitedWithCode(1),
                "the active database closed");

    if (temporary.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary);
}
