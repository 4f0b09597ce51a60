// The logging record, its line in the data-log file, the file's header, names and estimates, and
// the writer that puts the file in place only whole.
#include "instrument/data_logger_bytes.h"
#include "instrument/data_logger_file.h"
#include "support/locale_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace DataLogger;

namespace {

// The text `RecordLine` writes for `At1430` under the English locale, month before day.
const QString Date = QStringLiteral("3/5/2008 2:30:00 PM");
// `march5` takes seconds after midnight: 14.5 × 3600 = 52200 seconds, which is 2:30 PM.
const std::int32_t At1430 = LoggerBytes::march5(14.5 * 3600);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A marker is returned when the file cannot be opened, so a missing file never compares equal
    // to an empty or earlier one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each row pairs the two leading bytes with the fields the reader must take from them, and the
// time must pass through unchanged.
TEST(DataLoggerRecordTest, FieldsComeFromTheirBits)
{
    const struct {
        std::uint8_t byte0, byte1;
        int kind, stop, frequencyUnit, unit;
    } cases[] = {
        {0xC0, 0x42, 3, 0, 1, 2},
        {0x30, 0x00, 0, 6, 0, 0},
        {0x68, 0x80, 1, 5, 2, 0},
        {0x98, 0xFF, 2, 3, 3, 63},
        {0xFF, 0x3F, 3, 7, 0, 63},
    };
    for (const auto &c : cases) {
        QByteArray bytes = LoggerBytes::measurement(c.byte0, c.byte1, At1430, 1.5f);
        const auto record = ReadLoggerRecord(bytes);
        ASSERT_TRUE(record) << int(c.byte0);
        EXPECT_EQ(record->RecordKind, c.kind) << int(c.byte0);
        EXPECT_EQ(record->StopReason, c.stop) << int(c.byte0);
        EXPECT_EQ(record->FrequencyUnit, c.frequencyUnit) << int(c.byte1);
        EXPECT_EQ(record->InstrumentUnit, c.unit) << int(c.byte1);
        EXPECT_EQ(record->LogTime, At1430);
    }
    const auto full = ReadLoggerRecord(LoggerBytes::measurement(0xC0, 0x42, At1430, 2.5f, 3.0f, 10.0f));
    ASSERT_TRUE(full);
    EXPECT_FLOAT_EQ(full->TotalValue, 2.5f);
    // The expected values show amplitudes stepping by 0.1 and frequencies by 1 from the given
    // starts, so index 9 gives 3.0 + 0.9 and 10 + 9.
    EXPECT_FLOAT_EQ(full->Amplitude[9], 3.9f);
    EXPECT_FLOAT_EQ(full->Frequency[0], 10.0f);
    EXPECT_FLOAT_EQ(full->Frequency[9], 19.0f);
}

TEST(DataLoggerRecordTest, RepliesShorterThanTheirRecordAreNoRecord)
{
    const QByteArray measured = LoggerBytes::measurement(0xC0, 0x42, At1430, 1);
    const QByteArray stopped = LoggerBytes::entry(0x30, At1430);
    // A stop entry needs more than 5 bytes and a measurement more than 89. Trailing bytes beyond a
    // whole record are ignored.
    const struct {
        QByteArray bytes;
        bool isRecord;
    } cases[] = {
        {QByteArray(), false},
        {stopped.left(5), false},
        {stopped, true},
        {measured.left(6), false},
        {measured.left(89), false},
        {measured, true},
        {measured + QByteArray(10, 'x'), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadLoggerRecord(c.bytes).has_value(), c.isRecord) << c.bytes.size();
}

class DataLoggerLineTest : public EnglishLocaleTest {};

TEST_F(DataLoggerLineTest, LinesOfEveryKind)
{
    // The ten pairs of a measurement built with the default starts: amplitudes 1.00 to 1.90 with
    // two decimals, frequencies 50 to 59, each field followed by " ; ".
    const QString pairsOf1 = [] {
        QString s;
        for (int n = 0; n < 10; ++n)
            s += QString::number(1 + n / 10.0, 'f', 2) + QStringLiteral(" ; %1 ; ").arg(50 + n);
        return s;
    }();
    const struct {
        std::int32_t recordNo;
        QByteArray bytes;
        QString line;
    } cases[] = {
        {1, LoggerBytes::measurement(0xC0, 0x42, At1430, 3.14159f),
         "1 ; " + Date + " ; 3.14 ; mm/s P ; " + pairsOf1},
        {7, LoggerBytes::entry(0x30, At1430), "7 ; " + Date + " ; Stoped by the user ; "},
        {12, LoggerBytes::entry(0x68, At1430), "12 ; " + Date + " ; Stoped - LOW BATTERY ; "},
        {3, LoggerBytes::entry(0x98, At1430), "3 ; " + Date + " ; "},
        // Stop reasons count only in records without values.
        {4, LoggerBytes::entry(0x40, LoggerBytes::march5(0)), "4 ; 3/5/2008 ; "},
        {100000, LoggerBytes::entry(0x00, At1430), "100000 ; " + Date + " ; "},
    };
    for (const auto &c : cases) {
        const auto record = ReadLoggerRecord(c.bytes);
        ASSERT_TRUE(record);
        EXPECT_EQ(RecordLine(c.recordNo, *record), c.line);
    }
}

TEST_F(DataLoggerLineTest, FrequenciesAreWholeAndInCyclesPerMinuteUnlessTheUnitSaysSo)
{
    const struct {
        std::uint8_t units;
        const char *first, *last;
    } cases[] = {{0x42, "50", "59"}, {0x02, "2982", "3522"}, {0x82, "2982", "3522"}, {0xC2, "2982", "3522"}};
    for (const auto &c : cases) {
        const auto record = ReadLoggerRecord(LoggerBytes::measurement(0xC0, c.units, At1430, 1));
        // A measurement line splits into 25 fields: record, date, total, unit, ten
        // amplitude/frequency pairs, and an empty field after the trailing separator. Fields 5 and
        // 23 are the first and last frequency.
        const QStringList fields = RecordLine(1, *record).split(QStringLiteral(" ; "));
        ASSERT_EQ(fields.size(), 25) << int(c.units);
        EXPECT_EQ(fields[5], c.first) << int(c.units);
        EXPECT_EQ(fields[23], c.last) << int(c.units);
        EXPECT_EQ(fields[24], "");
    }
}

TEST_F(DataLoggerLineTest, UnknownUnitsGiveNoUnitAndGeneralNumbers)
{
    for (std::uint8_t unit : {30, 45, 63}) {
        const auto record = ReadLoggerRecord(LoggerBytes::measurement(0xC0, unit, At1430, 3.14159f, 0.5f));
        const QStringList fields = RecordLine(1, *record).split(QStringLiteral(" ; "));
        ASSERT_EQ(fields.size(), 25);
        // An unknown unit code shows the total and the amplitude with their own general digits and
        // leaves the unit field empty.
        EXPECT_EQ(fields[2], "3.14159") << int(unit);
        EXPECT_EQ(fields[3], "") << int(unit);
        EXPECT_EQ(fields[4], "0.5") << int(unit);
    }
}

TEST(DataLoggerLocaleTest, NumbersTakeTheUsersDecimalSeparator)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const auto record = ReadLoggerRecord(LoggerBytes::measurement(0xC0, 0x42, At1430, 3.14159f));
    const QStringList fields = RecordLine(1, *record).split(QStringLiteral(" ; "));
    ASSERT_EQ(fields.size(), 25);
    EXPECT_EQ(fields[2], "3,14");
}

TEST(DataLoggerFileTest, HeaderNamesAndEstimates)
{
    // The header is three lines: a title, a line holding one space, and the column names.
    EXPECT_EQ(HeaderLines(),
              QStringList({"DRAVON Data logging file", " ",
                           "Record;Date and Time;Total Value; Meas Unit;Amplitude[1];Frequency[1];"
                           "Amplitude[2];Frequency[2];Amplitude[3];Frequency[3];Amplitude[4];Frequency[4];"
                           "Amplitude[5];Frequency[5];Amplitude[6];Frequency[6];Amplitude[7];Frequency[7];"
                           "Amplitude[8];Frequency[8];Amplitude[9];Frequency[9];Amplitude[10];Frequency[10];"}));
    EXPECT_EQ(DefaultFileName(QStringLiteral("/home/ann/Documents"), QDate(2007, 3, 5)),
              "/home/ann/Documents/DRLogging_05_03_2007.csv");
    EXPECT_EQ(DefaultFileName(QStringLiteral("/d"), QDate(2026, 12, 31)), "/d/DRLogging_31_12_2026.csv");
    // The estimates work out to 0.13 seconds per record: 100 records give 13 s, and 30000 give
    // 3900 s, which is 01:05:00. The file name puts the day before the month.
    EXPECT_EQ(DownloadEstimate(100), "Estimate time to download the file : 00:00:13");
    EXPECT_EQ(RemainingEstimate(1000 - 900), "Estimate time remaining : 00:00:13");
    EXPECT_EQ(DownloadEstimate(30000), "Estimate time to download the file : 01:05:00");
    EXPECT_EQ(DownloadEstimate(0), "Estimate time to download the file : 00:00:00");
}

TEST(DataLoggerFileTest, TheDefaultFolderIsTheUsersDocuments)
{
    const QString folder = DefaultFolder();
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_NE(QDir(folder).absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
}

TEST(DataLoggerFileTest, AMissingDocumentsFolderIsMade)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // `HOME` is pointed at an empty temporary folder so the documents folder does not exist yet,
    // and it is restored right after the call, before any expectation can end the test.
    qputenv("HOME", home.path().toLocal8Bit());
    const QString folder = DefaultFolder();
    qputenv("HOME", oldHome);
    EXPECT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST(DataLoggerFileTest, DialogNamesEndInCsv)
{
    const struct {
        const char *chosen, *name;
    } cases[] = {
        {"log", "log.csv"},         {"  /tmp/log  ", "/tmp/log.csv"}, {"a.CSV", "a.CSV"},
        {"a.csv ", "a.csv"},        {"a.txt", "a.txt.csv"},           {"csv", "csv.csv"},
        {"/d/x.Csv", "/d/x.Csv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DialogFileName(QString::fromUtf8(c.chosen)), c.name) << c.chosen;
}

TEST(DataLoggerFileTest, TheWriterPutsTheFileInPlaceOnlyWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    CsvWriter dropped;
    ASSERT_TRUE(dropped.open(path));
    ASSERT_TRUE(dropped.writeLine(QStringLiteral("1 ; x ; ")));
    // `cancel` drops what was written: the earlier file keeps its bytes, and no other file is left
    // in the folder.
    dropped.cancel();
    EXPECT_EQ(readAll(path), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"log.csv"}));

    CsvWriter kept;
    ASSERT_TRUE(kept.open(path));
    ASSERT_TRUE(kept.writeLine(QString::fromUtf8("2 ; \u00B5m ; ")));
    // Lines written before `commit` are not yet in place at the path.
    EXPECT_EQ(readAll(path), "earlier");
    ASSERT_TRUE(kept.commit());
    // The committed file holds the header lines and then the written line, each ending in CR LF,
    // with µ written as the single Latin-1 byte 0xB5.
    EXPECT_EQ(readAll(path), "DRAVON Data logging file\r\n \r\n" + HeaderLines()[2].toLatin1()
                                 + "\r\n2 ; \xB5m ; \r\n");

    CsvWriter nowhere;
    // A path in a folder that does not exist fails to open, sets an error text, and makes later
    // writes fail.
    EXPECT_FALSE(nowhere.open(dir.filePath(QStringLiteral("no/such/folder/log.csv"))));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_FALSE(nowhere.writeLine(QStringLiteral("x")));
}
