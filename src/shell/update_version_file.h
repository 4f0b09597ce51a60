// The update server's version file LastVersion.txt as the update check reads it, the numbers
// it compares, and the tests a downloaded file passes before it is used.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace UpdateCheck {

// The values of LastVersion.txt, with the defaults of missing keys. Lengths that are not whole
// numbers from 0 up are -1, which no file matches. The SHA-256 sums are 64 hexadecimal digits
// in lower case, empty when the file gives none, "invalid" when it gives something else.
struct VersionFile {
    // [DRAVON]
    QString lastVersion = QStringLiteral("0");
    QString binFileName = QStringLiteral("0");
    QString binFileCrc = QStringLiteral("0");
    qint64 binFileLength = 100;
    QString binSha256;
    // [TAVREL], Last_SP with every "SP" removed
    QString lastSp = QStringLiteral("0");
    qint64 cabFileLength = 2600000;
    qint64 exeFileLength = 30000;
    QString cabSha256;
    QString exeSha256;
};

// Reads the file with the profile rules (names without regard to case, blanks around values
// dropped, values cut to 254 characters). A missing file gives every default.
VersionFile ReadVersionFile(const QString &path);

// The leading number of a text as the classic Val reads it: blanks skipped, a sign, digits and
// one decimal point; 0 when the text does not begin with a number.
double LeadingNumber(const QString &text);
// A version such as "4.18" as a whole number: every "." and "," removed, the leading number of
// the rest rounded to the nearest 32-bit integer ("4.18" gives 418, "4.2" gives 42).
qint32 VersionNumber(const QString &version);

// The service-pack number of Last_SP (after the removal of "SP"): only digits are accepted
// (at most nine); anything else gives nullopt and no service pack is offered.
std::optional<qint64> ServicePackNumber(const QString &lastSp);
// A firmware image name: a plain file name (no folder, no "..", no control characters) that
// ends ".bin".
bool PlainImageName(const QString &name);

// What a downloaded file must be.
struct FileExpectation {
    qint64 length = -1;
    std::optional<qint32> checkValue;   // the instrument link's 16-bit check value
    QString sha256;                     // empty: not checked
};
// True when the file has exactly the length, the check value and the SHA-256 sum asked for;
// otherwise false with the reason in why.
[[nodiscard]] bool FileMatches(const QString &path, const FileExpectation &expectation,
                               QString *why);

// The check value of BIN_FileCRC: its leading number, when that is a whole number from 0 to
// 65535; nullopt otherwise (no image matches then).
std::optional<qint32> ImageCheckValue(const QString &text);

} // namespace UpdateCheck
