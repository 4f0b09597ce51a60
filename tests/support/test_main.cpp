// The run of every test executable: an offscreen application and a fresh environment per test.
// The executable's main (core_test_main.cpp or widget_test_main.cpp) chooses the application.
#include "instrument/instrument_device.h"
#include "platform/sql/lock_wait.h"
#include "platform/system/word_processor.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shell/ftp_session.h"
#include "support/folder_snapshot.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> root;
QString programDir;
QString settingsDir;
// The program folder the build makes, as it stood when the running test began. A test works in
// its own program folder: a file it leaves or rewrites in the build's (a Tavrel.ini written at a
// first start, say) travels with every copy of that folder, and the copy then skips its own
// first start.
FolderSnapshot builtFolderBefore;
std::vector<std::function<void()>> &hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// Every process-wide hook and registry back to its start-up state: the globals with the hooks
// they hold, the messages database, the word processor's opener, the instrument device, the
// update session, the waits for locked databases, and what the executable's main and the tests
// added.
void resetProcessState()
{
    resetGlobals();
    ModShare::ResetTranslation();
    WordProcessor::setOpener({});
    InstrumentDevice::install(nullptr);
    modFTP::ResetState();
    LockWait::Reset();
    for (auto &hook : hooks())
        hook();
}

// The folders of the program, its settings, the session's runtime files and the user's data, all
// under `base`, made and named in the environment.
void useFoldersUnder(const QString &base)
{
    programDir = base + QStringLiteral("/program");
    settingsDir = base + QStringLiteral("/config");
    const QString runtime = base + QStringLiteral("/runtime");
    QDir().mkpath(programDir);
    QDir().mkpath(settingsDir);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TAVREL_HOME", programDir.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", settingsDir.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Files the program keeps for the user go here, never into the real home.
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
}

// The folders of the whole run, in use between two tests: what a test suite's set-up starts there
// (an outside program, say) never writes into the folders of a test that ended, recreating them
// after their removal.
std::unique_ptr<QTemporaryDir> runRoot;

class FreshEnvironment : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &info) override
    {
        root = std::make_unique<QTemporaryDir>();
        useFoldersUnder(root->path());
        resetProcessState();
        builtFolderBefore = FolderSnapshot::take(QStringLiteral(TAVREL_BIN_DIR));
        (void)info;
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        resetProcessState();
        root.reset();
        useFoldersUnder(runRoot->path());
        const QStringList changes =
            FolderSnapshot::take(QStringLiteral(TAVREL_BIN_DIR)).changesSince(builtFolderBefore);
        if (!changes.isEmpty())
            ADD_FAILURE() << "The test changed the build's program folder " << TAVREL_BIN_DIR
                          << ": " << changes.join(QStringLiteral(", ")).toStdString();
    }
};

} // namespace

namespace TestEnvironment {
QString programFolder() { return programDir; }
QString settingsFolder() { return settingsDir; }
void addResetHook(std::function<void()> hook) { hooks().push_back(std::move(hook)); }
} // namespace TestEnvironment

// GCC says that AddressSanitizer is on by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVREL_ADDRESS_SANITIZER
#endif
#endif

#if defined(TAVREL_ADDRESS_SANITIZER)
// The sanitized build (TAVREL_SANITIZE) stops a test at the first fault with the stack that
// made it. Leaks that Qt and the system libraries keep until the process ends are named in the
// suppression file; ours are not.
extern "C" const char *__asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char *__lsan_default_options()
{
    return "suppressions=" TAVREL_SOURCE_DIR "/tests/support/leak_suppressions.txt";
}
#endif

int TestEnvironment::runAllTests(int argc, char **argv, const ApplicationFactory &makeApplication)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder before the application starts.
    runRoot = std::make_unique<QTemporaryDir>();
    useFoldersUnder(runRoot->path());
    testing::InitGoogleTest(&argc, argv);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEnvironment);
    const int result = RUN_ALL_TESTS();
    runRoot.reset();
    return result;
}
