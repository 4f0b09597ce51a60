#include "installer/install_journal.h"

#include "installer/own_paths.h"
#include "platform/system/durable_rename.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace InstallJournal {

namespace {

constexpr char BackupFolder[] = "backup";
constexpr char FileName[] = "journal";
// A journal holds a few dozen names; anything much larger is no journal of ours.
constexpr qint64 LargestJournal = 1 << 20;

// A path inside the program folder: relative, with no empty, "." or ".." part.
bool isInside(const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/'))
        || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool isBackupName(const QString &name)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    return name.isEmpty() || digits.match(name).hasMatch();
}

} // namespace

QString workFolder(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(WorkFolder);
}

QString backupFolder(const QString &programFolder)
{
    return workFolder(programFolder) + QLatin1Char('/') + QLatin1String(BackupFolder);
}

QString path(const QString &programFolder)
{
    return backupFolder(programFolder) + QLatin1Char('/') + QLatin1String(FileName);
}

bool exists(const QString &programFolder)
{
    return OwnPaths::standsThere(path(programFolder));
}

bool write(const QString &programFolder, const Journal &journal, QString *error)
{
    QJsonArray targets;
    for (const Target &target : journal.targets)
        targets.append(QJsonObject{{QStringLiteral("file"), target.relative},
                                   {QStringLiteral("backup"), target.backup}});
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("targets"), targets},
                                  {QStringLiteral("newFolders"),
                                   QJsonArray::fromStringList(journal.newFolders)}})
            .toJson();
    const QString final = path(programFolder);
    QTemporaryFile part(final + QStringLiteral(".XXXXXX"));
    if (!part.open() || part.write(text) != text.size() || !part.flush()) {
        *error = QStringLiteral("%1: %2").arg(final, part.errorString());
        return false;
    }
    part.close();
    if (!Platform::DurableRename(part.fileName(), final, error))
        return false;
    part.setAutoRemove(false);
    return true;
}

std::optional<Journal> read(const QString &programFolder, QString *error)
{
    const QString file = path(programFolder);
    const QString relative = QStringList{QLatin1String(WorkFolder), QLatin1String(BackupFolder),
                                         QLatin1String(FileName)}
                                 .join(QLatin1Char('/'));
    // Read through no link: a journal planted elsewhere could name any file to put back.
    QFile in(file);
    if (!OwnPaths::linkOnTheWay(programFolder, relative).isEmpty()
        || !in.open(QIODevice::ReadOnly) || in.size() > LargestJournal) {
        *error = QStringLiteral("%1 cannot be read.").arg(file);
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(in.readAll(), &parsed).object();
    Journal journal;
    bool sound = parsed.error == QJsonParseError::NoError;
    for (const QJsonValue &value : root.value(QStringLiteral("targets")).toArray()) {
        const QJsonObject target = value.toObject();
        journal.targets.push_back({target.value(QStringLiteral("file")).toString(),
                                   target.value(QStringLiteral("backup")).toString()});
        sound = sound && isInside(journal.targets.back().relative)
            && isBackupName(journal.targets.back().backup);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("newFolders")).toArray()) {
        journal.newFolders << value.toString();
        sound = sound && isInside(journal.newFolders.last());
    }
    if (!sound) {
        *error = QStringLiteral("%1 is damaged.").arg(file);
        return std::nullopt;
    }
    return journal;
}

} // namespace InstallJournal
