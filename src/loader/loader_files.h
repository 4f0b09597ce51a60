// The files of the firmware loader: the image folder and its newest image, reading an image,
// and the check-value file written for an image.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace LoaderFiles {

// Every firmware image the loader accepts carries this text somewhere in its bytes.
inline constexpr char ImageMarker[] = "DRVNFWIM";
// The path the file box shows while no image is chosen.
inline const QString NoFile = QStringLiteral("(no file)");
// The per-user setting of the chosen image.
inline const QString SettingsApp = QStringLiteral("Brennik");
inline const QString SettingsSection = QStringLiteral("Brennik");
inline const QString SettingsKey = QStringLiteral("BinaryFile");

// `path` without leading and trailing blanks, ending in one "/".
QString NormPath(const QString &path);

// The folder "BIN" in the program folder, ending in "/".
QString ImageFolder();

// The full path of the newest image in `folder`: entries (files and folders alike) whose name
// ends in ".bin" in lower case; among equal change times the first in name order wins. Empty
// when there is none.
[[nodiscard]] QString GetNewerFile(const QString &folder);

// True when `imageFile` names a file to load: not the "(no file)" of the file box, and an
// existing file (whether it is an image the load finds out).
[[nodiscard]] bool ImageChosen(const QString &imageFile);

// An image read for a load.
struct Image {
    enum class State { Ok, Unreadable, NoMarker };
    State state = State::Unreadable;
    QByteArray bytes;
};
[[nodiscard]] Image ReadImage(const QString &path);

// The lines of the check-value file for `imageFile`, written at `when`: the date and time, then
// the name, check value and length of the image, or an error line for a missing file. Empty
// when the file exists but is not an image (nothing is then written).
[[nodiscard]] QString CheckValueText(const QString &imageFile, const QDateTime &when);

// Writes "DravonCRC.txt" in the program folder for `imageFile` (nothing for a file that is
// not an image). Failures to write it are ignored.
void MakeCRC_FILE(const QString &imageFile);
QString CheckValueFile();

} // namespace LoaderFiles
