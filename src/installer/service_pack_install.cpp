#include "installer/service_pack_install.h"

#include "installer/cab_lumavex.h"
#include "installer/install_journal.h"
#include "installer/own_paths.h"
#include "installer/staged_files.h"
#include "installer/work_folder.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace ServicePack {

namespace {

const QString aborted = QStringLiteral("Installation aborted!");

QString runOnceText()
{
    return QStringLiteral("Before to install Service Pack ") + Name()
        + QStringLiteral(" please run once Tavrel");
}

// The list of files of a wrong length, without the line that tells what became of the install.
QString extractedWithErrors(const QString &list)
{
    return QStringLiteral("The following file(s) extracted with errors \n") + list
        + QStringLiteral("\nPlease try again.\n");
}

QString filesWithErrors(const QString &list)
{
    return extractedWithErrors(list) + aborted;
}

// A step that failed, without the line that tells what became of the install.
QString failure(const QString &doing, const QString &name, const QString &reason)
{
    return QStringLiteral("%1 file %2 failed:\n%3\n").arg(doing, name, reason);
}

// What became of an install whose files could not all be put back after a failure: some are
// new and some old. With its journal in place the next start puts them back; without it, the
// marker makes the next start tell which are new.
QString notPutBackNow(const QString &reason, bool journalStays)
{
    return QStringLiteral("The files replaced so far could not be put back:\n") + reason
        + QLatin1Char('\n')
        + (journalStays ? QStringLiteral("The installer puts them back when it is started again.")
                        : QStringLiteral("When it is started again, the installer tells which "
                                         "files are new and which as before."));
}

// An install whose files are all in place, and what the installer could not do after it.
Outcome inPlaceBut(const QString &notDone, const QString &reason)
{
    return Outcome{false,
                   QStringLiteral("The files of the service pack are in place, but the installer "
                                  "cannot %1:\n%2\n")
                       .arg(notDone, reason),
                   std::nullopt};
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

// What stands at `path`, links followed, when it is there but no regular file ("a named pipe",
// "a folder", ...): named as what it is rather than as a missing file. Empty otherwise.
QString notAFileAt(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return notAFileKind(info.st_mode);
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
        // A link or a file of another name at the file's name is refused: here the user learns
        // which. (The rename below would replace either without following it.)
        const FolderHandle &unpacked = work.unpackedFolder();
        const QString shown = work.shown(folder + QLatin1Char('/') + entry.name);
        if (const QString refused = OwnPaths::notOwnFile(unpacked, entry.name, shown);
            !refused.isEmpty())
            return failedWith(refused);
        // The file is made new here and written through the handle made with it; the cabinet
        // reader opens no file by name but the cabinet.
        Cabinet::Error cabError;
        bool cabFailed = false;
        qint64 length = -1;
        const bool placed = unpacked.place(
            entry.name + QLatin1Char('.'),
            [&](int file, QString *) {
                if (!cab.extractTo(entry.fullName, file, &cabError)) {
                    cabFailed = true;
                    return false;
                }
                struct stat written {};
                length = ::fstat(file, &written) == 0 ? qint64(written.st_size) : -1;
                return true;
            },
            0644, unpacked, entry.name, &error);
        if (cabFailed)
            return cabinetFailure(cabError);
        if (!placed)
            return failedWith(work.shown(error));
        view.progress(double(i + 1) / double(entries.size()) * 0.45);
        if (length != entry.size)
            errors += listLine(entry.name);
    }
    if (!errors.isEmpty())
        return abortWith(filesWithErrors(errors));
    return std::nullopt;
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
    if (const QString kind = notAFileAt(cabPath); !kind.isEmpty())
        return abortWith(notAFileRefusal(cabPath, kind) + QLatin1Char('\n') + aborted);
    if (!modCabLumavex::FileExists(cabPath))
        return abortWith(QStringLiteral("File ") + cabPath + QStringLiteral(" missing!\n")
                         + QStringLiteral("Installation aborted"));
    const QString installFolder = appPath();
    if (installFolder.isEmpty())
        return abortWith(runOnceText());
    const QString mainProgram = installFolder + QString::fromLatin1(MainProgramFile);
    if (const QString kind = notAFileAt(mainProgram); !kind.isEmpty())
        return abortWith(notAFileRefusal(mainProgram, kind) + QLatin1Char('\n') + aborted);
    if (!modCabLumavex::FileExists(mainProgram))
        return abortWith(QStringLiteral("Tavrel software must be installed first!\n")
                         + runOnceText());
    // The program folder as the user named it (through a link of theirs, perhaps); nothing
    // below it is followed.
    const QString root = QDir::cleanPath(installFolder);
    const InstallTransaction::StepHook &hook = options.beforeEachChange;
    QString error;
    switch (InstallTransaction::putBack(root, hook, &error)) {
    case InstallTransaction::Earlier::Told:
        return abortWith(error + QLatin1Char('\n') + aborted);
    case InstallTransaction::Earlier::Failed:
        return abortWith(notPutBack(error));
    case InstallTransaction::Earlier::None:
    case InstallTransaction::Earlier::PutBack:
        break;
    }

    const Cabinet::CabinetReader cab(cabPath);
    Cabinet::Error cabError;
    const std::optional<QList<Cabinet::Entry>> entries = cab.entries(&cabError);
    if (!entries)
        return cabinetFailure(cabError);
    const qsizetype count = entries->size();

    // Every file of a pack goes to the top of the program folder. A name with a folder would
    // replace a file elsewhere (the demo database, an image for the firmware loader) or, through
    // a linked folder, outside the program: such a pack is refused before anything is written.
    // A name the pack holds twice (letter case ignored, as the cabinet reader finds its files)
    // does not say which of its files is meant: such a pack is refused as well, and said to be
    // one (no try again can mend it).
    QString refused;
    QStringList names;
    QList<QStringList> spellings;
    for (const Cabinet::Entry &entry : *entries) {
        if (holdsFolder(entry.fullName)) {
            refused += listLine(shownName(entry.fullName));
            continue;
        }
        const qsizetype seen = names.indexOf(entry.fullName.toCaseFolded());
        if (seen < 0) {
            names << entry.fullName.toCaseFolded();
            spellings.append({entry.fullName});
        } else {
            spellings[seen] << entry.fullName;
        }
    }
    QString twice;
    for (const QStringList &spelt : spellings) {
        if (spelt.size() < 2)
            continue;
        QStringList distinct = spelt;
        distinct.removeDuplicates();
        twice += QStringLiteral("The service pack names the file %1 %2%3.\n")
                     .arg(spelt.first(),
                          spelt.size() == 2 ? QStringLiteral("twice")
                                            : QStringLiteral("%1 times").arg(spelt.size()),
                          distinct.size() > 1
                              ? QStringLiteral(" (as %1)").arg(distinct.join(QStringLiteral(", ")))
                              : QString());
    }
    if (!twice.isEmpty())
        twice += QStringLiteral("It does not say which of them is meant, so it cannot be "
                                "installed.\n");
    if (!refused.isEmpty())
        return abortWith(extractedWithErrors(refused) + twice + aborted);
    if (!twice.isEmpty())
        return abortWith(twice + aborted);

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
    const FolderHandle program = FolderHandle::openPath(root);
    const auto isMessages = [](const Cabinet::Entry &entry) {
        return entry.name.toUpper() == QLatin1String(MessagesFile);
    };
    const auto messages = std::find_if(entries->begin(), entries->end(), isMessages);
    const QString firmwareName = QString::fromLatin1(FirmwareFile);
    const auto packImage =
        std::find_if(entries->begin(), entries->end(),
                     [&](const Cabinet::Entry &entry) { return entry.name == firmwareName; });
    const bool packHasImage = packImage != entries->end();
    const bool placesFirmware = packHasImage || program.fileSize(firmwareName).has_value();
    const QString firmwareTarget =
        QLatin1String(ProgramFolder::ImageFolderName) + QLatin1Char('/') + firmwareName;
    InstallTransaction files(root, hook);
    for (const Cabinet::Entry &entry : *entries)
        if (!isMessages(entry))
            files.note(entry.name, &work.unpackedFolder(), entry.name);
    if (placesFirmware)
        files.note(firmwareTarget, &work.stagedFolder(), firmwareName);
    if (messages != entries->end())
        files.note(messages->name);

    // Every failure from here puts back what was replaced; the text tells what stands then.
    const auto undone = [&](const QString &failed) {
        QString restoreError;
        if (files.rollback(&restoreError))
            return abortWith(failed + aborted);
        return abortWith(failed + notPutBackNow(restoreError, InstallJournal::exists(root)));
    };
    const auto failed = [&](const QString &doing, const QString &name, const QString &reason) {
        return undone(failure(doing, name, work.shown(reason)));
    };

    // The image for the loader's folder is the one the pack brought (the program folder's own
    // when it brings none), copied before any file of the program changes: once the pack's image
    // is in the program folder, anything may be put at its name there.
    if (placesFirmware) {
        bool wrongLength = false;
        const bool staged =
            packHasImage
            ? StageImage(hook, work.unpackedFolder(),
                         work.unpacked() + QLatin1Char('/') + firmwareName, firmwareName,
                         packImage->size, work, &wrongLength, &error)
            : StageImage(hook, program, firmwareName, firmwareName, std::nullopt, work,
                         &wrongLength, &error);
        if (wrongLength)
            return undone(extractedWithErrors(listLine(firmwareName)));
        if (!staged)
            return failed(QStringLiteral("Copying"), firmwareName, error);
    }

    QString file;
    if (!files.begin(&file, &error))
        return file.isEmpty()
            ? undone(QStringLiteral("The backups cannot be kept:\n%1\n").arg(error))
            : failed(QStringLiteral("Copying"), file, error);

    // Replacing the program's files; the transaction puts them back on any failure below.
    QString errors;
    for (qsizetype i = 0; i < count; ++i) {
        const Cabinet::Entry &entry = (*entries)[i];
        if (!isMessages(entry)) {
            view.status(QStringLiteral("Copying file ") + entry.name);
            if (!files.replace(work.unpacked() + QLatin1Char('/') + entry.name, entry.name, &error))
                return failed(QStringLiteral("Copying"), entry.name, error);
            if (program.fileSize(entry.name) != entry.size)
                errors += listLine(entry.name);
        }
        view.progress(0.45 + double(i + 1) / double(count) * 0.45);
    }
    if (!errors.isEmpty())
        return undone(extractedWithErrors(errors));

    if (placesFirmware
        && !files.replace(work.staged() + QLatin1Char('/') + firmwareName, firmwareTarget, &error))
        return failed(QStringLiteral("Copying"), firmwareName, error);

    if (messages != entries->end()) {
        QString doing;
        const QString ready =
            ReadyMessages(view, hook, messages->name, program, work, &doing, &error);
        if (ready.isEmpty() || !files.replace(ready, messages->name, &error))
            return failed(doing, messages->name, error);
    }

    switch (files.commit(&error)) {
    case InstallTransaction::Commit::Done:
        break;
    case InstallTransaction::Commit::Failed:
        return undone(QStringLiteral("The installation cannot be completed:\n%1\n").arg(error));
    case InstallTransaction::Commit::FolderTaken:
        // Every file is in place; the journal went with the folder and is no longer the
        // installer's to remove or to read.
        return inPlaceBut(QStringLiteral("remove its journal and its backups"), error);
    }
    // The install is whole. A work folder taken from its place is left alone, and said.
    if (!files.removeBackups(&error) || !work.remove(&error))
        return inPlaceBut(QStringLiteral("clear its work folder"), error);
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
    QString error;
    switch (InstallTransaction::putBack(root, hook, &error)) {
    case InstallTransaction::Earlier::None:
        // No install was under way, or what one left stands for nothing (a run killed before
        // its first file was replaced, or after its install was finished): it is cleared, and
        // so is what the installer made in a work folder left without a journal, links in it
        // removed themselves, never followed.
        return std::nullopt;
    case InstallTransaction::Earlier::Told:
        // An install whose journal is out of reach, the journal of another install, a marker or
        // a journal that is no file: the files stand as they are, and nothing is removed.
        return abortWith(error);
    case InstallTransaction::Earlier::Failed:
        return abortWith(QStringLiteral("An installation in %1 was interrupted and could not be "
                                        "put back:\n%2\nIts backups stay in %3 for the next "
                                        "try.")
                             .arg(root, error, InstallJournal::workFolder(root)));
    case InstallTransaction::Earlier::PutBack:
        break;
    }
    return Outcome{true,
                   QStringLiteral("An installation in %1 was interrupted. The files it had "
                                  "replaced have been put back as they were before it.")
                       .arg(root),
                   std::nullopt};
}

} // namespace ServicePack
