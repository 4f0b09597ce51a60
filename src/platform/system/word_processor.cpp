#include "platform/system/word_processor.h"

#include "platform/system/program_folder.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

namespace WordProcessor {

namespace {

Opener &installed()
{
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

// Writes `bytes` to a new file with a unique name ending in `suffix` in `folder`.
QString writeIn(const QString &folder, const QByteArray &bytes, const QString &suffix,
                QString *error)
{
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No folder for the document");
        return {};
    }
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Report-XXXXXX.") + suffix));
    file.setAutoRemove(false);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.remove();
        return {};
    }
    return file.fileName();
}

} // namespace

void setOpener(Opener opener) { installed() = std::move(opener); }

QString documentFolder()
{
    const QString folder = QDir(ProgramFolder::userDataFolder()).filePath(QStringLiteral("Documents"));
    return makePrivateFolder(folder) ? folder : QString();
}

QString writeDocument(const QByteArray &bytes, const QString &suffix, QString *error)
{
    return writeIn(documentFolder(), bytes, suffix, error);
}

bool open(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace WordProcessor
