/*
 * Locates the loader's image folder and its newest image, reads an image and checks it for the
 * marker, and writes the check-value file for an image. MakeCRC_FILE gets its text from
 * CheckValueText, which reads the image through ReadImage, and writes it over the file that
 * CheckValueFile names. NormPath gives each folder path a single trailing slash.
 */
#include "loader/loader_files.h"

#include "instrument/link/check_value.h"
#include "platform/system/program_folder.h"
#include "platform/vb/vbformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LoaderFiles {

QString NormPath(const QString &path)
{
    // Blanks are trimmed before the slash test, so " C:/x " becomes "C:/x/", and an empty path
    // becomes "/".
    QString normal = path.trimmed();
    if (!normal.endsWith(QLatin1Char('/')))
        normal += QLatin1Char('/');
    return normal;
}

QString ImageFolder()
{
    return NormPath(ProgramFolder::path()) + QLatin1String(ProgramFolder::ImageFolderName)
           + QLatin1Char('/');
}

QString GetNewerFile(const QString &folder)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    QString best;
    QDateTime bestTime;
    for (const QFileInfo &entry : entries) {
        if (!entry.fileName().endsWith(QStringLiteral(".bin"), Qt::CaseSensitive))
            continue;
        const QDateTime changed = entry.lastModified();
        // The strict comparison keeps the earlier name on a tie: if a.bin and b.bin were changed
        // at the same moment, a.bin is returned.
        if (best.isEmpty() || changed > bestTime) {
            best = entry.fileName();
            bestTime = changed;
        }
    }
    return best.isEmpty() ? QString() : NormPath(folder) + best;
}

bool ImageChosen(const QString &imageFile)
{
    const QString path = imageFile.trimmed();
    return !path.isEmpty() && path != NoFile && QFileInfo(path).isFile();
}

Image ReadImage(const QString &path)
{
    Image image;
    QFile file(path.trimmed());
    // A missing or unopenable file leaves the state Unreadable with no bytes.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return image;
    image.bytes = file.readAll();
    // A read error drops the bytes read so far, so a partial image never reaches a load or a check
    // value.
    if (file.error() != QFileDevice::NoError) {
        image.bytes.clear();
        return image;
    }
    image.state = image.bytes.contains(ImageMarker) ? Image::State::Ok : Image::State::NoMarker;
    return image;
}

QString CheckValueText(const QString &imageFile, const QDateTime &when)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString dateLine = VB::formatDate(VB::toDayNumber(when), QStringLiteral("General Date")) + crlf;
    if (!QFileInfo::exists(imageFile.trimmed()) || imageFile.trimmed().isEmpty())
        return dateLine + QStringLiteral("***ERROR! File ") + imageFile.trimmed() + QStringLiteral(" missing")
               + crlf;
    const Image image = ReadImage(imageFile);
    if (image.state == Image::State::NoMarker)
        return {};
    // An image that could not be read still rewrites the file, with only the date line and an
    // empty line.
    if (image.state == Image::State::Unreadable)
        return dateLine + crlf;
    const QByteArray &bytes = image.bytes;
    // The check value is taken over every byte of the image, and the length is its byte count.
    return dateLine + QStringLiteral("BIN_FileName=") + imageFile + crlf + QStringLiteral("BIN_FileCRC=")
           + QString::number(modDRAVONTransfer::ComputeCrc(bytes, std::int32_t(bytes.size()))) + crlf
           + QStringLiteral("BIN_FileLenght=") + QString::number(bytes.size()) + crlf;
}

QString CheckValueFile()
{
    return ProgramFolder::writableFile(QStringLiteral("\\DravonCRC.txt"));
}

void MakeCRC_FILE(const QString &imageFile)
{
    const QString text = CheckValueText(imageFile, QDateTime::currentDateTime());
    if (text.isEmpty())
        return;
    QFile file(CheckValueFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toLatin1());
}

} // namespace LoaderFiles
