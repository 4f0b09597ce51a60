#include "platform/system/profile_file.h"

#include "platform/text/cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace ProfileFile {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// One line of the file as the profile functions see it.
struct Line {
    enum Kind { Other, Comment, Section, Entry } kind = Other;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed
};

Line parse(const QString &text)
{
    Line line;
    const QString trimmed = trimBlanks(text);
    if (trimmed.startsWith(u';')) {
        line.kind = Line::Comment;
    } else if (trimmed.startsWith(u'[')) {
        line.kind = Line::Section;
        const qsizetype close = trimmed.indexOf(u']');
        line.name = trimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
    } else if (const qsizetype eq = trimmed.indexOf(u'='); eq > 0) {
        line.kind = Line::Entry;
        line.name = trimBlanks(trimmed.left(eq));
        line.value = trimBlanks(trimmed.mid(eq + 1));
    }
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString CrLf = QStringLiteral("\r\n");

// The line end a file uses: that of its first line; CR LF for a file without any.
QString lineEndOf(const QString &text)
{
    const qsizetype feed = text.indexOf(u'\n');
    return feed < 0 || (feed > 0 && text.at(feed - 1) == u'\r') ? CrLf : QStringLiteral("\n");
}

// The lines of a file without their line ends, or nothing when the file cannot be read;
// *lineEnd, when given, gets the line end the file uses.
std::optional<QStringList> readLines(const QString &file, QString *lineEnd = nullptr)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = Cp1252::decode(f.readAll());
    if (lineEnd)
        *lineEnd = lineEndOf(text);
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) // the line end of the last line starts no new line
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// Index of the first header of `section`, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line line = parse(lines.at(i));
        if (line.kind == Line::Section && sameName(line.name, section))
            return i;
    }
    return -1;
}

// The value as a reader gets it: trimmed by the file's parser, then cut to the maximum length.
// Blanks that end up last after the cut stay, as they did for the classic readers.
QString readerValue(const QString &value)
{
    return trimBlanks(value).left(MaxValueLength);
}

[[nodiscard]] bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool breaksLine(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Changes the key of the section that starts at `header`, keeping the name as the file spells
// it, or adds it after the section's last line that is neither blank nor a comment, so comments
// and blank lines that lead into the next section stay in front of it.
void setEntry(QStringList &lines, qsizetype header, const QString &key, const QString &value)
{
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const Line line = parse(lines.at(i));
        if (line.kind == Line::Section)
            break;
        if (line.kind == Line::Entry && sameName(line.name, key)) {
            lines[i] = line.name + u'=' + value;
            return;
        }
        if (line.kind != Line::Comment && !trimBlanks(lines.at(i)).isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, key + u'=' + value);
}

} // namespace

QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const std::optional<QStringList> lines = readLines(file);
    if (!lines)
        return readerValue(defaultValue);
    const QString wantedSection = trimBlanks(section);
    const QString wantedKey = trimBlanks(key);
    const qsizetype header = findSection(*lines, wantedSection);
    if (header < 0)
        return readerValue(defaultValue);
    for (qsizetype i = header + 1; i < lines->size(); ++i) {
        const Line line = parse(lines->at(i));
        if (line.kind == Line::Section)
            break;
        if (line.kind == Line::Entry && sameName(line.name, wantedKey))
            return readerValue(line.value);
    }
    return readerValue(defaultValue);
}

bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[')
        || keyName.startsWith(u';') || sectionName.contains(u']') || breaksLine(sectionName)
        || breaksLine(keyName) || breaksLine(value))
        return false;

    QStringList lines;
    QString lineEnd = CrLf;
    if (QFile::exists(file)) {
        std::optional<QStringList> existing = readLines(file, &lineEnd);
        if (!existing)
            return false;
        lines = std::move(*existing);
    }

    const qsizetype header = findSection(lines, sectionName);
    if (header < 0) {
        if (!lines.isEmpty() && !trimBlanks(lines.last()).isEmpty())
            lines.append(QString());
        lines.append(u'[' + sectionName + u']');
        lines.append(keyName + u'=' + value);
    } else {
        setEntry(lines, header, keyName, value);
    }

    QString text;
    for (const QString &line : lines)
        text += line + lineEnd;
    return saveBytes(file, Cp1252::encode(text));
}

bool writeTextFile(const QString &path, const QString &text)
{
    return saveBytes(path, Cp1252::encode(text));
}

} // namespace ProfileFile
