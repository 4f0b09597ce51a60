#include "platform/cabinet/cabinet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <mspack.h>
#include <system_error>

namespace Cabinet {

namespace {

const QString cabSource = QStringLiteral("CabFile");

struct DecompressorDeleter {
    void operator()(mscab_decompressor *d) const { mspack_destroy_cab_decompressor(d); }
};
using Decompressor = std::unique_ptr<mscab_decompressor, DecompressorDeleter>;

// An open cabinet, closed with its decompressor.
class OpenCabinet {
public:
    OpenCabinet(Decompressor d, QByteArray name) : d_(std::move(d)), name_(std::move(name)) {}
    bool open()
    {
        cab_ = d_->open(d_.get(), name_.constData());
        return cab_ != nullptr;
    }
    ~OpenCabinet()
    {
        if (cab_)
            d_->close(d_.get(), cab_);
    }
    OpenCabinet(const OpenCabinet &) = delete;
    OpenCabinet &operator=(const OpenCabinet &) = delete;
    mscab_decompressor *decompressor() const { return d_.get(); }
    mscabd_cabinet *cabinet() const { return cab_; }

private:
    Decompressor d_;
    QByteArray name_;   // libmspack reads the cabinet through this name until it is closed
    mscabd_cabinet *cab_ = nullptr;
};

Error makeError(qint64 number)
{
    return Error{number, cabSource, errorText(number)};
}

// The system error code that stands for a libmspack failure.
qint64 codeOfMspackError(int mspackError, const QString &path)
{
    switch (mspackError) {
    case MSPACK_ERR_OPEN:
        return QFileInfo::exists(path) ? 4 : 2;
    case MSPACK_ERR_READ:
    case MSPACK_ERR_SEEK:
        return 30;
    case MSPACK_ERR_WRITE:
        return 29;
    case MSPACK_ERR_NOMEMORY:
        return 8;
    case MSPACK_ERR_CHECKSUM:
        return 23;
    default: // signature, data format, decompression: the bytes are not a sound cabinet
        return 13;
    }
}

std::unique_ptr<OpenCabinet> openCabinet(const QString &path, Error *error)
{
    Decompressor d(mspack_create_cab_decompressor(nullptr));
    if (!d) {
        *error = makeError(8);
        return nullptr;
    }
    if (!QFileInfo(path).isFile()) {
        *error = makeError(QFileInfo::exists(path) ? 4 : 2);
        return nullptr;
    }
    mscab_decompressor *raw = d.get();
    auto cab = std::make_unique<OpenCabinet>(std::move(d), QFile::encodeName(path));
    if (!cab->open()) {
        *error = makeError(codeOfMspackError(raw->last_error(raw), path));
        return nullptr;
    }
    return cab;
}

QString nameOf(const mscabd_file *file)
{
    if (file->attribs & MSCAB_ATTRIB_UTF_NAME)
        return QString::fromUtf8(file->filename);
    return QString::fromLatin1(file->filename);
}

Entry entryOf(const mscabd_file *file)
{
    Entry entry;
    entry.fullName = nameOf(file);
    splitPath(entry.fullName, &entry.folder, &entry.name);
    const QDate date(file->date_y, file->date_m, file->date_d);
    const QTime time(file->time_h, file->time_m, file->time_s);
    entry.dateTime = QDateTime(date.isValid() ? date : QDate(1980, 1, 1),
                               time.isValid() ? time : QTime(0, 0));
    entry.size = file->length;
    return entry;
}

bool isAbsoluteName(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))
        || drive.match(name).hasMatch();
}

} // namespace

QString errorText(qint64 code)
{
    switch (code) {
    case 2: return QStringLiteral("The system cannot find the file specified.");
    case 3: return QStringLiteral("The system cannot find the path specified.");
    case 4: return QStringLiteral("The system cannot open the file.");
    case 5: return QStringLiteral("Access is denied.");
    case 8: return QStringLiteral("Not enough storage is available to process this command.");
    case 13: return QStringLiteral("Invalid data.");
    case 14: return QStringLiteral("Not enough storage is available to complete this operation.");
    case 23: return QStringLiteral("Data error (cyclic redundancy check).");
    case 29: return QStringLiteral("The system cannot write to the specified device.");
    case 30: return QStringLiteral("The system cannot read from the specified device.");
    case 39: return QStringLiteral("The disk is full.");
    case 82: return QStringLiteral("The directory or file cannot be created.");
    case 111: return QStringLiteral("The file name is too long.");
    case 112: return QStringLiteral("There is not enough space on the disk.");
    case 123:
        return QStringLiteral("The filename, directory name, or volume label syntax is incorrect.");
    case MissingCabNameError:
        return QStringLiteral("You must set the CabName property before taking any action on the "
                              "CabFile object.");
    default: return QStringLiteral("Unknown error.");
    }
}

void splitPath(const QString &fullName, QString *folder, QString *name)
{
    const qsizetype slash = fullName.lastIndexOf(QLatin1Char('\\'));
    *folder = fullName.left(slash + 1);
    *name = fullName.mid(slash + 1);
}

std::optional<QString> safeTargetPath(const QString &targetFolder, const QString &nameInCabinet)
{
    if (nameInCabinet.isEmpty() || isAbsoluteName(nameInCabinet) || targetFolder.isEmpty())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList parts = nameInCabinet.split(separators);
    const QString root = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath());
    QString path = root;
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || part.contains(QLatin1Char(':')))
            return std::nullopt;
        path += QLatin1Char('/') + part;
        // A link already inside the target folder could lead the file anywhere.
        if (QFileInfo(path).isSymLink())
            return std::nullopt;
    }
    if (!QDir::cleanPath(path).startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

CabinetReader::CabinetReader(QString cabName) : cabName_(std::move(cabName)) {}

bool CabinetReader::checkName(Error *error) const
{
    if (!cabName_.isEmpty())
        return true;
    *error = makeError(MissingCabNameError);
    return false;
}

std::optional<QList<Entry>> CabinetReader::entries(Error *error) const
{
    if (!checkName(error))
        return std::nullopt;
    const auto cab = openCabinet(cabName_, error);
    if (!cab)
        return std::nullopt;
    QList<Entry> list;
    for (const mscabd_file *file = cab->cabinet()->files; file; file = file->next)
        list.append(entryOf(file));
    return list;
}

qint32 CabinetReader::fileCount(Error *error) const
{
    const auto list = entries(error);
    return list ? qint32(list->size()) : -1;
}

bool CabinetReader::extract(const QString &fullName, const QString &targetFolder,
                            QString *writtenPath, Error *error) const
{
    if (!checkName(error))
        return false;
    const auto cab = openCabinet(cabName_, error);
    if (!cab)
        return false;
    const mscabd_file *found = nullptr;
    for (const mscabd_file *file = cab->cabinet()->files; file && !found; file = file->next)
        if (nameOf(file).compare(fullName, Qt::CaseInsensitive) == 0)
            found = file;
    if (!found) {
        *error = makeError(2);
        return false;
    }
    const std::optional<QString> target = safeTargetPath(targetFolder, nameOf(found));
    if (!target) {
        *error = makeError(123);
        error->description += QStringLiteral(" (%1)").arg(nameOf(found));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(*target).absolutePath())) {
        *error = makeError(82);
        return false;
    }
    // The file is written under a temporary name and renamed when complete, so a failure
    // leaves no partial file under the real name.
    QTemporaryFile part(*target + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        *error = makeError(82);
        return false;
    }
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());
    mscab_decompressor *d = cab->decompressor();
    if (d->extract(d, const_cast<mscabd_file *>(found), partName.constData()) != MSPACK_ERR_OK) {
        *error = makeError(codeOfMspackError(d->last_error(d), cabName_));
        return false;
    }
    part.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                        | QFile::ReadOther);
    std::error_code failure;
    std::filesystem::rename(partName.toStdString(), QFile::encodeName(*target).toStdString(),
                            failure);
    if (failure) {
        *error = makeError(82);
        return false;
    }
    part.setAutoRemove(false);
    *writtenPath = *target;
    return true;
}

} // namespace Cabinet
