#include "installer/service_pack_install.h"

#include "installer/cab_lumavex.h"
#include "installer/install_journal.h"
#include "installer/message_merge.h"
#include "installer/own_paths.h"
#include "installer/work_folder.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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

// The name after the last folder part, with either separator; the whole name when nothing that
// names a file follows the last separator ("x/", "..\\"), so that the list names every entry.
QString shownName(const QString &fullName)
{
    const QString bare = fullName.mid(
        qMax(fullName.lastIndexOf(QLatin1Char('/')), fullName.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (!bare.isEmpty() && bare != QLatin1String(".") && bare != QLatin1String(".."))
        return bare;
    return fullName.isEmpty() ? QStringLiteral("\"\"") : fullName;
}

bool hasLength(const QString &path, qint64 size)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == size;
}

// The program folder named by "General" "AppPath", with its trailing separator; empty when the
// main program never ran.
QString appPath()
{
    QString folder = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                          QStringLiteral("AppPath"), QStringLiteral("0"));
    if (folder == QLatin1String("0"))
        return {};
    modCabLumavex::AddTrailingSlash(folder);
    return folder;
}

QString notPutBack(const QString &reason)
{
    return QStringLiteral("An installation interrupted earlier could not be put back:\n") + reason
        + QLatin1Char('\n') + aborted;
}


// Unpacks every file of the pack into the work folder, each checked for its length: nullopt when
// all are there whole, else the abort.
std::optional<Outcome> unpack(InstallView &view, const InstallTransaction::StepHook &hook,
                              const Cabinet::CabinetReader &cab,
                              const QList<Cabinet::Entry> &entries, const WorkFolder &work)
{
    const QString folder = work.unpacked();
    QString errors;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Cabinet::Entry &entry = entries[i];
        view.status(QStringLiteral("Extracting file ") + entry.name);
        const auto failedWith = [&](const QString &reason) {
            const QString text = QStringLiteral("Extracting file %1 failed:\n%2\n");
            return abortWith(text.arg(entry.name, reason) + aborted);
        };
        QString error;
        if (!InstallTransaction::allowed(hook, QStringLiteral("extract ") + entry.name, &error))
            return failedWith(error);
        // The cabinet reader refuses to write through a link too; here the user learns which.
        if (work.unpackedFolder().kindAt(entry.name) == FolderHandle::Kind::Link)
            return failedWith(
                OwnPaths::linkRefusal(work.shown(folder + QLatin1Char('/') + entry.name)));
        QString written;
        Cabinet::Error cabError;
        if (!cab.extract(entry.fullName, folder, &written, &cabError))
            return cabinetFailure(cabError);
        view.progress(double(i + 1) / double(entries.size()) * 0.45);
        if (!hasLength(folder + QLatin1Char('/') + entry.name, entry.size))
            errors += listLine(entry.name);
    }
    if (!errors.isEmpty())
        return abortWith(filesWithErrors(errors));
    return std::nullopt;
}

// Readies the messages database in the work folder: the new one merged into a copy of the
// installed one, so that the user's translations stay, or the new one itself when none is
// installed. The file to put in place, or empty with *doing ("Upgrading", "Copying") and *error.
QString readyMessages(InstallView &view, const InstallTransaction::StepHook &hook,
                      const QString &name, const QString &installFolder, const WorkFolder &work,
                      QString *doing, QString *error)
{
    const QString installed = installFolder + name;
    const QString unpacked = work.unpacked() + QLatin1Char('/') + name;
    if (!modCabLumavex::FileExists(installed)) {
        view.status(QStringLiteral("Copying file ") + name);
        *doing = QStringLiteral("Copying");
        return unpacked;
    }
    view.status(QStringLiteral("Upgrading file ") + name);
    *doing = QStringLiteral("Upgrading");
    const QString merged = work.staged() + QLatin1Char('/') + name;
    if (!InstallTransaction::allowed(hook, QStringLiteral("merge ") + name, error))
        return {};
    if (!QFile::copy(installed, merged)) {
        *error = QStringLiteral("%1 cannot be copied").arg(installed);
        return {};
    }
    const MessageMerge::Result result = MessageMerge::UpGradeMessage(unpacked, merged);
    if (!result.ok) {
        *error = result.error;
        return {};
    }
    return merged;
}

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
    const QString cabPath =
        modCabLumavex::NormalizePath(options.installerFolder) + CabinetFileName();
    if (!modCabLumavex::FileExists(cabPath))
        return abortWith(QStringLiteral("File ") + cabPath + QStringLiteral(" missing!\n")
                         + QStringLiteral("Installation aborted"));
    const QString installFolder = appPath();
    if (installFolder.isEmpty())
        return abortWith(runOnceText());
    if (!modCabLumavex::FileExists(installFolder + QString::fromLatin1(MainProgramFile)))
        return abortWith(QStringLiteral("Tavrel software must be installed first!\n")
                         + runOnceText());
    // The program folder as the user named it (through a link of theirs, perhaps); nothing
    // below it is followed.
    const QString root = QDir::cleanPath(installFolder);
    const InstallTransaction::StepHook &hook = options.beforeEachChange;
    QString error;
    if (!InstallTransaction::putBack(root, hook, &error))
        return abortWith(notPutBack(error));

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
            inFolders += listLine(shownName(entry.fullName));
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
    WorkFolder work(root, hook);
    if (!work.make(&error))
        return abortWith(error + QLatin1Char('\n') + aborted);

    if (std::optional<Outcome> failed = unpack(view, hook, cab, *entries, work))
        return *failed;

    // Which files change, all noted before the first one does: the files of the pack, the
    // firmware image in the loader's folder, the messages database.
    const Cabinet::Entry *messages = nullptr;
    for (const Cabinet::Entry &entry : *entries)
        if (!messages && entry.name.toUpper() == QLatin1String(MessagesFile))
            messages = &entry;
    const QString firmwareName = QString::fromLatin1(FirmwareFile);
    const QString firmware = installFolder + firmwareName;
    const bool packHasFirmware =
        std::any_of(entries->begin(), entries->end(),
                    [&](const Cabinet::Entry &entry) { return entry.name == firmwareName; });
    const bool placesFirmware = packHasFirmware
        || (QFileInfo(firmware).isFile() && !QFileInfo(firmware).isSymLink());
    const QString firmwareTarget =
        QLatin1String(ProgramFolder::ImageFolderName) + QLatin1Char('/') + firmwareName;
    const auto isMessages = [](const Cabinet::Entry &entry) {
        return entry.name.toUpper() == QLatin1String(MessagesFile);
    };
    InstallTransaction files(root, hook);
    for (const Cabinet::Entry &entry : *entries)
        if (!isMessages(entry))
            files.note(entry.name);
    if (placesFirmware)
        files.note(firmwareTarget);
    if (messages)
        files.note(messages->name);

    const auto undone = [&files](const QString &text) {
        QString restoreError;
        if (!files.rollback(&restoreError))
            return abortWith(text + QLatin1Char('\n') + restoreError);
        return abortWith(text);
    };
    const auto failed = [&](const QString &doing, const QString &name, const QString &reason) {
        return undone(
            QStringLiteral("%1 file %2 failed:\n%3\n").arg(doing, name, work.shown(reason))
            + aborted);
    };
    QString file;
    if (!files.begin(&file, &error))
        return file.isEmpty()
            ? undone(QStringLiteral("The backups cannot be kept:\n%1\n").arg(error) + aborted)
            : failed(QStringLiteral("Copying"), file, error);

    // Replacing the program's files; the transaction puts them back on any failure below.
    QString errors;
    QStringList placed;
    for (qsizetype i = 0; i < count; ++i) {
        const Cabinet::Entry &entry = (*entries)[i];
        // A name the pack holds twice was unpacked into one file, which is placed once.
        if (!isMessages(entry) && !placed.contains(entry.name)) {
            view.status(QStringLiteral("Copying file ") + entry.name);
            if (!files.replace(work.unpacked() + QLatin1Char('/') + entry.name, entry.name, &error))
                return failed(QStringLiteral("Copying"), entry.name, error);
            placed << entry.name;
            if (!hasLength(installFolder + entry.name, entry.size))
                errors += listLine(entry.name);
        }
        view.progress(0.45 + double(i + 1) / double(count) * 0.45);
    }
    if (!errors.isEmpty())
        return undone(filesWithErrors(errors));

    // The firmware image goes where the firmware loader reads it.
    if (placesFirmware) {
        const QString staged = work.staged() + QLatin1Char('/') + firmwareName;
        if (!InstallTransaction::allowed(hook, QStringLiteral("copy ") + firmwareName, &error))
            return failed(QStringLiteral("Copying"), firmwareName, error);
        if (!QFile::copy(firmware, staged))
            return failed(QStringLiteral("Copying"), firmwareName,
                          QStringLiteral("%1 cannot be copied").arg(firmware));
        if (!files.replace(staged, firmwareTarget, &error))
            return failed(QStringLiteral("Copying"), firmwareName, error);
    }

    if (messages) {
        QString doing;
        const QString ready =
            readyMessages(view, hook, messages->name, installFolder, work, &doing, &error);
        if (ready.isEmpty() || !files.replace(ready, messages->name, &error))
            return failed(doing, messages->name, error);
    }

    if (!files.commit(&error))
        return abortWith(QStringLiteral("The installation cannot be completed:\n%1\n").arg(error)
                         + aborted);
    // The install is whole. A work folder taken from its place is left alone, and said.
    if (!files.removeBackups(&error) || !work.remove(&error))
        return abortWith(QStringLiteral("The files of the service pack are in place, but the "
                                        "installer cannot clear its work folder:\n%1\n")
                             .arg(error));
    view.progress(0.95);
    view.progress(1.0);
    return Outcome{true, QStringLiteral("Setup successfully done"), std::nullopt};
}

std::optional<Outcome> PutBackInterruptedInstall(const InstallTransaction::StepHook &hook)
{
    const QString installFolder = appPath();
    if (installFolder.isEmpty())
        return std::nullopt;
    const QString root = QDir::cleanPath(installFolder);
    if (!InstallJournal::exists(root)) {
        // A run killed before its journal was written or after it was removed changed no file
        // of the program: what it unpacked or kept is only in the way.
        WorkFolder::removeLeftOver(root, hook);
        return std::nullopt;
    }
    QString error;
    if (!InstallTransaction::putBack(root, hook, &error))
        return abortWith(QStringLiteral("An installation in %1 was interrupted and could not be "
                                        "put back:\n%2\nIts backups stay in %3 for the next "
                                        "try.")
                             .arg(root, error, InstallJournal::workFolder(root)));
    return Outcome{true,
                   QStringLiteral("An installation in %1 was interrupted. The files it had "
                                  "replaced have been put back as they were before it.")
                       .arg(root),
                   std::nullopt};
}

} // namespace ServicePack
