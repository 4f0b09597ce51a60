// The transfer file: its records written and read back, files that are not transfer files or
// are cut short, keys and dates, and the import of its records into a measurement database.
#include "documents/machine_notes.h"
#include "instrument/transfer_file.h"
#include "instrument/transfer_file_import.h"
#include "routes/route_database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using modDatabaseDAO::TransferKind;

// Fills every field the round-trip test compares, deriving the six totals from rms (1.5 gives 1.5,
// 3, 4.5, 6, 7.5 and 9), so rows built with different rms differ in all of them. SpecData holds
// four raw floats, sixteen bytes in the machine's own byte order.
MeasurementRecord sampleMeasurement(double date, float rms = 1.5f)
{
    MeasurementRecord r;
    r.MeasDate = date;
    r.TransDate = date + 1;
    r.UnitCode = 3;
    r.AverageCode = 2;
    r.MeasSpeed = 1480;
    r.BC = 0.25f;
    r.NoLines = 4;
    r.BandWidth = 2.5f;
    r.ValuePeakMaxV = 3.25f;
    r.FreqPeakMaxV = 24.75f;
    r.TotalRMSD = rms;
    r.TotalRMSV = rms * 2;
    r.TotalRMSA = rms * 3;
    r.TotalPeakD = rms * 4;
    r.TotalPeakV = rms * 5;
    r.TotalPeakA = rms * 6;
    for (float line : {0.5f, 1.0f, 4.0f, 2.0f})
        r.SpecData.append(reinterpret_cast<const char *>(&line), 4);
    r.Note = QStringLiteral("bearing noise");
    r.Sensitivity = 100;
    r.Unit = QStringLiteral("mm/s");
    return r;
}

// A measurement row. The flag is the row's kind: 0 lists as K and 1 as R in the round-trip test.
// The last value is what the listing shows as the destination and what a read returns as Note.
TransferFile::Row measurementRow(qint32 id, double date, int flag = 0, float rms = 1.5f)
{
    return TransferFile::Row{id, flag, sampleMeasurement(date, rms), QStringLiteral("Pump 1A H")};
}

// A note row carries its text, encoded by NoteBytes, in SpecData and has a null destination; flag
// 2 lists as B and flag 3 as A.
TransferFile::Row noteRow(qint32 id, double date, const QString &text, int flag = 2)
{
    MeasurementRecord r;
    r.MeasDate = date;
    r.SpecData = TransferFile::NoteBytes(text);
    return TransferFile::Row{id, flag, r, QVariant()};
}

// Joins the listing's keys with single spaces, e.g. "K17 R18 B3 A4", so that one comparison checks
// both the kinds and their order.
QString listKeys(const modDatabaseDAO::TransferListing &listing)
{
    QStringList keys;
    for (const auto &item : listing.items)
        keys << item.key;
    return keys.join(QLatin1Char(' '));
}

// The file with its second row filed under the first row's place (rowid), as a damaged file may
// hold them: SQLite lists both, and a delete of one takes the other along unread.
QByteArray withSecondRowInFirstsPlace(QByteArray file)
{
    // Bytes 16 and 17 of an SQLite file hold the page size, big-endian. Page 1 starts at offset 0,
    // so page 2 starts one page size in.
    const int pageSize = (quint8(file[16]) << 8) | quint8(file[17]);
    const qsizetype page = pageSize; // the table Data is the second page of a new file
    // Gives an empty result unless page 2 is whole, is a leaf table page (type 0x0D) and holds at
    // least two cells, as the two-row file written by the caller does.
    if (file.size() < page + pageSize || quint8(file[page]) != 0x0D
        || ((quint8(file[page + 3]) << 8) | quint8(file[page + 4])) < 2)
        return {};
    // Offsets 10 and 11 of a leaf page hold the second entry of the cell pointer array, so cell is
    // where the second row's record begins.
    const qsizetype cell = page + ((quint8(file[page + 10]) << 8) | quint8(file[page + 11]));
    qsizetype rowid = cell;
    // A cell starts with the payload length as a varint whose bytes keep the high bit set until
    // the last one; the rowid varint follows it.
    while (quint8(file[rowid]) & 0x80) // past the payload length
        ++rowid;
    ++rowid;
    // The second row's rowid must be the single byte 2. Setting it to 1 gives both rows rowid 1
    // without changing the size of anything on the page.
    if (file[rowid] != 2)
        return {};
    file[rowid] = 1;
    return file;
}

// QTemporaryDir removes its directory with the fixture, so one test's files never reach another
// test.
class TransferFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("field.tr3")) const { return dir.filePath(name); }
    // Reports Write's error text on failure but still returns the path, so the test goes on to
    // check whatever was written.
    QString write(const QList<TransferFile::Row> &rows, const QString &name = QStringLiteral("field.tr3"))
    {
        QString error;
        EXPECT_TRUE(TransferFile::Write(path(name), rows, &error)) << error.toStdString();
        return path(name);
    }
};

TEST_F(TransferFileTest, RecordsComeBackAsWritten)
{
    // Four rows, one per listed kind: flags 0 and 1 on measurements, 2 and 3 on notes. The
    // non-ASCII letter checks that the note text survives encoding.
    const QString file = write({measurementRow(17, 46000.25), measurementRow(18, 46001.5, 1),
                                noteRow(3, 46002.75, QStringLiteral("oil changed \u00e9"), 2),
                                noteRow(4, 46003, QStringLiteral("remark"), 3)});
    const auto listing = modDatabaseDAO::ReadTransferFileRecords(file);
    ASSERT_TRUE(listing.opened) << listing.error.toStdString();
    EXPECT_TRUE(listing.hasRows);
    // The listing keeps file order and puts each kind's letter before the id.
    EXPECT_EQ(listKeys(listing), QStringLiteral("K17 R18 B3 A4"));
    EXPECT_EQ(listing.items[0].measDate, 46000.25);
    EXPECT_EQ(listing.items[0].destination, QStringLiteral("Pump 1A H"));
    // A note row's null destination is listed as a single blank.
    EXPECT_EQ(listing.items[2].destination, QStringLiteral(" "));
    EXPECT_EQ(listing.items[1].icon, 14);

    MeasurementRecord back;
    ASSERT_TRUE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Measurement, 17}, file, back));
    const MeasurementRecord sent = sampleMeasurement(46000.25);
    EXPECT_EQ(back.MeasDate, sent.MeasDate);
    EXPECT_EQ(back.TransDate, sent.TransDate);
    EXPECT_EQ(back.UnitCode, sent.UnitCode);
    EXPECT_EQ(back.AverageCode, sent.AverageCode);
    EXPECT_EQ(back.MeasSpeed, sent.MeasSpeed);
    EXPECT_EQ(back.BC, sent.BC);
    EXPECT_EQ(back.NoLines, sent.NoLines);
    EXPECT_EQ(back.BandWidth, sent.BandWidth);
    EXPECT_EQ(back.ValuePeakMaxV, sent.ValuePeakMaxV);
    EXPECT_EQ(back.FreqPeakMaxV, sent.FreqPeakMaxV);
    EXPECT_EQ(back.TotalPeakA, sent.TotalPeakA);
    EXPECT_EQ(back.SpecData, sent.SpecData);
    // Note comes back from the row's destination, not from the sample's own Note text.
    EXPECT_EQ(back.Note, QStringLiteral("Pump 1A H"));   // the destination is the note
    EXPECT_EQ(back.Unit, sent.Unit);

    MeasurementRecord run;
    ASSERT_TRUE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Run, 18}, file, run));
    EXPECT_EQ(run.FlagByte, 1);
    // A note leaves FlagByte as the caller put it and carries its text in SpecData.
    MeasurementRecord note;
    note.FlagByte = 0;
    ASSERT_TRUE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Note, 3}, file, note));
    EXPECT_EQ(note.FlagByte, 0);
    EXPECT_EQ(TransferFile::NoteTextOf(note.SpecData), QStringLiteral("oil changed \u00e9"));

    EXPECT_FALSE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Note, 99}, file, note));
    // A number is read only as the kind it is listed as.
    EXPECT_FALSE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Measurement, 3}, file, note));
    EXPECT_FALSE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Run, 17}, file, note));
}

TEST_F(TransferFileTest, RowsOfOtherKindsAreNotListedAndDeletingTakesTheFirstOfAnId)
{
    // A row with a null flag has no kind, and flag 4 is none of the four listed kinds, so neither
    // row appears; both rows with id 7 do.
    TransferFile::Row nullKind = measurementRow(5, 46000);
    nullKind.flagByte = QVariant();
    const QString file = write({measurementRow(7, 46000), nullKind, measurementRow(6, 46000, 4),
                                measurementRow(7, 46001)});
    auto listing = modDatabaseDAO::ReadTransferFileRecords(file);
    EXPECT_EQ(listKeys(listing), QStringLiteral("K7 K7"));

    // Delete gives true when a row was removed and false when no row of that kind and id exists.
    // It gives no value only when the file itself is refused, as the refusal test shows.
    EXPECT_EQ(modDatabaseDAO::DeleteTransferFileRecord({TransferKind::Measurement, 7}, file),
              std::optional<bool>(true));
    listing = modDatabaseDAO::ReadTransferFileRecords(file);
    ASSERT_EQ(listing.items.size(), 1);
    // Of the two K7 rows, the first one written (date 46000) was removed and the later one is
    // left.
    EXPECT_EQ(listing.items[0].measDate, 46001);
    EXPECT_EQ(modDatabaseDAO::DeleteTransferFileRecord({TransferKind::Measurement, 42}, file),
              std::optional<bool>(false));

    // A file with no rows still opens; hasRows is what tells it apart from a file with records.
    const QString empty = write({}, QStringLiteral("empty.tr3"));
    listing = modDatabaseDAO::ReadTransferFileRecords(empty);
    EXPECT_TRUE(listing.opened);
    EXPECT_FALSE(listing.hasRows);
}

// Rows of one number and different kinds: deleting one kind leaves the others, whatever their
// order in the table.
TEST_F(TransferFileTest, DeletingTakesTheRowOfTheNumberAndKind)
{
    // left is the listing expected after the delete; deleting the same key a second time must find
    // nothing.
    struct Case {
        const char *name;
        TransferKind kind;
        std::optional<bool> deleted;
        const char *left;
    };
    const Case cases[] = {
        {"the note", TransferKind::Note, true, "K5 R5 A5 K6"},
        {"the measurement", TransferKind::Measurement, true, "B5 R5 A5 K6"},
        {"the run", TransferKind::Run, true, "B5 K5 A5 K6"},
        {"the remark", TransferKind::Remark, true, "B5 K5 R5 K6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Id 5 appears once in each of the four kinds, with id 6 as a bystander that every case
        // expects to remain. Each case writes its own file, so the deletes do not add up.
        const QString file = write({noteRow(5, 46000, QStringLiteral("n")), measurementRow(5, 46000.5),
                                    measurementRow(5, 46001, 1), noteRow(5, 46001.5, QStringLiteral("r"), 3),
                                    measurementRow(6, 46002)},
                                   QString::fromLatin1(c.name) + QStringLiteral(".tr3"));
        EXPECT_EQ(modDatabaseDAO::DeleteTransferFileRecord({c.kind, 5}, file), c.deleted);
        EXPECT_EQ(listKeys(modDatabaseDAO::ReadTransferFileRecords(file)), QString::fromLatin1(c.left));
        EXPECT_EQ(modDatabaseDAO::DeleteTransferFileRecord({c.kind, 5}, file), std::optional<bool>(false));
    }
}

// A file that is not a transfer file, or is cut short, is refused with a reason and stays as it
// was; reading and deleting refuse it too.
TEST_F(TransferFileTest, FilesThatAreNotTransferFilesAreRefusedUntouched)
{
    // The long note makes the file larger than 2048 bytes, so cutting it in half loses content
    // well past the 100-byte SQLite header that the header-only case keeps.
    const QString good = write({measurementRow(1, 46000), measurementRow(2, 46001), noteRow(3, 46002, QString(2000, QLatin1Char('x')))});
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    ASSERT_GT(whole.size(), 2048);

    const QString pair = write({measurementRow(1, 46000), measurementRow(2, 46001)},
                               QStringLiteral("pair.tr3"));
    QFile pairFile(pair);
    ASSERT_TRUE(pairFile.open(QIODevice::ReadOnly));
    // An empty result means the page layout did not match, and the damaged case would then test
    // nothing.
    const QByteArray damaged = withSecondRowInFirstsPlace(pairFile.readAll());
    ASSERT_FALSE(damaged.isEmpty());

    // Two kilobytes of zeros with the Jet signature text at offset 4, which the listing must
    // report as MS Access.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };
    // Each reason is matched case-insensitively as a substring of the listing's error. An empty
    // file is reported as having no table Data, not as "not a database".
    const Case cases[] = {
        {"text", "RecordID;FlagByte\n1;0\n", "not a database"},
        {"jet", jet, "MS Access"},
        {"cut", whole.left(whole.size() / 2), "malformed"},
        {"header only", whole.left(100), "malformed"},
        {"empty", QByteArray(), "no table Data"},
        {"two rows in one place", damaged, "damaged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".tr3"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();

        // Listing, reading and deleting must all refuse the same file: listing with no items,
        // reading with a reason, and deleting with no value.
        const auto listing = modDatabaseDAO::ReadTransferFileRecords(file);
        EXPECT_FALSE(listing.opened);
        EXPECT_TRUE(listing.items.isEmpty());
        EXPECT_TRUE(listing.error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << listing.error.toStdString();
        MeasurementRecord r;
        QString why;
        EXPECT_FALSE(modDatabaseDAO::ReadTransferFileRecord({TransferKind::Measurement, 1}, file, r, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(modDatabaseDAO::DeleteTransferFileRecord({TransferKind::Measurement, 1}, file)
                         .has_value());

        // None of the three calls may change the file's bytes, including the empty file's.
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), c.bytes);
    }
    // Listing a file that does not exist fails and does not create the file.
    const auto missing = modDatabaseDAO::ReadTransferFileRecords(path(QStringLiteral("none.tr3")));
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.tr3"))));
}

TEST_F(TransferFileTest, ListedRowsNeedAnIdThatFitsAndADate)
{
    struct Case {
        const char *name;
        QVariant recordId;
        QVariant measDate;
        bool listed;
    };
    // Each case overwrites the single row's id and date through SQL. A row that fails makes opened
    // false, not just an empty list. Text ids and ISO date text are accepted, while ids beyond 32
    // bits, fractional ids and nulls are not.
    const Case cases[] = {
        {"plain", 12, 46000.25, true},
        {"id as text", QStringLiteral("12"), 46000.25, true},
        {"iso date", 12, QStringLiteral("2025-12-09T06:00:00"), true},
        {"id past 32 bits", qlonglong(1) << 33, 46000.5, false},
        {"fractional id", 1.5, 46000.5, false},
        {"null id", QVariant(), 46000.5, false},
        {"null date", 12, QVariant(), false},
        {"date text", 12, QStringLiteral("next Tuesday"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".tr3"));
        ASSERT_TRUE(TransferFile::Write(file, {measurementRow(1, 46000)}));
        {
            auto raw = SqlConnection::openSqlite(file, nullptr);
            ASSERT_TRUE(raw);
            ASSERT_TRUE(raw->exec(QStringLiteral("UPDATE Data SET RecordID = ?, measDate = ?"),
                                  {c.recordId, c.measDate}));
        }
        const auto listing = modDatabaseDAO::ReadTransferFileRecords(file);
        EXPECT_EQ(listing.opened, c.listed) << listing.error.toStdString();
        if (c.listed) {
            ASSERT_EQ(listing.items.size(), 1);
            // Whatever type the id and date were stored as, the listing gives key K12 and day
            // number 46000.25.
            EXPECT_EQ(listing.items[0].key, QStringLiteral("K12"));
            EXPECT_EQ(listing.items[0].measDate, 46000.25);
        }
    }
}

TEST(TransferFileKeys, KeysCarryAKindAndAThirtyTwoBitId)
{
    struct Case {
        const char *key;
        bool valid;
        TransferKind kind;
        qint32 id;
    };
    // A valid key is one kind letter followed by a signed decimal that fits in 32 bits, so
    // 2147483647 passes and 2147483648 fails. Blanks, trailing text and a missing number are
    // refused.
    const Case cases[] = {
        {"K17", true, TransferKind::Measurement, 17},
        {"R0", true, TransferKind::Run, 0},
        {"B2147483647", true, TransferKind::Note, 2147483647},
        {"A-5", true, TransferKind::Remark, -5},
        {"K2147483648", false, TransferKind::Measurement, 0},
        {"K", false, TransferKind::Measurement, 0},
        {"X5", false, TransferKind::Measurement, 0},
        {"K 5", false, TransferKind::Measurement, 0},
        {"K5x", false, TransferKind::Measurement, 0},
        {"K1;DROP", false, TransferKind::Measurement, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const auto parsed = TransferFile::ParseKey(QString::fromLatin1(c.key));
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->kind, c.kind);
            EXPECT_EQ(parsed->recordId, c.id);
            // ListKey must rebuild exactly the text that was parsed, so keys round-trip.
            EXPECT_EQ(TransferFile::ListKey(c.kind, c.id), QString::fromLatin1(c.key));
        }
    }
}

} // namespace

namespace {

TEST(TransferTargets, RecordsGoOntoTheNodesTheirKindTakes)
{
    using modDatabaseDAO::TransferKind;
    struct Case {
        const char *name;
        TransferKind kind;
        const char *node, *parent, *grandparent;
        bool filed;
        bool direction;
        qint32 id;
    };
    // In these cases, measurements and runs are filed only on direction nodes, with the
    // direction's number as id. Notes and remarks go onto machine M2 (id 2) whether it is the
    // node, its parent or its grandparent. Temperature points, plants and the root take nothing,
    // and direction keys with a sign or beyond 32 bits are refused.
    const Case cases[] = {
        {"measurement on a direction", TransferKind::Measurement, "D7", "S3", "M2", true, true, 7},
        {"run on a direction", TransferKind::Run, "D8", "S3", "M2", true, true, 8},
        {"measurement on a machine", TransferKind::Measurement, "M2", "I1", "R", false, false, 0},
        {"measurement on a point", TransferKind::Measurement, "S3", "M2", "I1", false, false, 0},
        {"measurement on the root", TransferKind::Measurement, "R", "", "", false, false, 0},
        {"note on a machine", TransferKind::Note, "M2", "I1", "R", true, false, 2},
        {"note on a point", TransferKind::Remark, "S3", "M2", "I1", true, false, 2},
        {"note on a direction", TransferKind::Note, "D7", "S3", "M2", true, false, 2},
        {"note on a temperature point", TransferKind::Note, "T4", "M2", "I1", false, false, 0},
        {"note on a plant", TransferKind::Note, "I1", "R", "", false, false, 0},
        {"direction id past 32 bits", TransferKind::Measurement, "D4294967296", "S3", "M2", false, false, 0},
        {"direction key with a sign", TransferKind::Measurement, "D-7", "S3", "M2", false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = TransferImport::TargetOf(c.kind, QString::fromLatin1(c.node),
                                                     QString::fromLatin1(c.parent),
                                                     QString::fromLatin1(c.grandparent));
        ASSERT_EQ(target.has_value(), c.filed);
        if (c.filed) {
            EXPECT_EQ(target->direction, c.direction);
            EXPECT_EQ(target->id, c.id);
        }
    }
}

} // namespace

namespace {

TEST(TransferListSelection, TheItemBesideTheRemovedOneIsSelected)
{
    struct Case {
        int removed, remaining;
        std::optional<int> selected;
    };
    // Each case gives the removed position, the count left after removal and the expected
    // selection, where none means nothing is selected. The failure message shows the count before
    // removal.
    const Case cases[] = {{5, 5, 4}, {1, 3, 1}, {2, 2, 2}, {2, 1, std::nullopt}, {1, 0, std::nullopt},
                          {3, 2, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(TransferImport::PositionAfterRemoval(c.removed, c.remaining), c.selected)
            << c.removed << " of " << c.remaining + 1;
}

} // namespace

namespace {

TEST(TransferListWidth, TheListGrowsForItsRowsAsFarAsTheScreenLeavesRoom)
{
    struct Case {
        const char *name;
        int wanted, screen, widening;
    };
    // A list designed 233 pixels wide in a window of 516.
    const Case cases[] = {
        {"rows that fit", 200, 1600, 0},
        {"rows a little wider", 300, 1600, 67},
        {"rows wider than the screen allows", 2000, 1024, 819 - 516},
        {"a screen narrower than the design", 400, 600, 0},
        {"no screen known", 400, 0, 167},
    };
    // With a design width of 233 in a window of 516, rows of 300 widen the list by 300 - 233 = 67,
    // and rows that fit widen it by 0. With no screen known (0), 400-wide rows get the full 400 -
    // 233 = 167. On a 1024 screen the window may grow only to 819, so 2000-wide rows widen it by
    // 303.
    for (const Case &c : cases)
        EXPECT_EQ(TransferImport::ListWidening(c.wanted, 233, 516, c.screen), c.widening) << c.name;
}

} // namespace
