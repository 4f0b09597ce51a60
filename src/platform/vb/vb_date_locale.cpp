/*
 * Builds Qt date and time formats and field separators from a QLocale's own formats. It rewrites
 * them run by run, widening a two-digit year and dropping the time zone.
 */
#include "platform/vb/vb_date_locale.h"

#include <functional>

namespace VB::DateLocale {

namespace {

// Rewrites the unquoted letter runs of a Qt date or time format through `rewrite`.
QString rewriteRuns(const QString &qtFormat, const std::function<QString(QChar, int)> &rewrite)
{
    QString out;
    bool quoted = false;
    // Text between apostrophes is Qt literal text and passes through unchanged. The apostrophes
    // themselves are copied, so the quoting still holds in the output.
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c == u'\'' || !c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        // A run is one letter repeated, so "ddM" reaches `rewrite` as ('d', 2) and then ('M', 1).
        qsizetype end = i;
        while (end < qtFormat.size() && qtFormat.at(end) == c)
            ++end;
        out += rewrite(c, int(end - i));
        i = end;
    }
    return out;
}

// The first separator between the fields of a locale format, or `fallback`.
QString separatorOf(const QString &qtFormat, QChar fallback)
{
    // Spaces are skipped, so "d MMM yyyy" has no separator and gives the fallback, while
    // "dd.MM.yyyy" gives ".".
    for (QChar c : qtFormat)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return QString(c);
    return QString(fallback);
}

} // namespace

QString shortDateFormat(const QLocale &locale)
{
    return rewriteRuns(locale.dateFormat(QLocale::ShortFormat), [](QChar c, int n) {
        // Only a run of exactly two y is widened: "d/M/yy" becomes "d/M/yyyy", and "y" or "yyyy"
        // stay as they are.
        return QString(c == u'y' && n == 2 ? 4 : n, c);
    });
}

QString longTimeFormat(const QLocale &locale)
{
    return rewriteRuns(locale.timeFormat(QLocale::LongFormat), [](QChar c, int n) {
        // Dropping "t" leaves the space in front of it, so "HH:mm:ss t" becomes "HH:mm:ss ", and
        // simplified() trims that space.
        return c == u't' ? QString() : QString(n, c);
    }).simplified();
}

QString dateSeparator(const QLocale &locale)
{
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QString timeSeparator(const QLocale &locale)
{
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
}

} // namespace VB::DateLocale
