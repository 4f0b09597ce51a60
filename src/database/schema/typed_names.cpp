/*
 * Tests typed text character by character against fixed ASCII ranges rather than QChar's Unicode
 * classes, so letters outside A–Z and a–z are refused. It also returns fixed message strings that
 * the caller can show when a check fails.
 */
#include "database/schema/typed_names.h"

namespace TypedNames {

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

bool isPlainIdentifier(const QString &name)
{
    // An empty name fails, and so do names such as "_db" and "1db", whose first character is not a
    // letter.
    if (name.isEmpty() || !isAsciiLetter(name.front()))
        return false;
    for (const QChar c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_'))
            return false;
    return true;
}

bool isSafePathText(const QString &path)
{
    // Control characters here are the code points below 0x20 and 0x7f. An empty path passes, since
    // the loop never runs.
    static const QString refused = QStringLiteral("'\"`;");
    for (const QChar c : path)
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString invalidDatabaseNameMessage()
{
    return QStringLiteral("The database name is not valid: use only letters, digits and "
                          "underscores, beginning with a letter.");
}

QString invalidPathMessage()
{
    return QStringLiteral("The database folder is not valid: it may not hold quotes, "
                          "semicolons or control characters.");
}

QString invalidServerPasswordMessage()
{
    return QStringLiteral("The server password of the settings is not valid: use only "
                          "letters, digits and underscores, beginning with a letter.");
}

} // namespace TypedNames
