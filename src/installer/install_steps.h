// The steps of an install of the service pack, each one job, in the order Install() runs them:
// the checks, the put-back of an earlier install, the pack's names, the work folder, the
// unpacking, the files made ready, the backups with the marker and the journal, the replacement,
// the finish and the clearing up.
#pragma once

#include "installer/install_transaction.h"
#include "installer/service_pack_install.h"
#include "installer/staged_files.h"
#include "installer/work_folder.h"
#include "platform/cabinet/cabinet_reader.h"

#include <QList>
#include <QString>
#include <optional>

namespace ServicePack {

class InstallRun {
public:
    InstallRun(InstallView &view, Options options);

    // Each step: nullopt to go on, else the outcome that ends the install.
    // The cabinet beside the installer.
    [[nodiscard]] std::optional<Outcome> checkPack();
    // The program folder of "General" "AppPath", with the main program in it.
    [[nodiscard]] std::optional<Outcome> checkProgram();
    // An earlier install cut off is put back, or what one left cleared (PutBack::settle).
    [[nodiscard]] std::optional<Outcome> settleEarlierInstall();
    // The pack's files, each named once, by a plain name (PackNames).
    [[nodiscard]] std::optional<Outcome> readNames();
    // No file of the pack in use in the program folder.
    [[nodiscard]] std::optional<Outcome> checkInUse();
    // The work folder made anew; the page turns to the work.
    [[nodiscard]] std::optional<Outcome> makeWorkFolder();
    // Every file of the pack unpacked into the work folder, each of its length.
    [[nodiscard]] std::optional<Outcome> unpack();
    // Every file that changes noted, and checked before anything is read of it or written.
    [[nodiscard]] std::optional<Outcome> noteFiles();
    // The image for the loader's folder copied, before any file of the program changes.
    [[nodiscard]] std::optional<Outcome> stageImage();
    // The messages database merged into a copy of the installed one.
    [[nodiscard]] std::optional<Outcome> readyMessages();
    // The backups kept, the marker and the journal written.
    [[nodiscard]] std::optional<Outcome> keepBackups();
    // Every file renamed into place.
    [[nodiscard]] std::optional<Outcome> replaceFiles();
    // The marker tells the install finished.
    [[nodiscard]] std::optional<Outcome> finish();
    // The journal, the marker, the backups and the work folder removed, in that order.
    [[nodiscard]] Outcome clearUp();

private:
    // A failure once the install began: every file is put back; the text tells what stands.
    Outcome undone(const QString &failed);
    Outcome failed(const QString &doing, const QString &name, const QString &reason);

    InstallView &view_;
    const Options options_;
    QString cabPath_;
    QString installFolder_;
    // The program folder as the user named it (through a link of theirs, perhaps); nothing below
    // it is followed.
    QString root_;
    std::optional<Cabinet::CabinetReader> cab_;
    QList<Cabinet::Entry> entries_;
    // The work folder goes after the transaction, which may still need it to put files back.
    std::optional<WorkFolder> work_;
    FolderHandle program_;
    std::optional<Cabinet::Entry> image_;    // the firmware image the pack brings
    std::optional<Cabinet::Entry> messages_; // the messages database the pack brings
    bool placesImage_ = false; // the loader's folder gets an image (the pack's or the program's)
    std::optional<ReadyFile> readyMessages_;
    QString messagesDoing_; // "Upgrading" or "Copying"
    std::optional<InstallTransaction> files_;
};

} // namespace ServicePack
