/*
 * Sorts each recorded file of an install into one of three lists by how it stands now below
 * `root`, reading its digest and placed identity through InstallMarker::digestAt. It also turns a
 * list of names into list lines for the texts shown to the user.
 */
#include "installer/file_standing.h"

#include "installer/install_marker.h"
#include "installer/service_pack_install.h"

namespace FileStanding {

Standing judge(const FolderHandle &root, const std::vector<Recorded> &files)
{
    Standing standing;
    for (const Recorded &file : files) {
        std::optional<PlacedFile> placed;
        const std::optional<QByteArray> now = InstallMarker::digestAt(root, file.relative, &placed);
        // The test for "as before" runs first, so a file whose bytes match both its earlier digest
        // and the brought one counts as before. "As left" also needs both digests non-empty and
        // the very placed file recorded.
        if (now && file.before && *now == *file.before)
            standing.asBefore << file.relative;
        else if (now && !now->isEmpty() && !file.brought.isEmpty() && *now == file.brought
                 && file.placed && placed == file.placed)
            standing.asLeft << file.relative;
        else
            standing.otherwise << file.relative;
    }
    return standing;
}

QString listed(const QStringList &files)
{
    QString lines;
    for (const QString &file : files)
        lines += ServicePack::listLine(file);
    return lines;
}

} // namespace FileStanding
