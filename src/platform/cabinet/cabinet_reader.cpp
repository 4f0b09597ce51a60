#include "platform/cabinet/cabinet_reader.h"

#include "platform/system/working_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mspack.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Cabinet {

namespace {

const QString cabSource = QStringLiteral("CabFile");

struct DecompressorDeleter {
    void operator()(mscab_decompressor *d) const { mspack_destroy_cab_decompressor(d); }
};
using Decompressor = std::unique_ptr<mscab_decompressor, DecompressorDeleter>;

// The name under which the cabinet library asks for the output file: it gets the caller's open
// file, so that nothing is opened by a name that someone could have put a link at.
constexpr char OutputName[] = "\x01output";

// A file the library reads or writes: the cabinet, opened by this system, or the caller's output.
struct HandleFile {
    int handle = -1;
    bool owned = false; // closed with the file (the cabinet); the caller's output stays open
};

// The file functions the cabinet library calls: the cabinet is opened for reading by its name,
// the output is the caller's handle.
struct HandleSystem {
    mspack_system base {};
    int output = -1;
};

// Opens the cabinet for reading when it is a regular file: without waiting, so that a pipe put at
// its name is let go at once instead of holding the reader up. -1 otherwise.
int openRegularFile(const char *filename)
{
    const int handle = ::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0)
        return -1;
    struct stat info {};
    const int flags = ::fcntl(handle, F_GETFL);
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(handle);
        return -1;
    }
    return handle;
}

mspack_file *openFile(mspack_system *self, const char *filename, int mode)
{
    const auto *system = reinterpret_cast<HandleSystem *>(self);
    int handle = -1;
    bool owned = false;
    if (std::strcmp(filename, OutputName) == 0) {
        if (mode != MSPACK_SYS_OPEN_WRITE || system->output < 0)
            return nullptr;
        handle = system->output;
    } else {
        if (mode != MSPACK_SYS_OPEN_READ)
            return nullptr; // the reader writes into no file but the caller's
        handle = openRegularFile(filename);
        owned = true;
    }
    if (handle < 0)
        return nullptr;
    return reinterpret_cast<mspack_file *>(new HandleFile{handle, owned});
}

HandleFile *handleOf(mspack_file *file)
{
    return reinterpret_cast<HandleFile *>(file);
}

void closeFile(mspack_file *file)
{
    if (!file)
        return;
    if (handleOf(file)->owned)
        ::close(handleOf(file)->handle);
    delete handleOf(file);
}

int readFile(mspack_file *file, void *buffer, int bytes)
{
    ssize_t read = 0;
    do
        read = ::read(handleOf(file)->handle, buffer, size_t(bytes));
    while (read < 0 && errno == EINTR);
    return int(read);
}

int writeFile(mspack_file *file, void *buffer, int bytes)
{
    const char *data = static_cast<const char *>(buffer);
    int left = bytes;
    while (left > 0) {
        const ssize_t written = ::write(handleOf(file)->handle, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return -1;
        data += written;
        left -= int(written);
    }
    return bytes;
}

int seekFile(mspack_file *file, off_t offset, int mode)
{
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
        : mode == MSPACK_SYS_SEEK_CUR                ? SEEK_CUR
                                                     : SEEK_END;
    return ::lseek(handleOf(file)->handle, offset, whence) < 0 ? -1 : 0;
}

off_t tellFile(mspack_file *file)
{
    return ::lseek(handleOf(file)->handle, 0, SEEK_CUR);
}

void noMessage(mspack_file *, const char *, ...) {}

void *allocate(mspack_system *, size_t bytes)
{
    return std::malloc(bytes);
}

void release(void *memory)
{
    std::free(memory);
}

void copyBytes(void *source, void *target, size_t bytes)
{
    std::memmove(target, source, bytes);
}

HandleSystem handleSystem(int output)
{
    HandleSystem system;
    system.base.open = openFile;
    system.base.close = closeFile;
    system.base.read = readFile;
    system.base.write = writeFile;
    system.base.seek = seekFile;
    system.base.tell = tellFile;
    system.base.message = noMessage;
    system.base.alloc = allocate;
    system.base.free = release;
    system.base.copy = copyBytes;
    system.output = output;
    return system;
}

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

// The cabinet at `path`, read through `system`, which must outlive it.
std::unique_ptr<OpenCabinet> openCabinet(const QString &path, Error *error,
                                         mspack_system *system)
{
    Decompressor d(mspack_create_cab_decompressor(system));
    if (!d) {
        *error = makeError(8);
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
    HandleSystem system = handleSystem(-1);
    const auto cab = openCabinet(cabName_, error, &system.base);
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

// The one file of the open cabinet whose full name matches `fullName` (letter case ignored), or
// nullptr with *error set: none matches, or more than one does. A cabinet that names a file twice
// cannot say which bytes are that file's, so neither is taken for it.
static const mscabd_file *findFile(const OpenCabinet &cab, const QString &fullName, Error *error)
{
    const mscabd_file *found = nullptr;
    for (const mscabd_file *file = cab.cabinet()->files; file; file = file->next) {
        if (nameOf(file).compare(fullName, Qt::CaseInsensitive) != 0)
            continue;
        if (found) {
            *error = makeError(13);
            error->description += QStringLiteral(" (%1 is named twice)").arg(nameOf(file));
            return nullptr;
        }
        found = file;
    }
    if (!found)
        *error = makeError(2);
    return found;
}

bool CabinetReader::extractTo(const QString &fullName, int output, Error *error) const
{
    if (!checkName(error))
        return false;
    HandleSystem system = handleSystem(output);
    const auto cab = openCabinet(cabName_, error, &system.base);
    if (!cab)
        return false;
    const mscabd_file *found = findFile(*cab, fullName, error);
    if (!found)
        return false;
    mscab_decompressor *d = cab->decompressor();
    if (d->extract(d, const_cast<mscabd_file *>(found), OutputName) != MSPACK_ERR_OK) {
        *error = makeError(codeOfMspackError(d->last_error(d), cabName_));
        return false;
    }
    return true;
}

bool CabinetReader::extract(const QString &fullName, const QString &targetFolder,
                            QString *writtenPath, Error *error) const
{
    if (!checkName(error))
        return false;
    std::optional<QString> target;
    {
        HandleSystem system = handleSystem(-1);
        const auto cab = openCabinet(cabName_, error, &system.base);
        if (!cab)
            return false;
        const mscabd_file *found = findFile(*cab, fullName, error);
        if (!found)
            return false;
        target = safeTargetPath(targetFolder, nameOf(found));
        if (!target) {
            *error = makeError(123);
            error->description += QStringLiteral(" (%1)").arg(nameOf(found));
            return false;
        }
    }
    const QFileInfo targetInfo(*target);
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        *error = makeError(82);
        return false;
    }
    // The file is made new under a name no one knows beforehand, written through the handle made
    // here, and renamed within the folder held open: a failure leaves no partial file under the
    // real name, and a link put at either name is never written through.
    const int folder = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        *error = makeError(82);
        return false;
    }
    const QByteArray name = QFile::encodeName(targetInfo.fileName());
    QByteArray part;
    int file = -1;
    for (int i = 0; i < 100 && file < 0; ++i) {
        part = name + '.' + Platform::UnpredictableName(6).toLatin1();
        file = ::openat(folder, part.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        ::close(folder);
        *error = makeError(82);
        return false;
    }
    bool done = extractTo(fullName, file, error);
    if (done && (::fchmod(file, 0644) != 0 || ::renameat(folder, part.constData(), folder,
                                                          name.constData()) != 0)) {
        *error = makeError(82);
        done = false;
    }
    if (!done)
        ::unlinkat(folder, part.constData(), 0);
    ::close(file);
    ::close(folder);
    if (done)
        *writtenPath = *target;
    return done;
}

} // namespace Cabinet
