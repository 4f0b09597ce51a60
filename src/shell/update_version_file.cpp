/*
 * Reads the version file's two sections into a VersionFile and turns lengths and SHA-256 sums into
 * checked forms. It also parses version texts, service-pack numbers, image names and 16-bit check
 * values. FileMatches then tests a downloaded file against the expected length, an optional check
 * value and an optional sum. Malformed values become markers instead of errors: -1 for a length
 * and "invalid" for a sum, and no file can match either.
 */
#include "shell/update_version_file.h"

#include "instrument/link/check_value.h"
#include "platform/system/profile_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace UpdateCheck {

namespace {

qint64 readLength(const QString &file, const QString &section, const QString &key,
                  qint64 defaultValue)
{
    const QString text =
        ProfileFile::readString(file, section, key, QString::number(defaultValue));
    // Only 1 to 10 plain digits pass; signs, blanks and empty text give -1. Example: "4294967296"
    // has ten digits but exceeds the qint32 maximum, so it also gives -1.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,10}$"));
    if (!whole.match(text).hasMatch())
        return -1;
    const qint64 value = text.toLongLong();
    return value <= std::numeric_limits<qint32>::max() ? value : -1;
}

QString readSha256(const QString &file, const QString &section, const QString &key)
{
    // Lower-cased so that an upper-case sum compares equal to toHex's lower-case output. A missing
    // key gives empty, meaning no sum was given.
    const QString text = ProfileFile::readString(file, section, key, QString()).toLower();
    if (text.isEmpty())
        return {};
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // Malformed text is not emptied: "invalid" still counts as a given sum, yet it never equals a
    // 64-digit hex sum, so such a file always fails.
    return hex.match(text).hasMatch() ? text : QStringLiteral("invalid");
}

} // namespace

VersionFile ReadVersionFile(const QString &path)
{
    VersionFile v;
    const QString dravon = QStringLiteral("DRAVON");
    const QString tavrel = QStringLiteral("TAVREL");
    const auto text = [&path](const QString &section, const char *key, const QString &def) {
        return ProfileFile::readString(path, section, QString::fromLatin1(key), def);
    };
    v.lastVersion = text(dravon, "Last_Version", v.lastVersion);
    v.binFileName = text(dravon, "BIN_FileName", v.binFileName);
    v.binFileCrc = text(dravon, "BIN_FileCRC", v.binFileCrc);
    v.binFileLength = readLength(path, dravon, QStringLiteral("BIN_FileLenght"), v.binFileLength);
    v.binSha256 = readSha256(path, dravon, QStringLiteral("BIN_FileSHA256"));
    // Removing "SP" turns "SP12" into "12" for ServicePackNumber.
    v.lastSp = text(tavrel, "Last_SP", v.lastSp).remove(QStringLiteral("SP"));
    v.cabFileLength = readLength(path, tavrel, QStringLiteral("CAB_FileLenght"), v.cabFileLength);
    v.exeFileLength = readLength(path, tavrel, QStringLiteral("EXE_FileLenght"), v.exeFileLength);
    v.cabSha256 = readSha256(path, tavrel, QStringLiteral("CAB_FileSHA256"));
    v.exeSha256 = readSha256(path, tavrel, QStringLiteral("EXE_FileSHA256"));
    return v;
}

double LeadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

qint32 VersionNumber(const QString &version)
{
    QString digits = version;
    // The separators are removed before parsing, so "4.18" becomes 418 and "4.20" becomes 420.
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    const double value = std::nearbyint(LeadingNumber(digits));
    // Clamps to the qint32 range so the cast below cannot overflow.
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

std::optional<qint64> ServicePackNumber(const QString &lastSp)
{
    // Nine digits at most keep the value far inside the integer range; blanks, signs and fractions
    // are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(lastSp).hasMatch())
        return std::nullopt;
    return lastSp.toLongLong();
}

bool PlainImageName(const QString &name)
{
    // Requires at least one character before a lower-case ".bin", so ".bin" alone and names
    // starting with a dot fail.
    if (name.size() <= 4 || !name.endsWith(QLatin1String(".bin")) || name.startsWith(QLatin1Char('.')))
        return false;
    // Path separators, a drive colon and control characters are refused, so the name joined to the
    // image folder stays inside it.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

std::optional<qint32> ImageCheckValue(const QString &text)
{
    const double value = LeadingNumber(text);
    // "1234" passes; "70000" and "12.5" are refused. Text without a leading number parses as 0 and
    // passes.
    if (value < 0 || value > 65535 || value != std::floor(value))
        return std::nullopt;
    return qint32(value);
}

bool FileMatches(const QString &path, const FileExpectation &expectation, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the file cannot be read: ") + file.errorString());
    // A negative expected length always fails, so a -1 from readLength refuses the file. The size
    // is compared before anything is read into memory.
    if (expectation.length < 0 || file.size() != expectation.length)
        return fail(QStringLiteral("the file has %1 bytes, not %2")
                        .arg(file.size())
                        .arg(expectation.length));
    const QByteArray bytes = file.readAll();
    // readAll can return fewer bytes than the size reported.
    if (bytes.size() != expectation.length)
        return fail(QStringLiteral("the file cannot be read whole"));
    // The check value is tested only when given, and the sum only when non-empty.
    if (expectation.checkValue
        && modDRAVONTransfer::ComputeCrc(bytes, qint32(bytes.size())) != *expectation.checkValue)
        return fail(QStringLiteral("its check value differs"));
    if (!expectation.sha256.isEmpty()
        && QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
               != expectation.sha256)
        return fail(QStringLiteral("its SHA-256 sum differs"));
    return true;
}

} // namespace UpdateCheck
