/*
 * Holds a file or SQLite database busy from a separate python3 process, so tests can see how the
 * program meets a lock held elsewhere. Each mode hands a script to start, which waits until the
 * process prints holding. The script then blocks reading its standard input, so release closes
 * that channel to let it end. The destructor releases the process, or kills it when it does not
 * end.
 */
#include "support/file_lock_holder.h"

FileLockHolder::~FileLockHolder()
{
    // A process that does not end once its input is closed is killed; waiting afterwards lets it
    // finish before the holder is destroyed.
    if (holder.state() != QProcess::NotRunning && !release())
        holder.kill();
    holder.waitForFinished(10000);
}

QString FileLockHolder::start(const QString &script, const QString &file)
{
    // The file goes to the script as sys.argv[1] rather than being written into the script's text.
    holder.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, sqlite3, sys\n") + script
                      + QStringLiteral("print('holding', flush=True)\n"
                                       "sys.stdin.read()\n"),
                  file});
    // Waits for the first output. An empty answer means the hold is in place; any other text says
    // why it is not.
    if (!holder.waitForReadyRead(10000))
        return QStringLiteral("not held: ") + QString::fromLocal8Bit(holder.readAllStandardError());
    const QByteArray said = holder.readAllStandardOutput().trimmed();
    if (said != "holding")
        return QStringLiteral("the holder said: ") + QString::fromLocal8Bit(said);
    return {};
}

QString FileLockHolder::lock(const QString &file)
{
    // lockf with LOCK_SH takes a shared lock on a byte range starting at offset 1, held until the
    // script's input closes.
    return start(QStringLiteral("f = open(sys.argv[1], 'r+')\n"
                                "fcntl.lockf(f, fcntl.LOCK_SH, 1, 1073741824)\n"),
                 file);
}

QString FileLockHolder::holdOpen(const QString &file)
{
    // Only opens the file, with no lock, for tests of a file that is merely open elsewhere.
    return start(QStringLiteral("f = open(sys.argv[1], 'r+')\n"), file);
}

QString FileLockHolder::connectIdle(const QString &file)
{
    return start(QStringLiteral("c = sqlite3.connect(sys.argv[1])\n"
                                "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"),
                 file);
}

QString FileLockHolder::lockDatabase(const QString &file)
{
    // isolation_level=None leaves transactions to the explicit BEGIN, and BEGIN EXCLUSIVE takes
    // SQLite's exclusive lock at once.
    return start(QStringLiteral("c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                "c.execute('BEGIN EXCLUSIVE')\n"),
                 file);
}

QString FileLockHolder::reserveDatabase(const QString &file)
{
    // BEGIN IMMEDIATE takes the write reservation at once without taking the exclusive lock.
    return start(QStringLiteral("c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                "c.execute('BEGIN IMMEDIATE')\n"),
                 file);
}

bool FileLockHolder::release()
{
    // Closing input ends the script's sys.stdin.read(), after which the script finishes and its
    // locks are dropped.
    holder.closeWriteChannel();
    return holder.waitForFinished(10000);
}
