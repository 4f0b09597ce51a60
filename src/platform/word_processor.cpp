/*
 * Writes report bytes to a file in a per-user folder and opens it with the desktop's default
 * application, or with an installed opener. documentFolder() picks and creates the folder.
 * writeDocument() creates a uniquely named file there and keeps it after it closes. open() hands
 * the file's URL to the opener, or to the desktop services when none is set.
 */
#include "platform/word_processor.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

namespace WordProcessor {

namespace {

Opener &installed()
{
    static Opener opener;
    return opener;
}

} // namespace

void setOpener(Opener opener) { installed() = std::move(opener); }

QString documentFolder()
{
    // The runtime folder belongs to the user alone; the cache folder is the fallback where a
    // session has none.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QStringLiteral("tavrel-documents"));
    if (!QDir().mkpath(folder))
        return {};
    // The folder is set to owner-only read, write and search permissions, whatever mkpath created
    // it with.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    return folder;
}

QString writeDocument(const QByteArray &bytes, const QString &suffix, QString *error)
{
    const QString folder = documentFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No folder for the document");
        return {};
    }
    // QTemporaryFile replaces XXXXXX with unique characters, so each report gets its own name,
    // such as "Report-" plus six characters plus ".rtf" for the suffix "rtf".
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Report-XXXXXX.") + suffix));
    // The file is kept after this object goes out of scope, because it is opened later by its
    // path.
    file.setAutoRemove(false);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        // A file that was only partly written is removed, and an empty path is returned.
        file.remove();
        return {};
    }
    return file.fileName();
}

bool open(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    // While the opener tests false, the desktop services open the file instead.
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace WordProcessor
