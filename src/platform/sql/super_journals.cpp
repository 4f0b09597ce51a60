#include "platform/sql/super_journals.h"

#include "platform/system/file_identity.h"
#include "platform/system/open_file_holders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

namespace SqliteFiles {

namespace {

// The eight bytes that end a journal's record of its super-journal.
constexpr unsigned char JournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// A super-journal lists path names; a file far larger than that is no super-journal.
constexpr qint64 LargestSuperJournal = 1 << 20;

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Whether two names lead to the same file, or, where that file is gone, are the same path.
bool sameFile(const QString &a, const QString &b)
{
    const auto identityA = Platform::FileIdentityOf(a);
    const auto identityB = Platform::FileIdentityOf(b);
    if (identityA && identityB)
        return *identityA == *identityB;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Whether the journal begins as one SQLite plays back: its header is written (from zeros) only
// once its pages are safe on the disk, before any page of the database is written. A journal
// still all zeros at its start is never played back, and the super-journal it names is never
// looked at for it.
bool mayBePlayedBack(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray first = file.read(1);
    return first.size() != 1 || first.at(0) != 0;
}

// Whether some journal that the super-journal lists still names it and may be played back: the
// commit it records may then still have to be undone, which SQLite decides by whether it exists.
// A list that cannot be read counts as naming it.
bool namedByAJournal(const QString &superJournal)
{
    QFile file(superJournal);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestSuperJournal)
        return true;
    const QByteArray listed = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return true;
    for (const QByteArray &name : listed.split('\0')) {
        if (name.isEmpty())
            continue;
        const QString journal = QFile::decodeName(name);
        if (!QFileInfo::exists(journal))
            continue;
        const QString named = SuperJournalNamedBy(journal);
        if (!named.isEmpty() && sameFile(named, superJournal) && mayBePlayedBack(journal))
            return true;
        // A journal that exists but cannot be read may name it.
        if (named.isEmpty() && !QFileInfo(journal).isReadable())
            return true;
    }
    return false;
}

} // namespace

bool IsSuperJournalName(const QString &database, const QString &name)
{
    static const QRegularExpression tail(QStringLiteral("^-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    return name.startsWith(database) && tail.match(name.mid(database.size())).hasMatch();
}

QString SuperJournalNamedBy(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size < 16 || !file.seek(size - 16))
        return {};
    const QByteArray tail = file.read(16);
    if (tail.size() != 16
        || tail.right(8) != QByteArray(reinterpret_cast<const char *>(JournalMagic), 8))
        return {};
    const quint32 length = bigEndian32(tail, 0);
    quint32 checksum = bigEndian32(tail, 4);
    if (length == 0 || length > quint64(size - 16) || length > LargestSuperJournal
        || !file.seek(size - 16 - length))
        return {};
    const QByteArray name = file.read(length);
    if (name.size() != qsizetype(length))
        return {};
    // The check value is the sum of the name's bytes, as SQLite reads them.
    for (char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    if (checksum != 0)
        return {};
    // SQLite keeps a terminating zero out of the length, but a name never holds one.
    const qsizetype end = name.indexOf('\0');
    return QFile::decodeName(end < 0 ? name : name.left(end));
}

QStringList RemoveStaleSuperJournals(const QString &database)
{
    QStringList removed;
    const QFileInfo info(database);
    const QString base = info.fileName();
    if (base.isEmpty())
        return removed;
    const QDir folder = info.absoluteDir();
    const QStringList candidates =
        folder.entryList({base + QStringLiteral("-mj*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : candidates) {
        if (!IsSuperJournalName(base, name))
            continue;
        const QString path = folder.filePath(name);
        // A link or anything else but a regular file is not SQLite's; one that a process holds
        // open is a commit still at work.
        if (!Platform::RegularFileIdentityAt(path) || !Platform::OtherProcessesHolding(path).isEmpty()
            || namedByAJournal(path))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) == 0)
            removed << name;
    }
    return removed;
}

} // namespace SqliteFiles
