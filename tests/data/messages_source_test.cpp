/*
 * Checks how the message source text is read: a number, a TAB and up to six texts with backslash
 * escapes per line. parseLine is tested on good and malformed lines, parse on whole sources with
 * comments, blank lines and order faults, and read on a missing file. Rows are compared through
 * MessageRows::describe, so a null text and an empty one count as different.
 */
#include "message_rows.h"

#include <gtest/gtest.h>

namespace {

using MessageSource::Row;

// Texts go by position, and nullptr leaves that text null, as for the third text of the Ready row.
Row row(int number, std::initializer_list<const char *> texts)
{
    Row result;
    result.number = number;
    int i = 0;
    for (const char *text : texts) {
        if (text)
            result.texts[i] = QString::fromUtf8(text);
        ++i;
    }
    return result;
}

struct GoodLine {
    const char *line;
    Row expected;
};

TEST(MessageSource, ReadsNumberTextsAndEscapes)
{
    // Trailing empty fields give null texts, and a text of spaces and trailing spaces are kept as
    // written.
    const GoodLine cases[] = {
        {"4\tHz", row(4, {"Hz"})},
        {"1\tEnglish\t\t\t\t\t", row(1, {"English"})},
        {"2\tReady\tBereit\t\tPr\xc3\xaat", row(2, {"Ready", "Bereit", nullptr, "Pr\xc3\xaat"})},
        {"316\tCollect envelope ", row(316, {"Collect envelope "})},
        {"7\ta\\tb\\rc\\nd\\\\e", row(7, {"a\tb\rc\nd\\e"})},
        // An escaped backslash followed by "n" is a backslash and an "n", not a line break.
        {"8\tC:\\\\new", row(8, {"C:\\new"})},
        {"9\tx\ty\\n", row(9, {"x", "y\n"})},
        {"10\t  \t", row(10, {"  "})},
    };
    for (const GoodLine &c : cases) {
        QString reason;
        const std::optional<Row> parsed =
            MessageSource::parseLine(QString::fromUtf8(c.line), &reason);
        ASSERT_TRUE(parsed) << c.line << ": " << reason.toStdString();
        EXPECT_EQ(MessageRows::describe(*parsed), MessageRows::describe(c.expected)) << c.line;
    }
}

struct BadLine {
    const char *line;
    const char *reason;
};

TEST(MessageSource, RefusesMalformedLines)
{
    // The number must be plain digits with no sign or space, above zero and in range. The English
    // text must be present and not empty. A backslash must start \t, \r, \n or \\, and a raw
    // carriage return or a seventh text also refuses the line.
    const BadLine cases[] = {
        {"12", "expected the number, a TAB and the English text"},
        {"Exit this program?", "expected the number"},
        {"\tHz", "\"\" is not a message number"},
        {" 4\tHz", "\" 4\" is not a message number"},
        {"x4\tHz", "\"x4\" is not a message number"},
        {"-4\tHz", "\"-4\" is not a message number"},
        {"0\tHz", "\"0\" is not a message number"},
        {"99999999999\tHz", "not a message number"},
        {"4\t", "message 4 has no English text"},
        {"4\t\tHertz", "message 4 has no English text"},
        {"4\tHz\\", "lone backslash"},
        {"4\tH\\qz", "unknown escape \\q"},
        {"4\tHz\tHertz\\", "lone backslash"},
        {"4\tHz\r", "raw carriage return"},
        {"4\ta\tb\tc\td\te\tf\tg", "more than 6 texts"},
    };
    for (const BadLine &c : cases) {
        QString reason;
        EXPECT_FALSE(MessageSource::parseLine(QString::fromUtf8(c.line), &reason)) << c.line;
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason)))
            << c.line << ": " << reason.toStdString();
    }
}

TEST(MessageSource, SkipsCommentsAndBlankLines)
{
    QList<Row> rows;
    QString error;
    // Lines starting with # and empty lines give no rows.
    ASSERT_TRUE(
        MessageSource::parse(u"# numbers and texts\n\n4\tHz\n# more\n5\tRPM\n", &rows, &error))
        << error.toStdString();
    EXPECT_EQ(MessageRows::describe(rows),
              MessageRows::describe({row(4, {"Hz"}), row(5, {"RPM"})}));
}

struct BadSource {
    const char16_t *source;
    const char *error;
};

TEST(MessageSource, NamesTheLineOfTheFirstFault)
{
    const BadSource cases[] = {
        {u"# header\n4\tHz\n\n5 RPM\n6\tok\n", "line 4: expected the number"},
        {u"4\tHz\n4\tHertz\n", "line 2: message 4 comes after message 4"},
        {u"5\tRPM\n4\tHz\n", "line 2: message 4 comes after message 5"},
        // A file saved with CR LF line ends fails on its first row instead of shipping stray CRs.
        {u"# header\r\n4\tHz\r\n", "line 2: a raw carriage return"},
    };
    for (const BadSource &c : cases) {
        QList<Row> rows;
        QString error;
        EXPECT_FALSE(MessageSource::parse(QStringView(c.source), &rows, &error)) << c.error;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

TEST(MessageSource, ReadNamesTheFileInItsErrors)
{
    QString error;
    QList<Row> rows;
    const QString missing = QStringLiteral("/nonexistent/messages.tsv");
    // The error begins with the path and ": ".
    EXPECT_FALSE(MessageSource::read(missing, &rows, &error));
    EXPECT_TRUE(error.startsWith(missing + QStringLiteral(": "))) << error.toStdString();
}

} // namespace
