// The update check: fetches the tips file and LastVersion.txt from the update server, offers a
// newer service pack and a newer instrument firmware, downloads what the user accepts into the
// program folder, tests it, and starts the installer or the firmware loader.
#pragma once

#include <QString>

class PictureBox;

namespace UpdateCheck {

// What the check needs of its window.
class UpdateCheckView {
public:
    virtual ~UpdateCheckView() = default;
    // The caption line above the progress strip.
    virtual void setCaption(const QString &text) = 0;
    // The strip the downloads draw their progress into.
    virtual PictureBox &progressStrip() = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // The user cancelled: the check ends at its next step.
    virtual bool cancelled() const = 0;
    // Starts a program of its own, without arguments, not waiting for it.
    virtual void startProgram(const QString &program) = 0;
    // Ends the main program at once (after the installer was started).
    virtual void endProgram() = 0;
};

// Where the check puts things, under the program folder.
QString ServicePackFolder();                  // "SP_Download"
QString InstallerPath();                      // SP_Download/ambrin
QString CabinetPath(const QString &servicePack);
QString ImagePath(const QString &imageName);  // BIN/<name>
QString LoaderPath();                         // brennik

// The server folders and the installer's name there.
inline const QString ServerFolder = QStringLiteral("/ORVUPDATE");
inline const QString TipsFolder = QStringLiteral("/ORVUPDATE/TAVREL_TIPS");
inline const QString ServicePackServerFolder =
    QStringLiteral("/ORVUPDATE/CD_IMAGE_TAVREL/ServicePack/");
inline const QString FirmwareServerFolder = QStringLiteral("/ORVUPDATE/DRAVON");
inline const QString InstallerName = QStringLiteral("ambrin");

// Stores "Options" "Show Tips at Startup" = "1" when downloaded is true.
void Check2ShowTOOLTIP(bool downloaded);

// Runs the whole check in the view, which is shown. Closes the update session at its end;
// closing the window is the caller's.
void Check(UpdateCheckView &view);

} // namespace UpdateCheck
