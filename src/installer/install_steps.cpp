#include "installer/install_steps.h"

#include "installer/cab_lumavex.h"
#include "installer/own_paths.h"
#include "installer/pack_names.h"
#include "installer/put_back.h"
#include "platform/system/program_folder.h"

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

// What stands at `path`, links followed, when it is there but no regular file ("a named pipe",
// "a folder", ...): named as what it is rather than as a missing file. Empty otherwise.
QString notAFileAt(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return notAFileKind(info.st_mode);
}

bool isMessages(const Cabinet::Entry &entry)
{
    return entry.name.toUpper() == QLatin1String(MessagesFile);
}

const QString firmwareName = QString::fromLatin1(FirmwareFile);
// The image's place in the loader's folder.
const QString firmwareTarget =
    QLatin1String(ProgramFolder::ImageFolderName) + QLatin1Char('/') + firmwareName;

} // namespace

InstallRun::InstallRun(InstallView &view, Options options)
    : view_(view), options_(std::move(options))
{
}

std::optional<Outcome> InstallRun::checkPack()
{
    cabPath_ = modCabLumavex::NormalizePath(options_.installerFolder) + CabinetFileName();
    if (const QString kind = notAFileAt(cabPath_); !kind.isEmpty())
        return abortWith(notAFileRefusal(cabPath_, kind) + QLatin1Char('\n') + aborted);
    if (!modCabLumavex::FileExists(cabPath_))
        return abortWith(QStringLiteral("File ") + cabPath_ + QStringLiteral(" missing!\n")
                         + QStringLiteral("Installation aborted"));
    return std::nullopt;
}

std::optional<Outcome> InstallRun::checkProgram()
{
    installFolder_ = InstallFolder();
    if (installFolder_.isEmpty())
        return abortWith(runOnceText());
    const QString mainProgram = installFolder_ + QString::fromLatin1(MainProgramFile);
    if (const QString kind = notAFileAt(mainProgram); !kind.isEmpty())
        return abortWith(notAFileRefusal(mainProgram, kind) + QLatin1Char('\n') + aborted);
    if (!modCabLumavex::FileExists(mainProgram))
        return abortWith(QStringLiteral("Tavrel software must be installed first!\n")
                         + runOnceText());
    root_ = QDir::cleanPath(installFolder_);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::settleEarlierInstall()
{
    const PutBack::Settled settled = PutBack::settle(root_, options_.beforeEachChange);
    if (!settled.clear)
        return abortWith(settled.text + QLatin1Char('\n') + aborted);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::readNames()
{
    cab_.emplace(cabPath_);
    Cabinet::Error cabError;
    std::optional<QList<Cabinet::Entry>> entries = cab_->entries(&cabError);
    if (!entries)
        return cabinetFailure(cabError);
    entries_ = std::move(*entries);
    // Every file of a pack goes to the top of the program folder, by its name: a name with a
    // folder would replace a file elsewhere (the demo database, an image for the firmware loader)
    // or, through a linked folder, outside it, and a name the pack holds twice does not say
    // which of its files is meant. Such a pack is refused before anything is written.
    if (const QString refused = PackNames::refusal(entries_); !refused.isEmpty())
        return abortWith(refused + aborted);
    const auto image = std::find_if(entries_.begin(), entries_.end(), [](const auto &entry) {
        return entry.name == firmwareName;
    });
    if (image != entries_.end())
        image_ = *image;
    if (const auto found = std::find_if(entries_.begin(), entries_.end(), isMessages);
        found != entries_.end())
        messages_ = *found;
    return std::nullopt;
}

std::optional<Outcome> InstallRun::checkInUse()
{
    QString inUse;
    for (const Cabinet::Entry &entry : entries_)
        if (modCabLumavex::IsFileInUse(installFolder_ + entry.name))
            inUse += listLine(entry.name);
    if (inUse.isEmpty())
        return std::nullopt;
    return abortWith(QStringLiteral("The following files are in use\n") + inUse
                     + QStringLiteral("\nPlease close any Tavrel programs and try again.\n")
                     + aborted);
}

std::optional<Outcome> InstallRun::makeWorkFolder()
{
    view_.startWork();
    work_.emplace(root_, options_.beforeEachChange);
    QString error;
    if (!work_->make(&error))
        return abortWith(error + QLatin1Char('\n') + aborted);
    program_ = FolderHandle::openPath(root_);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::unpack()
{
    const InstallStep::Hook &hook = options_.beforeEachChange;
    const FolderHandle &unpacked = work_->unpackedFolder();
    QString errors;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Cabinet::Entry &entry = entries_[i];
        view_.status(QStringLiteral("Extracting file ") + entry.name);
        const auto failedWith = [&](const QString &reason) {
            return abortWith(failure(QStringLiteral("Extracting"), entry.name, reason) + aborted);
        };
        QString error;
        if (!InstallStep::allowed(hook, QStringLiteral("extract ") + entry.name, &error))
            return failedWith(error);
        // A link or a file of another name at the file's name is refused: here the user learns
        // which. (The rename below would replace either without following it.)
        const QString shown = work_->shown(work_->unpacked() + QLatin1Char('/') + entry.name);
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
                if (!cab_->extractTo(entry.fullName, file, &cabError)) {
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
            return failedWith(work_->shown(error));
        view_.progress(double(i + 1) / double(entries_.size()) * 0.45);
        if (length != entry.size)
            errors += listLine(entry.name);
    }
    if (!errors.isEmpty())
        return abortWith(extractedWithErrors(errors) + aborted);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::noteFiles()
{
    // Which files change, all noted before the first one does: the files of the pack, the
    // firmware image in the loader's folder, the messages database.
    placesImage_ = image_ || program_.fileSize(firmwareName).has_value();
    files_.emplace(root_, options_.beforeEachChange);
    for (const Cabinet::Entry &entry : entries_)
        if (!isMessages(entry))
            files_->note(entry.name, &work_->unpackedFolder(), entry.name);
    if (placesImage_)
        files_->note(firmwareTarget, &work_->stagedFolder(), firmwareName);
    if (messages_)
        files_->note(messages_->name);
    QString file;
    QString error;
    if (files_->check(&file, &error))
        return std::nullopt;
    return abortWith(failure(QStringLiteral("Copying"), file, error) + aborted);
}

std::optional<Outcome> InstallRun::stageImage()
{
    // The image for the loader's folder is the one the pack brought (the program folder's own
    // when it brings none), copied before any file of the program changes: once the pack's image
    // is in the program folder, anything may be put at its name there.
    if (!placesImage_)
        return std::nullopt;
    bool wrongLength = false;
    QString error;
    const bool staged = image_
        ? StageImage(options_.beforeEachChange, work_->unpackedFolder(),
                     work_->unpacked() + QLatin1Char('/') + firmwareName, firmwareName,
                     image_->size, *work_, &wrongLength, &error)
        : StageImage(options_.beforeEachChange, program_, firmwareName, firmwareName,
                     std::nullopt, *work_, &wrongLength, &error);
    if (wrongLength)
        return abortWith(extractedWithErrors(listLine(firmwareName)) + aborted);
    if (!staged)
        return abortWith(failure(QStringLiteral("Copying"), firmwareName, work_->shown(error))
                         + aborted);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::readyMessages()
{
    // Made ready before any file of the program changes, so that the marker and the journal
    // record the merged database as they record every other file the install puts in place.
    if (!messages_)
        return std::nullopt;
    QString error;
    readyMessages_ = ReadyMessages(options_.beforeEachChange, messages_->name, program_, *work_,
                                   &messagesDoing_, &error);
    if (!readyMessages_)
        return abortWith(failure(messagesDoing_, messages_->name, work_->shown(error)) + aborted);
    return std::nullopt;
}

std::optional<Outcome> InstallRun::keepBackups()
{
    if (readyMessages_)
        files_->madeReady(messages_->name, readyMessages_->folder, readyMessages_->name);
    QString file;
    QString error;
    if (files_->begin(&file, &error))
        return std::nullopt;
    if (file.isEmpty())
        return undone(QStringLiteral("The backups cannot be kept:\n%1\n").arg(error));
    return failed(messages_ && file == messages_->name ? messagesDoing_ : QStringLiteral("Copying"),
                  file, error);
}

std::optional<Outcome> InstallRun::replaceFiles()
{
    // Every failure from here puts back what was replaced; the text tells what stands then.
    QString error;
    QString errors;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Cabinet::Entry &entry = entries_[i];
        if (!isMessages(entry)) {
            view_.status(QStringLiteral("Copying file ") + entry.name);
            if (!files_->replace(work_->unpacked() + QLatin1Char('/') + entry.name, entry.name,
                                 &error))
                return failed(QStringLiteral("Copying"), entry.name, error);
            if (program_.fileSize(entry.name) != entry.size)
                errors += listLine(entry.name);
        }
        view_.progress(0.45 + double(i + 1) / double(entries_.size()) * 0.45);
    }
    if (!errors.isEmpty())
        return undone(extractedWithErrors(errors));
    if (placesImage_
        && !files_->replace(work_->staged() + QLatin1Char('/') + firmwareName, firmwareTarget,
                            &error))
        return failed(QStringLiteral("Copying"), firmwareName, error);
    if (readyMessages_) {
        view_.status(messagesDoing_ + QStringLiteral(" file ") + messages_->name);
        if (!files_->replace(readyMessages_->path(), messages_->name, &error))
            return failed(messagesDoing_, messages_->name, error);
    }
    return std::nullopt;
}

std::optional<Outcome> InstallRun::finish()
{
    QString error;
    if (files_->finish(&error))
        return std::nullopt;
    return undone(QStringLiteral("The installation cannot be completed:\n%1\n").arg(error));
}

Outcome InstallRun::clearUp()
{
    const PutBack::Cleared cleared = files_->clearUp();
    // A folder taken from its place: the journal and the backups in it are no longer the
    // installer's to remove or to read, and what took their place is left as it is.
    if (!cleared.taken.isEmpty())
        return inPlaceBut(cleared.journalStays.isEmpty()
                              ? QStringLiteral("clear its work folder")
                              : QStringLiteral("remove its journal and its backups"),
                          cleared.taken);
    if (!cleared.journalStays.isEmpty()) {
        work_->keep();
        return inPlaceBut(QStringLiteral("remove its journal"),
                          QStringLiteral("%1 cannot be removed: %2\nThe installation is finished. ")
                                  .arg(InstallJournal::path(root_), cleared.journalStays)
                              + PutBack::journalStaysNote(root_));
    }
    // What could not be removed in its order is the next start's to clear.
    QString error;
    if (!cleared.whole)
        work_->keep();
    else if (!work_->remove(&error))
        return inPlaceBut(QStringLiteral("clear its work folder"), error);
    view_.progress(0.95);
    view_.progress(1.0);
    return Outcome{true, QStringLiteral("Setup successfully done"), std::nullopt};
}

Outcome InstallRun::undone(const QString &failed)
{
    QString error;
    QString journalStays;
    if (!files_->rollback(&error, &journalStays))
        return abortWith(failed + notPutBackNow(error, InstallJournal::exists(root_)));
    if (!journalStays.isEmpty())
        return abortWith(failed
                         + QStringLiteral("Every file is as before, but the journal %1 cannot be "
                                          "removed: %2\nIt stays, with its backups, until a "
                                          "start of the installer can remove it.\n")
                               .arg(InstallJournal::path(root_), journalStays)
                         + aborted);
    return abortWith(failed + aborted);
}

Outcome InstallRun::failed(const QString &doing, const QString &name, const QString &reason)
{
    return undone(failure(doing, name, work_->shown(reason)));
}

} // namespace ServicePack
