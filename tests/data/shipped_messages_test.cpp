#include "message_rows.h"
#include "shipped_message_rows.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The messages database of the program folder, as the build wrote it from data/messages.tsv.
namespace {

using MessageSource::Row;

QString shippedDatabase() { return QStringLiteral(TAVREL_BIN_DIR "/MessageTL.mdb"); }

// Rows by number from the shipped database, read once for all tests.
const QList<Row> &shippedRows()
{
    static const QList<Row> rows = MessageRows::readDatabase(shippedDatabase());
    return rows;
}

std::optional<Row> shipped(int number)
{
    for (const Row &row : shippedRows()) {
        if (row.number == number)
            return row;
    }
    return std::nullopt;
}

TEST(ShippedMessages, HoldsOneRowPerSourceLine)
{
    EXPECT_EQ(shippedRows().size(), TAVREL_MESSAGE_ROWS);
}

TEST(ShippedMessages, MatchTheSourceTextForText)
{
    QList<Row> source;
    QString error;
    const QString sourcePath = QStringLiteral(TAVREL_SOURCE_DIR "/data/messages.tsv");
    ASSERT_TRUE(MessageSource::read(sourcePath, &source, &error)) << error.toStdString();
    EXPECT_EQ(MessageRows::describe(shippedRows()), MessageRows::describe(source));
}

TEST(ShippedMessages, FirstRowNamesTheLanguagesAndSecondOffersOnlyEnglish)
{
    // Row 1 names the languages; row 2 (message 2) has a text exactly in the columns of the
    // languages the first-run choice offers.
    Row names;
    names.number = 1;
    names.texts[0] = QStringLiteral("English");
    Row second;
    second.number = 2;
    second.texts[0] = QStringLiteral("Reading database settings");
    ASSERT_TRUE(shipped(1) && shipped(2));
    EXPECT_EQ(MessageRows::describe(*shipped(1)), MessageRows::describe(names));
    EXPECT_EQ(MessageRows::describe(*shipped(2)), MessageRows::describe(second));
}

struct Known {
    int number;
    const char *english;
};

TEST(ShippedMessages, KnownMessagesHaveTheirEnglishText)
{
    const Known cases[] = {
        {4, "Hz"},
        {5, "RPM"},
        {80, "g"},
        {81, "mm/s"},
        {82, "um"},
        {83, "inch/s"},
        {84, "mils"},
        {85, "RMS"},
        {86, "Peak"},
        {87, "P-P"},
        {88, "Exit this program?"},
        {89, "Unable to display Help Contents. There is no Help associated with this project."},
        {91, "Ok"},
        {92, "Cancel"},
        {365, "Invalid Tavrel database format"},
        {463, "mm/s2"},
        {467, "mV"},
        // Trailing blanks and doubled blanks are part of these texts.
        {316, "Collect envelope "},
        {346, "Error durring reading route definiton from database "},
        {10010, "Press 'Try again' button  to continue..."},
    };
    for (const Known &c : cases) {
        const std::optional<Row> row = shipped(c.number);
        ASSERT_TRUE(row) << "message " << c.number;
        EXPECT_EQ(row->texts[0], QString::fromUtf8(c.english)) << "message " << c.number;
    }
}

// Every message the instrument code asks for by number is shipped, so a translated run shows
// it translated instead of the English text in the code. The code names each number as a
// literal in the call, where this check can see it.
TEST(ShippedMessages, EveryMessageOfTheInstrumentCodeIsShipped)
{
    // msg(number, "English") and transferText(number, "English"); the helpers' own definitions
    // take "int number".
    static const QRegularExpression helperCall(
        QStringLiteral(R"(\b(?:msg|transferText)\(\s*([^,()]*?)\s*,)"));
    // TranslateMessage(english, number); the helpers pass their parameter "number" on.
    static const QRegularExpression translateCall(
        QStringLiteral(R"(TranslateMessage\((.*?),\s*(\w+)\s*\))"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList missing;
    QStringList notLiteral;
    int numbers = 0;
    const auto check = [&](const QString &number, const QString &file) {
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok) {
            notLiteral << file + QStringLiteral(": ") + number;
            return;
        }
        ++numbers;
        if (!shipped(n))
            missing << file + QStringLiteral(": ") + number;
    };
    QDirIterator files(QStringLiteral(TAVREL_SOURCE_DIR "/src/instrument"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = QString::fromUtf8(file.readAll());
        const QString name = QFileInfo(path).fileName();
        for (const auto &m : helperCall.globalMatch(code)) {
            if (!m.captured(1).startsWith(QLatin1String("int ")))
                check(m.captured(1), name);
        }
        for (const auto &m : translateCall.globalMatch(code)) {
            if (m.captured(2) != QLatin1String("number"))
                check(m.captured(2), name);
        }
    }
    EXPECT_GT(numbers, 0);
    EXPECT_TRUE(notLiteral.isEmpty()) << "numbers that are not literals: "
                                      << notLiteral.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "not shipped: " << missing.join(QStringLiteral("; ")).toStdString();
}

TEST(ShippedMessages, EveryMessageBelongsToAKnownWindow)
{
    // The translators' editor joins Translate with FormTable and shows only the rows that match.
    EXPECT_EQ(MessageRows::count(shippedDatabase(),
                                 QStringLiteral("SELECT COUNT(*) FROM Translate "
                                                "INNER JOIN FormTable "
                                                "ON FormTable.FormID = Translate.FormNameID")),
              TAVREL_MESSAGE_ROWS);
}

} // namespace
