#include "installer/service_pack_install.h"

#include "installer/cab_lumavex.h"
#include "installer/message_merge.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"

#include <QDir>
#include <QFileInfo>

namespace ServicePack {

namespace {

const QString aborted = QStringLiteral("Installation aborted!");

QString runOnceText()
{
    return QStringLiteral("Before to install Service Pack ") + Name()
        + QStringLiteral(" please run once Tavrel");
}

QString filesWithErrors(const QString &list)
{
    return QStringLiteral("The following file(s) extracted with errors \n") + list
        + QStringLiteral("\nPlease try again.\n") + aborted;
}

Outcome abortWith(const QString &text)
{
    return Outcome{false, text, std::nullopt};
}

Outcome cabinetFailure(const Cabinet::Error &error)
{
    return Outcome{false,
                   QStringLiteral("Error %1 (%2): %3\n").arg(error.number).arg(error.source,
                                                                error.description)
                       + aborted,
                   error};
}

// Whether a name inside the cabinet names anything but a file at the top of the program folder:
// a folder part with either separator, or a name that is itself a folder ("", ".", "..").
bool holdsFolder(const QString &fullName)
{
    return fullName.contains(QLatin1Char('/')) || fullName.contains(QLatin1Char('\\'))
        || fullName.isEmpty() || fullName == QLatin1String(".") || fullName == QLatin1String("..");
}

// The name after the last folder part, with either separator.
QString bareName(const QString &fullName)
{
    return fullName.mid(
        qMax(fullName.lastIndexOf(QLatin1Char('/')), fullName.lastIndexOf(QLatin1Char('\\'))) + 1);
}

bool hasLength(const QString &path, qint64 size)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == size;
}

// The work folder (unpacked files and backups) inside the program folder, removed on every way
// out of the sequence once it has been made.
class WorkFolderGuard {
public:
    explicit WorkFolderGuard(const QString &installFolder)
        : path_(installFolder + QString::fromLatin1(ServicePack::WorkFolder))
    {
    }
    ~WorkFolderGuard() { remove(); }
    WorkFolderGuard(const WorkFolderGuard &) = delete;
    WorkFolderGuard &operator=(const WorkFolderGuard &) = delete;

    bool make()
    {
        remove();
        return QDir().mkpath(unpacked());
    }
    void remove() const { QDir(path_).removeRecursively(); }
    QString unpacked() const { return path_ + QStringLiteral("/unpacked"); }
    QString backup() const { return path_ + QStringLiteral("/backup"); }

private:
    QString path_;
};

} // namespace

QString Name() { return QStringLiteral("SP%1").arg(Number); }

QString CabinetFileName() { return QStringLiteral("Ambrin%1.cab").arg(Number); }

QString listLine(const QString &fileName)
{
    return QStringLiteral("       - ") + fileName + QLatin1Char('\n');
}

Outcome Install(InstallView &view, const Options &options)
{
    // The checks: nothing is written before they all pass.
    const QString cabPath = modCabLumavex::NormalizePath(options.installerFolder) + CabinetFileName();
    if (!modCabLumavex::FileExists(cabPath))
        return abortWith(QStringLiteral("File ") + cabPath + QStringLiteral(" missing!\n")
                         + QStringLiteral("Installation aborted"));
    QString installFolder = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                                 QStringLiteral("AppPath"), QStringLiteral("0"));
    if (installFolder == QLatin1String("0"))
        return abortWith(runOnceText());
    modCabLumavex::AddTrailingSlash(installFolder);
    if (!modCabLumavex::FileExists(installFolder + QString::fromLatin1(MainProgramFile)))
        return abortWith(QStringLiteral("Tavrel software must be installed first!\n")
                         + runOnceText());

    const Cabinet::CabinetReader cab(cabPath);
    Cabinet::Error cabError;
    const std::optional<QList<Cabinet::Entry>> entries = cab.entries(&cabError);
    if (!entries)
        return cabinetFailure(cabError);
    const qsizetype count = entries->size();

    // Every file of a pack goes to the top of the program folder. A name with a folder would
    // replace a file elsewhere (the demo database, an image for the firmware loader) or, through
    // a linked folder, outside the program: such a pack is refused before anything is written.
    QString inFolders;
    for (const Cabinet::Entry &entry : *entries)
        if (holdsFolder(entry.fullName))
            inFolders += listLine(bareName(entry.fullName));
    if (!inFolders.isEmpty())
        return abortWith(filesWithErrors(inFolders));

    QString inUse;
    for (const Cabinet::Entry &entry : *entries)
        if (modCabLumavex::IsFileInUse(installFolder + entry.name))
            inUse += listLine(entry.name);
    if (!inUse.isEmpty())
        return abortWith(QStringLiteral("The following files are in use\n") + inUse
                         + QStringLiteral("\nPlease close any Tavrel programs and try again.\n")
                         + aborted);

    view.startWork();
    WorkFolderGuard work(installFolder);
    if (!work.make())
        return abortWith(QStringLiteral("The folder %1 cannot be created.\n").arg(work.unpacked())
                         + aborted);

    // Unpacking.
    QString errors;
    for (qsizetype i = 0; i < count; ++i) {
        const Cabinet::Entry &entry = (*entries)[i];
        view.status(QStringLiteral("Extracting file ") + entry.name);
        QString written;
        if (!cab.extract(entry.fullName, work.unpacked(), &written, &cabError))
            return cabinetFailure(cabError);
        view.progress(double(i + 1) / double(count) * 0.45);
        if (!hasLength(work.unpacked() + QLatin1Char('/') + entry.name, entry.size))
            errors += listLine(entry.name);
    }
    if (!errors.isEmpty())
        return abortWith(filesWithErrors(errors));

    // Replacing the program's files; the transaction puts them back on any failure below.
    InstallTransaction files(QDir::cleanPath(installFolder), work.backup());
    if (options.copier)
        files.setCopier(options.copier);
    const auto undone = [&files](const QString &text) {
        QString restoreError;
        if (!files.rollback(&restoreError))
            return abortWith(text + QLatin1Char('\n') + restoreError);
        return abortWith(text);
    };
    const Cabinet::Entry *messages = nullptr;
    for (qsizetype i = 0; i < count; ++i) {
        const Cabinet::Entry &entry = (*entries)[i];
        if (entry.name.toUpper() == QLatin1String(MessagesFile)) {
            if (!messages)
                messages = &entry;
        } else {
            view.status(QStringLiteral("Copying file ") + entry.name);
            QString error;
            if (!files.replace(work.unpacked() + QLatin1Char('/') + entry.name, entry.name, &error))
                return undone(QStringLiteral("Copying file %1 failed:\n%2\n").arg(entry.name, error)
                              + aborted);
            if (!hasLength(installFolder + entry.name, entry.size))
                errors += listLine(entry.name);
        }
        view.progress(0.45 + double(i + 1) / double(count) * 0.45);
    }
    if (!errors.isEmpty())
        return undone(filesWithErrors(errors));

    // The firmware image goes where the firmware loader reads it.
    const QString firmware = installFolder + QString::fromLatin1(FirmwareFile);
    if (QFileInfo(firmware).isFile()) {
        QString error;
        const QString target = QLatin1String(ProgramFolder::ImageFolderName) + QLatin1Char('/')
                               + QString::fromLatin1(FirmwareFile);
        if (!files.replace(firmware, target, &error))
            return undone(QStringLiteral("Copying file %1 failed:\n%2\n")
                              .arg(QString::fromLatin1(FirmwareFile), error)
                          + aborted);
    }

    // The messages database: merged into the installed one, so that the user's translations
    // stay, or copied when none is installed.
    if (messages) {
        const QString installed = installFolder + messages->name;
        const QString unpacked = work.unpacked() + QLatin1Char('/') + messages->name;
        QString error;
        if (modCabLumavex::FileExists(installed)) {
            view.status(QStringLiteral("Upgrading file ") + messages->name);
            if (!files.keep(messages->name, &error))
                return undone(QStringLiteral("Upgrading file %1 failed:\n%2\n")
                                  .arg(messages->name, error)
                              + aborted);
            const MessageMerge::Result merged = MessageMerge::UpGradeMessage(unpacked, installed);
            if (!merged.ok)
                return undone(QStringLiteral("Upgrading file %1 failed:\n%2\n")
                                  .arg(messages->name, merged.error)
                              + aborted);
        } else {
            view.status(QStringLiteral("Copying file ") + messages->name);
            if (!files.replace(unpacked, messages->name, &error))
                return undone(QStringLiteral("Copying file %1 failed:\n%2\n")
                                  .arg(messages->name, error)
                              + aborted);
        }
    }

    files.commit();
    view.progress(0.95);
    view.progress(1.0);
    return Outcome{true, QStringLiteral("Setup successfully done"), std::nullopt};
}

} // namespace ServicePack
