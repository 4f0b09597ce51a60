// Reads the message source (messages.tsv) into rows, for the database generator and its tests.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace MessageSource {

// Languages 1 to 6 are the columns Lang1 to Lang6 of the messages database.
inline constexpr int LanguageCount = 6;

struct Row {
    int number = 0;
    // Texts of languages 1 to 6; a null text is a column that stays Null in the database.
    std::array<QString, LanguageCount> texts;
};

// Turns the escapes \t, \r, \n and \\ back into their characters. Anything else after a backslash
// is refused, so that a typo cannot silently become part of a shipped text.
inline std::optional<QString> unescape(QStringView field, QString *reason)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c == QLatin1Char('\r')) {
            *reason = QStringLiteral("a raw carriage return inside a text (write \\r)");
            return std::nullopt;
        }
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (++i == field.size()) {
            *reason = QStringLiteral("a text ends in a lone backslash (write \\\\)");
            return std::nullopt;
        }
        switch (field[i].unicode()) {
        case 't': text.append(QLatin1Char('\t')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        default:
            *reason = QStringLiteral("unknown escape \\%1").arg(field[i]);
            return std::nullopt;
        }
    }
    return text;
}

// One data line: the number, then the texts of languages 1 to 6, separated by TABs. Texts after
// the English one may be left out or empty.
inline std::optional<Row> parseLine(QStringView line, QString *reason)
{
    const QList<QStringView> fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2) {
        *reason = QStringLiteral("expected the number, a TAB and the English text");
        return std::nullopt;
    }
    if (fields.size() > 1 + LanguageCount) {
        *reason = QStringLiteral("more than %1 texts").arg(LanguageCount);
        return std::nullopt;
    }
    const QStringView number = fields[0];
    bool isNumber = !number.isEmpty();
    for (const QChar c : number)
        isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    Row row;
    row.number = isNumber ? number.toInt(&isNumber) : 0;
    if (!isNumber || row.number < 1) {
        *reason = QStringLiteral("\"%1\" is not a message number (1 or more)").arg(number);
        return std::nullopt;
    }
    if (fields[1].isEmpty()) {
        *reason = QStringLiteral("message %1 has no English text").arg(row.number);
        return std::nullopt;
    }
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            continue;
        std::optional<QString> text = unescape(fields[i], reason);
        if (!text)
            return std::nullopt;
        row.texts[i - 1] = *text;
    }
    return row;
}

// A whole source text. Blank lines and lines starting with "#" are skipped; every other line must
// be a row, and the numbers must rise, so each number has exactly one row.
inline bool parse(QStringView source, QList<Row> *rows, QString *error)
{
    rows->clear();
    const QList<QStringView> lines = source.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString reason;
        std::optional<Row> row = parseLine(line, &reason);
        if (row && !rows->isEmpty() && row->number <= rows->constLast().number) {
            reason = QStringLiteral("message %1 comes after message %2; numbers must rise")
                         .arg(row->number)
                         .arg(rows->constLast().number);
            row.reset();
        }
        if (!row) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(reason);
            return false;
        }
        rows->append(*row);
    }
    return true;
}

// The source file, in UTF-8; errors name the file and the line.
inline bool read(const QString &path, QList<Row> *rows, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (!parse(QString::fromUtf8(file.readAll()), rows, error)) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return true;
}

} // namespace MessageSource
