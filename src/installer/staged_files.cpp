#include "installer/staged_files.h"

#include "installer/message_merge.h"
#include "installer/own_paths.h"

#include <unistd.h>

namespace ServicePack {

namespace {

// Why the regular file `name` in `folder` cannot be read without following a link: what stands
// there instead, named.
QString unreadable(const FolderHandle &folder, const QString &name, const QString &shownAs)
{
    if (folder.kindAt(name) == FolderHandle::Kind::Link)
        return OwnPaths::linkRefusal(shownAs);
    if (const QString kind = OwnPaths::notAFile(folder, name); !kind.isEmpty())
        return notAFileRefusal(shownAs, kind);
    return QStringLiteral("%1 cannot be read.").arg(shownAs);
}

} // namespace

bool StageImage(const InstallStep::Hook &hook, const FolderHandle &from,
                const QString &shownFrom, const QString &name, std::optional<qint64> size,
                const WorkFolder &work, bool *wrongLength, QString *error)
{
    *wrongLength = false;
    if (!InstallStep::allowed(hook, QStringLiteral("copy ") + name, error))
        return false;
    // The pack's image is a file the installer unpacked: one with another name is not.
    const bool unpacked = &from == &work.unpackedFolder();
    bool hardLink = false;
    const int source = unpacked ? from.openOwnFile(name, &hardLink) : from.openFile(name);
    if (source < 0) {
        *error = hardLink ? hardLinkRefusal(shownFrom) : unreadable(from, name, shownFrom);
        return false;
    }
    // Renamed into place, the copy replaces whatever was put at its name without following it;
    // its length is that of the file written, not of what stands at its name afterwards.
    qint64 copiedLength = -1;
    const bool copied = work.stagedFolder().placeCopy(source, work.stagedFolder(), name, error,
                                                      &copiedLength);
    ::close(source);
    if (!copied)
        return false;
    *wrongLength = size && copiedLength != *size;
    return !*wrongLength;
}

std::optional<ReadyFile> ReadyMessages(const InstallStep::Hook &hook, const QString &name,
                                       const FolderHandle &program, const WorkFolder &work,
                                       QString *doing, QString *error)
{
    const QString unpacked = work.unpacked() + QLatin1Char('/') + name;
    if (program.kindAt(name) == FolderHandle::Kind::Nothing) {
        *doing = QStringLiteral("Copying");
        return ReadyFile{&work.unpackedFolder(), name};
    }
    *doing = QStringLiteral("Upgrading");
    if (!InstallStep::allowed(hook, QStringLiteral("merge ") + name, error))
        return {};
    // The merge reads the new database through the file unpacked, opened here, never by its
    // name again: a link or a file of another name put in its place is refused.
    bool hardLink = false;
    const int source = work.unpackedFolder().openOwnFile(name, &hardLink);
    if (source < 0) {
        *error = hardLink ? hardLinkRefusal(unpacked) : unreadable(work.unpackedFolder(), name,
                                                                  unpacked);
        return std::nullopt;
    }
    // The merge writes into a copy of the installed database made here under a name no one knows
    // beforehand, through the file made, never by its name: what is put at that name meanwhile
    // (a link among them) is neither read nor written, and the engine keeps no journal beside it.
    const int installed = program.openFile(name);
    if (installed < 0) {
        ::close(source);
        *error = unreadable(program, name, name);
        return std::nullopt;
    }
    QString merged;
    const int copy = work.stagedFolder().makeCopy(installed, name + QLatin1Char('.'), &merged, error);
    ::close(installed);
    MessageMerge::Result result;
    if (copy >= 0
        && InstallStep::allowed(hook, QStringLiteral("write the merged ") + name, error))
        result = MessageMerge::UpGradeMessage(source, work.shown(unpacked), copy, name);
    else
        result.error = *error;
    ::close(source);
    if (copy >= 0)
        ::close(copy);
    if (!result.ok) {
        *error = result.error;
        return std::nullopt;
    }
    return ReadyFile{&work.stagedFolder(), merged};
}

} // namespace ServicePack
