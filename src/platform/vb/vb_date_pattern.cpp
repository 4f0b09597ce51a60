/*
 * Writes a date and time through a Format-style pattern in three passes. tokenize splits the
 * pattern into literals, separators, letter runs and AM/PM designators. resolveMinutes turns short
 * m runs next to an hour or a second into minutes. formatDatePattern then writes each token from
 * the date, the time and the default QLocale. Any AM/PM token switches every hour in the pattern
 * to the 12-hour clock.
 */
#include "platform/vb/vb_date_pattern.h"

#include "platform/vb/vb_date_locale.h"

#include <QList>
#include <algorithm>
#include <QLocale>

namespace VB {

namespace {

enum class Field { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, DateSeparator, TimeSeparator };

// One piece of the pattern. `count` is set only for letter runs, and `text` and `pm` only for
// literals and designators.
struct Token {
    Field field;
    int count = 0;   // length of the letter run
    QString text;    // literal text, or the morning designator of AmPm
    QString pm;      // the afternoon designator of AmPm
};

bool startsWithNoCase(const QString &pattern, qsizetype at, const QString &what)
{
    return pattern.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// The match ignores case, so "D" and "d" are both Day. Literal here means "no field letter", which
// tokenize uses to pick its last branch.
Field letterField(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd': return Field::Day;
    case u'm': return Field::Month;
    case u'n': return Field::Minute;
    case u'y': return Field::Year;
    case u'h': return Field::Hour;
    case u's': return Field::Second;
    default: return Field::Literal;
    }
}

QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    const QLocale locale;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // Designators are matched before letter runs, so the M of "AM/PM" is never read as a
        // month. "AM/PM" and "A/P" keep the pattern's own letter case: "am/pm" writes "am" or
        // "pm".
        if (startsWithNoCase(pattern, i, QStringLiteral("AM/PM"))) {
            tokens.append({Field::AmPm, 0, pattern.mid(i, 2), pattern.mid(i + 3, 2)});
            i += 5;
        } else if (startsWithNoCase(pattern, i, QStringLiteral("AMPM"))) {
            tokens.append({Field::AmPm, 0, locale.amText(), locale.pmText()});
            i += 4;
        } else if (startsWithNoCase(pattern, i, QStringLiteral("A/P"))) {
            tokens.append({Field::AmPm, 0, pattern.mid(i, 1), pattern.mid(i + 2, 1)});
            i += 3;
        } else if (c == u'"') {
            // An unclosed quote takes the rest of the pattern as text. `i = stop + 1` steps past
            // the closing quote, or past the end.
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.append({Field::Literal, 0, pattern.mid(i + 1, stop - i - 1), {}});
            i = stop + 1;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            tokens.append({Field::Literal, 0, pattern.mid(i + 1, 1), {}});
            i += 2;
        } else if (c == u'/' || c == u':') {
            tokens.append({c == u'/' ? Field::DateSeparator : Field::TimeSeparator, 0, {}, {}});
            ++i;
        } else if (letterField(c) != Field::Literal) {
            qsizetype end = i;
            // Letters are compared lowercased, so "dD" is one Day run of 2, while "dm" ends the
            // run at m.
            while (end < pattern.size() && pattern.at(end).toLower() == c.toLower())
                ++end;
            tokens.append({letterField(c), int(end - i), {}, {}});
            i = end;
        } else {
            tokens.append({Field::Literal, 0, QString(c), {}});
            ++i;
        }
    }
    return tokens;
}

bool isField(const Token &t)
{
    return t.field != Field::Literal && t.field != Field::DateSeparator
        && t.field != Field::TimeSeparator;
}

// "m" and "mm" right after an hour or right before a second are minutes, not months.
void resolveMinutes(QList<Token> &tokens)
{
    // Runs of three or more m are always month names. With separators skipped, "h:mm:ss" turns mm
    // into Minute, and "dd/mm/yyyy" keeps it as Month.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].field != Field::Month || tokens[i].count > 2)
            continue;
        qsizetype before = i - 1;
        while (before >= 0 && !isField(tokens[before]))
            --before;
        qsizetype after = i + 1;
        while (after < tokens.size() && !isField(tokens[after]))
            ++after;
        if ((before >= 0 && tokens[before].field == Field::Hour)
            || (after < tokens.size() && tokens[after].field == Field::Second))
            tokens[i].field = Field::Minute;
    }
}

// A count of 1 writes the bare number, and 2 or more pads to two digits: number(5, 2) is "05" and
// number(12, 1) is "12".
QString number(int value, int count) { return QString::number(value).rightJustified(count >= 2 ? 2 : 1, u'0'); }

} // namespace

QString formatDatePattern(const QDate &date, const QTime &time, const QString &pattern)
{
    QList<Token> tokens = tokenize(pattern);
    resolveMinutes(tokens);
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(),
                                        [](const Token &t) { return t.field == Field::AmPm; });
    const QLocale locale;
    QString out;
    for (const Token &t : tokens) {
        switch (t.field) {
        case Field::Literal: out += t.text; break;
        case Field::DateSeparator: out += DateLocale::dateSeparator(locale); break;
        case Field::TimeSeparator: out += DateLocale::timeSeparator(locale); break;
        // Three d give the locale's short weekday name and four or more the long name. dayOfWeek
        // counts Monday as 1, as dayName expects.
        case Field::Day:
            if (t.count <= 2)
                out += number(date.day(), t.count);
            else
                out += locale.dayName(date.dayOfWeek(), t.count == 3 ? QLocale::ShortFormat
                                                                      : QLocale::LongFormat);
            break;
        case Field::Month:
            if (t.count <= 2)
                out += number(date.month(), t.count);
            else
                out += locale.monthName(date.month(), t.count == 3 ? QLocale::ShortFormat
                                                                    : QLocale::LongFormat);
            break;
        case Field::Year:
            // A single y writes the day of the year (1 February is 32). "yy" and "yyy" write the
            // last two digits (2005 gives "05"), and four or more write the full year.
            if (t.count == 1)
                out += QString::number(date.dayOfYear());
            else if (t.count < 4)
                out += QString::number(date.year() % 100).rightJustified(2, u'0');
            else
                out += QString::number(date.year());
            break;
        case Field::Hour: {
            // Maps 0 to 12, 13 to 1 and 12 to 12: for hour 0, (0 + 11) % 12 + 1 = 12.
            const int hour = twelveHour ? (time.hour() + 11) % 12 + 1 : time.hour();
            out += number(hour, t.count);
            break;
        }
        case Field::Minute: out += number(time.minute(), t.count); break;
        case Field::Second: out += number(time.second(), t.count); break;
        // Hours 0 to 11 take the morning designator.
        case Field::AmPm: out += time.hour() < 12 ? t.text : t.pm; break;
        }
    }
    return out;
}

} // namespace VB
