#include "support/file_lock_holder.h"

FileLockHolder::~FileLockHolder()
{
    if (holder.state() != QProcess::NotRunning && !release())
        holder.kill();
    holder.waitForFinished(10000);
}

QString FileLockHolder::lock(const QString &file)
{
    holder.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, sys\n"
                                 "f = open(sys.argv[1], 'r+')\n"
                                 "fcntl.lockf(f, fcntl.LOCK_SH, 1, 1073741824)\n"
                                 "print('locked', flush=True)\n"
                                 "sys.stdin.read()\n"),
                  file});
    if (!holder.waitForReadyRead(10000))
        return QStringLiteral("no lock: ") + QString::fromLocal8Bit(holder.readAllStandardError());
    const QByteArray said = holder.readAllStandardOutput().trimmed();
    if (said != "locked")
        return QStringLiteral("the holder said: ") + QString::fromLocal8Bit(said);
    return {};
}

bool FileLockHolder::release()
{
    holder.closeWriteChannel();
    return holder.waitForFinished(10000);
}
