// Describes the running system from uname and os-release.
#include "checker/os_description.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/utsname.h>

namespace modSysInfo {

namespace {

// The value of one key of an os-release text, its quotes removed.
QString osReleaseValue(const QString &text, const QString &key)
{
    // The first line whose trimmed text starts with KEY= wins; the "=" keeps the key NAME from
    // matching a PRETTY_NAME line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // Quotes are removed only when both ends carry the same kind, then each \" becomes ":
        // NAME="Example OS" gives Example OS.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        return value.trimmed();
    }
    return {};
}

// True for x86_64, aarch64, ppc64le or any other name holding "64", and for s390x; an empty name
// counts as 32-bit.
bool is64Bit(const QString &machine)
{
    return machine.contains(QStringLiteral("64")) || machine == QLatin1String("s390x");
}

} // namespace

SystemFacts readSystemFacts()
{
    SystemFacts facts;
    // /usr/lib/os-release is read only when /etc/os-release cannot be opened, and at most 64 KiB
    // of it is read.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            facts.osRelease = QString::fromUtf8(file.read(64 * 1024));
            break;
        }
    }
    utsname names{};
    // When uname fails the three fields stay empty, so describe leaves out the kernel and reports
    // " (x32)".
    if (::uname(&names) == 0) {
        facts.sysname = QString::fromLocal8Bit(names.sysname);
        facts.release = QString::fromLocal8Bit(names.release);
        facts.machine = QString::fromLocal8Bit(names.machine);
    }
    return facts;
}

QString describe(const SystemFacts &facts)
{
    QString distribution = osReleaseValue(facts.osRelease, QStringLiteral("PRETTY_NAME"));
    // Trimmed so that a missing NAME or VERSION leaves no stray blank.
    if (distribution.isEmpty())
        distribution = (osReleaseValue(facts.osRelease, QStringLiteral("NAME")) + QLatin1Char(' ')
                        + osReleaseValue(facts.osRelease, QStringLiteral("VERSION")))
                           .trimmed();
    QStringList parts;
    if (!distribution.isEmpty())
        parts << distribution;
    if (!facts.release.isEmpty())
        parts << QStringLiteral("kernel ") + facts.release;
    // For PRETTY_NAME "Example OS 1", release 6.1.0 and machine x86_64 the line is "Linux Example
    // OS 1, kernel 6.1.0 (x64)".
    const QString edition = parts.isEmpty() ? QStringLiteral(" Unknown System") : parts.join(QStringLiteral(", "));
    return QStringLiteral("Linux ") + edition
           + (is64Bit(facts.machine) ? QStringLiteral(" (x64)") : QStringLiteral(" (x32)"));
}

// Either separator counts as a trailing one; an empty path becomes "/".
void AddBackslash(QString &path)
{
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
}

} // namespace modSysInfo

namespace ModGeneral {

QString TrimAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetSystemDirectory()
{
    utsname names{};
    QStringList candidates;
    if (::uname(&names) == 0)
        candidates << QStringLiteral("/usr/lib/") + QString::fromLocal8Bit(names.machine)
                          + QStringLiteral("-linux-gnu");
    candidates << QStringLiteral("/usr/lib");
    // The first candidate that is an existing folder wins, so the multiarch folder is preferred to
    // /usr/lib.
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isDir()) {
            QString folder = TrimAtNull(candidate);
            modSysInfo::AddBackslash(folder);
            return folder;
        }
    return {};
}

} // namespace ModGeneral
