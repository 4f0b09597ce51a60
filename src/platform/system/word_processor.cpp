/*
 * Hands a file to an opener: the one a test installed through setOpener, or else the desktop's
 * default application through QDesktopServices. It also gives the owner-only folder where
 * handed-over documents are kept.
 */
#include "platform/system/word_processor.h"

#include "platform/system/program_folder.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace WordProcessor {

namespace {

Opener &installed()
{
    // Empty until setOpener is called; an empty function tests false, and open takes that as the
    // cue to fall back to the desktop.
    static Opener opener;
    return opener;
}

// Makes `folder` when missing, private to the user; false when it cannot be made.
bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    return true;
}

} // namespace

void setOpener(Opener opener) { installed() = std::move(opener); }

QString documentFolder()
{
    const QString folder = QDir(ProgramFolder::userDataFolder()).filePath(QStringLiteral("Documents"));
    return makePrivateFolder(folder) ? folder : QString();
}

bool open(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace WordProcessor
