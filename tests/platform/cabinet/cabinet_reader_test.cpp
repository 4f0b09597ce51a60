// The cabinet reader on cabinets made by gcab: listing, extraction, refused names and damaged
// cabinets.
#include "platform/cabinet/cabinet_reader.h"

#include "support/cabinet_files.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Cabinet::CabinetReader;

namespace {

// While set, the next open of the file at `swapAt` first puts a named pipe in its place: as a
// process racing the reader would, after any check made by the file's name and before the open.
std::mutex swapMutex;
// The encoded path whose next open gets a pipe swapped in; empty when no swap is pending. It is
// guarded by swapMutex because opens can come from any thread, the watchdog's included.
QByteArray swapAt;

void swapInAPipe(const char *path)
{
    const std::lock_guard lock(swapMutex);
    // Only an exact byte match with the pending path is swapped, so every other file the process
    // opens passes through unchanged.
    if (swapAt.isEmpty() || !path || std::strcmp(path, swapAt.constData()) != 0)
        return;
    const QByteArray pipe = swapAt + ".pipe";
    // The pipe is made under a side name and renamed over the cabinet, so the path never stands
    // empty between the removal and the new pipe.
    if (::mkfifo(pipe.constData(), 0600) != 0 || ::rename(pipe.constData(), swapAt.constData()) != 0)
        ADD_FAILURE() << "the pipe cannot be swapped in";
    // Clearing the path makes this a one-time swap, and it lets the test see afterwards that the
    // open did reach this path.
    swapAt.clear();
}

// Forwards to the next definition of the symbol, normally the C library's. The mode argument
// exists only with O_CREAT or O_TMPFILE, so it is read only then. O_TMPFILE contains the directory
// flag's bits, which is why its whole value is compared.
int openSwapped(const char *symbol, const char *path, int flags, va_list rest)
{
    using Open = int (*)(const char *, int, ...);
    const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, symbol));
    const bool givesMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = givesMode ? mode_t(va_arg(rest, int)) : 0;
    // The swap happens between any check the caller made by name and the real open, just as a
    // racing process's would.
    swapInAPipe(path);
    return real(path, flags, mode);
}

} // namespace

// Defined in the test program, this open and open64 below take the place of the C library's for
// every open in the process, Qt's and the reader's included. Both go through openSwapped.
extern "C" int open(const char *path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int file = openSwapped("open", path, flags, rest);
    va_end(rest);
    return file;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int file = openSwapped("open64", path, flags, rest);
    va_end(rest);
    return file;
}

namespace {

// Each test gets its own temporary folder holding the cabinet, pack.cab, and the extraction
// target, out.
class CabinetReaderTest : public testing::Test {
protected:
    QString cabPath() const { return dir.path() + QStringLiteral("/pack.cab"); }
    QString target() const { return dir.path() + QStringLiteral("/out"); }

    // Every file below the temporary folder but the cabinet, as relative paths.
    QStringList filesWritten() const
    {
        QStringList list;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path != cabPath())
                list << QDir(dir.path()).relativeFilePath(path);
        }
        list.sort();
        return list;
    }

    QTemporaryDir dir;
};

// Run once stored and once compressed. Names given to gcab with "/" come back with "\": the folder
// part keeps its trailing backslash, and a top-level file has an empty folder. fileCount agrees
// with the listing.
TEST_F(CabinetReaderTest, ListsEveryFileInTheCabinetsOrder)
{
    for (const bool zip : {false, true}) {
        ASSERT_TRUE(CabinetFiles::make(cabPath(),
                                       {{QStringLiteral("tavrel"), QByteArray(1500, 'x')},
                                        {QStringLiteral("bin/x.dll"), QByteArray(1024, 'y')},
                                        {QStringLiteral("MessageTL.mdb"), QByteArray("m")}},
                                       zip));
        Cabinet::Error error;
        const auto entries = CabinetReader(cabPath()).entries(&error);
        ASSERT_TRUE(entries) << error.description.toStdString();
        ASSERT_EQ(entries->size(), 3);
        EXPECT_EQ((*entries)[0].fullName, QStringLiteral("tavrel"));
        EXPECT_EQ((*entries)[0].folder, QString());
        EXPECT_EQ((*entries)[0].size, 1500);
        EXPECT_EQ((*entries)[1].fullName, QStringLiteral("bin\\x.dll"));
        EXPECT_EQ((*entries)[1].name, QStringLiteral("x.dll"));
        EXPECT_EQ((*entries)[1].folder, QStringLiteral("bin\\"));
        EXPECT_EQ((*entries)[1].size, 1024);
        EXPECT_TRUE((*entries)[1].dateTime.isValid());
        EXPECT_EQ((*entries)[2].name, QStringLiteral("MessageTL.mdb"));
        EXPECT_EQ(CabinetReader(cabPath()).fileCount(&error), 3);
    }
}

// The name is matched regardless of case. The written path uses "/" and the case stored in the
// cabinet, and the other file is not extracted.
TEST_F(CabinetReaderTest, ExtractsOneFileUnderItsFullNameIgnoringCase)
{
    ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("a.txt"), QByteArray("first")},
                                               {QStringLiteral("bin/x.dll"), QByteArray("second")}},
                                   true));
    CabinetReader reader(cabPath());
    Cabinet::Error error;
    QString written;
    ASSERT_TRUE(reader.extract(QStringLiteral("BIN\\X.DLL"), target(), &written, &error))
        << error.description.toStdString();
    EXPECT_EQ(written, target() + QStringLiteral("/bin/x.dll"));
    EXPECT_EQ(FileBytes::read(written), QByteArray("second"));
    EXPECT_EQ(filesWritten(), QStringList{QStringLiteral("out/bin/x.dll")});
}

// A reader made without a cabinet name refuses both listing and extraction with the same error
// number. The error is reset between the calls so the second check sees only what extract
// reported.
TEST_F(CabinetReaderTest, EveryOperationWithoutACabinetNameFails)
{
    CabinetReader reader;
    Cabinet::Error error;
    EXPECT_FALSE(reader.entries(&error));
    EXPECT_EQ(error.number, Cabinet::MissingCabNameError);
    EXPECT_EQ(error.source, QStringLiteral("CabFile"));
    EXPECT_EQ(error.description, QStringLiteral("You must set the CabName property before taking "
                                                "any action on the CabFile object."));
    QString written;
    error = {};
    EXPECT_FALSE(reader.extract(QStringLiteral("a"), target(), &written, &error));
    EXPECT_EQ(error.number, Cabinet::MissingCabNameError);
}

// Names that would put a file outside the target folder are refused, whatever the cabinet says;
// nothing is written.
TEST_F(CabinetReaderTest, RefusesNamesThatLeaveTheTargetFolder)
{
    struct Case {
        // Each name given to gcab has as many bytes as its patched replacement, so the patch
        // overwrites the stored name byte for byte. For example, "ab\evil.txt" and "..\evil.txt"
        // are both 11 bytes.
        const char *file;      // the name gcab is given ("/" between folders)
        const char *patched;   // the name put in the place of the one gcab stored
    };
    const Case cases[] = {
        {"ab/evil.txt", "..\\evil.txt"},
        {"sub/ab/evil.txt", "sub\\..\\evil.txt"},
        {"xevil.txt", "\\evil.txt"},
        {"xevil.txt", "/evil.txt"},
        {"xxevil.txt", "C:evil.txt"},
        {"abcevil.txt", "../evil.txt"},
        {"sub/aax.txt", "sub\\.\\x.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.patched);
        QFile::remove(cabPath());
        const QString file = QString::fromLatin1(c.file);
        ASSERT_TRUE(CabinetFiles::make(cabPath(), {{file, QByteArray("bad")}}));
        QByteArray stored = file.toLatin1();
        // The cabinet stores folder separators as "\", so the patch must search for that form.
        stored.replace('/', '\\');
        ASSERT_TRUE(CabinetFiles::patch(cabPath(), stored, QByteArray(c.patched)));
        Cabinet::Error error;
        QString written;
        EXPECT_FALSE(CabinetReader(cabPath()).extract(QString::fromLatin1(c.patched), target(),
                                                      &written, &error));
        EXPECT_EQ(error.number, 123);
        EXPECT_TRUE(error.description.startsWith(
            QStringLiteral("The filename, directory name, or volume label syntax is incorrect.")));
        EXPECT_EQ(filesWritten(), QStringList());
    }
}

// target/bin is a link to another folder, so following it would write x.dll outside the target.
// The extraction must fail and the other folder must stay empty.
TEST_F(CabinetReaderTest, RefusesToWriteThroughALinkInTheTargetFolder)
{
    ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("bin/x.dll"), "bad"}}));
    QTemporaryDir elsewhere;
    QDir().mkpath(target());
    ASSERT_TRUE(QFile::link(elsewhere.path(), target() + QStringLiteral("/bin")));
    Cabinet::Error error;
    QString written;
    EXPECT_FALSE(CabinetReader(cabPath()).extract(QStringLiteral("bin\\x.dll"), target(), &written,
                                                  &error));
    EXPECT_EQ(error.number, 123);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// Damaged or missing cabinets give a clear error and leave no partial file.
TEST_F(CabinetReaderTest, DamagedCabinetsGiveAnErrorAndNoFile)
{
    // 80000 bytes need more than one data block, so cutting 5000 bytes from the end damages the
    // data and leaves the headers whole.
    const QByteArray content = QByteArray(40000, 'a') + QByteArray(40000, 'b');
    struct Case {
        const char *name;
        bool zip;
        std::function<void(const QString &)> damage;
        qint64 number;
    };
    const std::vector<Case> cases = {
        {"missing", false, [](const QString &path) { QFile::remove(path); }, 2},
        {"not a cabinet", false,
         [](const QString &path) { FileBytes::write(path, QByteArray(200, 'z')); }, 13},
        {"truncated headers", false,
         [](const QString &path) { FileBytes::write(path, FileBytes::read(path).left(20)); }, 30},
        {"truncated data", false,
         [](const QString &path) { FileBytes::write(path, FileBytes::read(path).chopped(5000)); },
         30},
        {"truncated compressed data", true,
         [](const QString &path) { FileBytes::write(path, FileBytes::read(path).chopped(100)); },
         30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cabPath());
        QDir(target()).removeRecursively();
        ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("big.bin"), content}}, c.zip));
        c.damage(cabPath());
        Cabinet::Error error;
        QString written;
        // Extraction is tried only if the listing worked, so the error checked belongs to
        // whichever step first refused the cabinet.
        const bool listed = CabinetReader(cabPath()).entries(&error).has_value();
        const bool extracted = listed
            && CabinetReader(cabPath()).extract(QStringLiteral("big.bin"), target(), &written,
                                                &error);
        EXPECT_FALSE(extracted);
        EXPECT_EQ(error.source, QStringLiteral("CabFile"));
        EXPECT_EQ(error.number, c.number) << error.description.toStdString();
        // The description must be exactly errorText's text for the number, with nothing added.
        EXPECT_EQ(error.description, Cabinet::errorText(c.number));
        EXPECT_FALSE(QFile::exists(target() + QStringLiteral("/big.bin")));
        // Only files under out/ are checked, because some damage cases rewrite the cabinet itself.
        EXPECT_EQ(filesWritten().filter(QStringLiteral("out/")), QStringList());
    }
}

TEST_F(CabinetReaderTest, AFileMissingFromTheCabinetIsAnError)
{
    ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("a.txt"), "a"}}));
    Cabinet::Error error;
    QString written;
    EXPECT_FALSE(CabinetReader(cabPath()).extract(QStringLiteral("b.txt"), target(), &written,
                                                  &error));
    EXPECT_EQ(error.number, 2);
}

// A cabinet that names a file twice (letter case ignored) cannot say which bytes are that file's:
// it is listed as it stands, and neither entry is extracted by that name, into a folder or into
// an open file.
TEST_F(CabinetReaderTest, ANameHeldTwiceIsListedButNotExtracted)
{
    for (const QByteArray &twice : {QByteArray("a.txt"), QByteArray("A.TXT")}) {
        SCOPED_TRACE(twice.constData());
        ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("a.txt"), QByteArray("first")},
                                                   {QStringLiteral("b.txt"), QByteArray("second")}},
                                       true));
        // Both names have five bytes, so "b.txt" can become a second a.txt, either as stored or in
        // another case.
        ASSERT_TRUE(CabinetFiles::patch(cabPath(), "b.txt", twice));
        const CabinetReader reader(cabPath());
        Cabinet::Error error;
        const auto entries = reader.entries(&error);
        ASSERT_TRUE(entries) << error.description.toStdString();
        ASSERT_EQ(entries->size(), 2);
        // The second entry still lists the size of "second", which shows the listing keeps the
        // entry as the cabinet has it.
        EXPECT_EQ((*entries)[1].size, 6);
        for (const Cabinet::Entry &entry : *entries) {
            error = {};
            QString written;
            EXPECT_FALSE(reader.extract(entry.fullName, target(), &written, &error));
            EXPECT_EQ(error.number, 13);
            EXPECT_TRUE(error.description.contains(QLatin1String(twice)))
                << error.description.toStdString();
            // O_TMPFILE makes a file with no name in the folder: filesWritten cannot see it, and a
            // reader could reach it only through this descriptor.
            const int file = ::open(QFile::encodeName(dir.path()).constData(),
                                    O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            ASSERT_GE(file, 0);
            error = {};
            EXPECT_FALSE(reader.extractTo(entry.fullName, file, &error));
            EXPECT_EQ(error.number, 13);
            // The file's end at offset 0 shows the refused extraction wrote nothing into the
            // caller's file.
            EXPECT_EQ(::lseek(file, 0, SEEK_END), 0);
            EXPECT_EQ(::close(file), 0);
        }
        EXPECT_EQ(filesWritten(), QStringList());
    }
}

// The reader writes a file into the caller's open file, which has no name at all here: it opens
// no file by name but the cabinet, and leaves the caller's file open.
TEST_F(CabinetReaderTest, WritesAFileIntoTheCallersOpenFile)
{
    ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("a.txt"), QByteArray("first")},
                                               {QStringLiteral("b.txt"), QByteArray("second")}},
                                   true));
    const int file = ::open(QFile::encodeName(dir.path()).constData(),
                            O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    Cabinet::Error error;
    ASSERT_TRUE(CabinetReader(cabPath()).extractTo(QStringLiteral("B.TXT"), file, &error))
        << error.description.toStdString();
    // The buffer is zeroed so the bytes read stop at a NUL, and QByteArray(bytes) takes exactly
    // what was written.
    char bytes[16] = {};
    // pread reads from offset 0 whatever position the reader left the descriptor at; 6 is the
    // length of "second".
    EXPECT_EQ(::pread(file, bytes, sizeof bytes, 0), 6);
    EXPECT_EQ(QByteArray(bytes), QByteArray("second"));
    EXPECT_EQ(filesWritten(), QStringList());
    EXPECT_FALSE(CabinetReader(cabPath()).extractTo(QStringLiteral("c.txt"), file, &error));
    EXPECT_EQ(error.number, 2);
    // A successful close after the failed second call shows the reader left the caller's
    // descriptor open.
    EXPECT_EQ(::close(file), 0);
}

// A pipe swapped in for the cabinet as the reader opens it (after any check by the cabinet's
// name, the reader's or its caller's) is not a cabinet: each operation refuses it at once
// instead of waiting for a writer that never comes.
TEST_F(CabinetReaderTest, APipeSwappedInForTheCabinetIsRefusedWithoutWaiting)
{
    const CabinetReader reader(cabPath());
    QString written;
    const struct {
        const char *name;
        std::function<bool(Cabinet::Error *)> call;
    } operations[] = {
        {"listing", [&](Cabinet::Error *error) { return reader.entries(error).has_value(); }},
        {"extracting",
         [&](Cabinet::Error *error) {
             return reader.extract(QStringLiteral("a.txt"), target(), &written, error);
         }},
        {"extracting into an open file",
         [&](Cabinet::Error *error) {
             // Any open descriptor serves as the target here, since the test expects the pipe to
             // be refused before anything is written.
             return reader.extractTo(QStringLiteral("a.txt"), STDERR_FILENO, error);
         }},
    };
    for (const auto &operation : operations) {
        SCOPED_TRACE(operation.name);
        QFile::remove(cabPath());
        ASSERT_TRUE(CabinetFiles::make(cabPath(), {{QStringLiteral("a.txt"), QByteArray("a")}},
                                       true));
        {
            const std::lock_guard lock(swapMutex);
            // Set under the lock because the interposed open may read it from another thread.
            swapAt = QFile::encodeName(cabPath());
        }
        // Should the call wait on the pipe after all, a writer that closes at once lets it go
        // on, so that the test fails instead of hanging.
        std::atomic<bool> returned = false;
        int releases = 0;
        std::thread watchdog([&] {
            // The loop wakes every 100 ms. On every 300th wake, about every 30 seconds, it opens
            // and closes the path once. Opening a pipe read-write without blocking returns at
            // once, and its close lets a reader stuck on the pipe go on.
            for (int tenths = 0; !returned; ++tenths) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (tenths % 300 == 299) {
                    ++releases;
                    const int end = ::open(QFile::encodeName(cabPath()).constData(),
                                           O_RDWR | O_NONBLOCK | O_CLOEXEC);
                    if (end >= 0)
                        ::close(end);
                }
            }
        });
        Cabinet::Error error;
        const bool done = operation.call(&error);
        returned = true;
        watchdog.join();
        {
            const std::lock_guard lock(swapMutex);
            // An empty path shows the interposed open saw the cabinet's exact path, so the pipe
            // really stood in its place when the reader opened it.
            EXPECT_TRUE(swapAt.isEmpty()) << "no pipe was swapped in: the cabinet was opened otherwise";
            swapAt.clear();
        }
        // No release means the operation returned within the first 30 seconds without the
        // watchdog's help.
        EXPECT_EQ(releases, 0);
        EXPECT_FALSE(done);
        EXPECT_EQ(error.number, 4);
        EXPECT_EQ(filesWritten(), QStringList());
    }
}

TEST(CabinetErrorText, KnownAndUnknownCodes)
{
    // Known codes get their fixed text, and codes without one get "Unknown error.".
    EXPECT_EQ(Cabinet::errorText(2), QStringLiteral("The system cannot find the file specified."));
    EXPECT_EQ(Cabinet::errorText(1234), QStringLiteral("Unknown error."));
}

} // namespace
