// The route file: its tables as they are made, an earlier file replaced only when the new one is
// put in place, paths that cannot take a route file, files that are no route files, and rows
// read back.
#include "instrument/route_file.h"
#include "platform/sql/sql_connection.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder, which is removed with everything in it when the test
// ends.
class RouteFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) { return dir.filePath(name); }

    // "name type default pk" of each column of a table, in order.
    static QStringList columnsOf(Connection &file, const QString &table)
    {
        QStringList columns;
        const auto rows = file.query(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)"),
                                     {table});
        for (int r = 0; rows && r < rows->size(); ++r)
            columns << QStringLiteral("%1 %2 %3%4")
                           .arg(rows->value(r, 0).toString(), rows->value(r, 1).toString(),
                                rows->value(r, 2).isNull() ? QStringLiteral("-") : rows->value(r, 2).toString(),
                                rows->value(r, 3).toInt() ? QStringLiteral(" key") : QString());
        return columns;
    }

    // Files in the folder, so that a failed creation is seen to leave nothing behind.
    QStringList filesInFolder() const
    {
        // Only files are listed, hidden ones included. A working file left beside the route file
        // therefore shows up, while folders made by a test do not.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // An empty route file at `file`, made and put in place.
    static bool makeRouteFile(const QString &file)
    {
        // True only when the draft was made and putting it in place reports Replaced. No error
        // text is collected.
        const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file);
        return draft && draft->putInPlace(nullptr) == Platform::Replacement::Replaced;
    }
};

} // namespace

TEST_F(RouteFileTest, ANewFileHoldsBothTablesWithTheirColumnsInOrderAndNoRows)
{
    const QString file = path("Monday.DRR");
    QString error;
    // The schema is checked through SQLite directly, not through the route-file reader.
    const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file, &error);
    ASSERT_TRUE(draft) << error.toStdString();
    ASSERT_EQ(draft->putInPlace(&error), Platform::Replacement::Replaced) << error.toStdString();
    auto db = SqlConnection::openSqlite(file, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // Internal sqlite tables are left out and the names sorted, so Data must come before InfoDB.
    const auto tables = db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                 "AND name NOT LIKE 'sqlite%' ORDER BY name"));
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 2);
    EXPECT_EQ(tables->value(0, 0).toString(), "Data");
    EXPECT_EQ(tables->value(1, 0).toString(), "InfoDB");
    EXPECT_EQ(columnsOf(*db, "Data"),
              QStringList({"DataID INTEGER - key", "MeasType INTEGER 0", "Flag_M INTEGER 0",
                           "Cmd_M INTEGER 0", "Status_M INTEGER 0", "Lenght_M INTEGER 0",
                           "Addres_M INTEGER 0", "Flag_S INTEGER 0", "Cmd_S INTEGER 0",
                           "Status_S INTEGER 0", "Lenght_S INTEGER 0", "Addres_S INTEGER 0",
                           "RecContents BLOB -", "Specdata BLOB -"}));
    EXPECT_EQ(columnsOf(*db, "InfoDB"),
              QStringList({"TimeStamp REAL 0", "FileType INTEGER 0", "Version INTEGER 0",
                           "DatabaseID INTEGER 0", "RouteName TEXT '0'", "TotalMeas INTEGER 0",
                           "Measured INTEGER 0", "VibrationM INTEGER 0", "TemperatureM INTEGER 0",
                           "SpeedM INTEGER 0", "DRAVON_SN TEXT '0'", "DRAVON_Firmware TEXT '0'"}));
    // Joins the index list of Data with each index's columns, to show that DataIDIndex is unique
    // and covers DataID.
    const auto index = db->query(QStringLiteral("SELECT il.\"unique\", ii.name FROM pragma_index_list('Data') il, "
                                                "pragma_index_info(il.name) ii WHERE il.name = 'DataIDIndex'"));
    ASSERT_TRUE(index && index->size() == 1);
    EXPECT_EQ(index->value(0, 0).toInt(), 1);
    EXPECT_EQ(index->value(0, 1).toString(), "DataID");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Data")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoDB")).toInt(), 0);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(filesInFolder(), QStringList({"Monday.DRR"}));

    // Defaults of a row given nothing but its contents; the first row is number 1.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Data (RecContents) VALUES (x'01')")));
    // A Data row given only its contents gets DataID 1 and zero defaults, and Specdata stays NULL,
    // giving "1/0/0/1". The three InfoDB text defaults each read '0' and the REAL timestamp 0
    // renders as "0.0", so the concatenation is "0000.0".
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO InfoDB (FileType) VALUES (1)")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DataID || '/' || MeasType || '/' || Lenght_S || '/' || "
                                        "(Specdata IS NULL) FROM Data")).toString(),
              "1/0/0/1");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RouteName || DRAVON_SN || DRAVON_Firmware || TimeStamp FROM InfoDB"))
                  .toString(),
              "0000.0");
}

// Whatever stands at the name stays as it was while the new file is made and filled, and when
// the new file is dropped unfinished; only putting it in place replaces it.
TEST_F(RouteFileTest, AnEarlierFileIsReplacedOnlyWhenTheNewOneIsPutInPlace)
{
    const QString file = path("route.drr");
    // The earlier file is a route file holding one stored row, so its bytes differ from an empty
    // one and any replacement would show in before.
    ASSERT_TRUE(makeRouteFile(file));
    {
        auto db = RouteFile::Open(file, nullptr);
        ASSERT_TRUE(db);
        RouteFile::DataRow row;
        row.measType = 1;
        row.recContents = QByteArray(4097, 'x');
        ASSERT_TRUE(RouteFile::StoreRow(*db, row));
    }
    const QByteArray before = FileBytes::read(file);
    {
        const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file);
        ASSERT_TRUE(draft);
        // The draft must sit in the same folder as the name and already open as a route file,
        // while the earlier bytes stay untouched.
        EXPECT_EQ(QFileInfo(draft->path()).absolutePath(), QFileInfo(file).absolutePath());
        EXPECT_TRUE(RouteFile::Read(draft->path()).opened);
        EXPECT_TRUE(FileBytes::read(file) == before) << "the earlier route file changed";
    }
    // Leaving the scope destroys the unfinished draft. The earlier file stays, and no working file
    // remains beside it.
    EXPECT_TRUE(FileBytes::read(file) == before) << "a draft dropped unfinished replaces nothing";
    EXPECT_EQ(filesInFolder(), QStringList({"route.drr"}));
    ASSERT_TRUE(makeRouteFile(file));
    const RouteFile::Contents again = RouteFile::Read(file);
    EXPECT_TRUE(again.opened) << again.error.toStdString();
    // The fresh file replacing the filled one has no rows, so nothing of the earlier file is
    // carried over.
    EXPECT_TRUE(again.rows.isEmpty());

    // A file of another kind is replaced too: the user confirmed the overwrite.
    ASSERT_TRUE(FileBytes::write(file, "some notes"));
    // The same path replaces plain text, and the folder again holds only the one name.
    ASSERT_TRUE(makeRouteFile(file));
    EXPECT_TRUE(RouteFile::Read(file).opened);
    EXPECT_EQ(filesInFolder(), QStringList({"route.drr"}));
    // Put in place, the file has the modes of a document.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                               | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Paths where no route file can be made: the creation fails with a reason, and whatever was
// there stays as it was, with nothing half-made beside it.
TEST_F(RouteFileTest, PathsThatCannotTakeARouteFileAreRefusedAndKeepWhatWasThere)
{
    // 2048 zero bytes with "Standard Jet DB" at offset 4 form the head of an MS Access file, which
    // creation must refuse by that header.
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    ASSERT_TRUE(FileBytes::write(path("old.DRR"), jet));
    ASSERT_TRUE(FileBytes::write(path("locked.DRR"), "keep me"));
    // The owner may only read this file, and the refusal must name it read-only.
    QFile::setPermissions(path("locked.DRR"), QFile::ReadOwner);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.DRR"));
    ASSERT_TRUE(FileBytes::write(path("plain"), "a file, no folder"));
    const struct {
        QString file;
        QByteArray before;
        const char *reason;
    } cases[] = {
        {path("old.DRR"), jet, "MS Access route file"},
        {path("locked.DRR"), "keep me", "read-only"},
        {path("folder.DRR"), {}, "is a folder"},
        {path("no/such/folder/x.DRR"), {}, "cannot be written"},
        {path("plain/inside.DRR"), {}, "cannot be written"},
        {QStringLiteral("  "), {}, "No route file"},
    };
    const QStringList before = filesInFolder();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString error;
        EXPECT_FALSE(modTransferFile::CreateRouteFile(c.file, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // Cases with content are compared byte for byte afterwards, while those with an empty
        // before had nothing to keep.
        if (!c.before.isEmpty()) {
            EXPECT_EQ(FileBytes::read(c.file), c.before);
        }
    }
    // The listing must equal the one taken before the cases, so no refused creation leaves a
    // working file behind.
    EXPECT_EQ(filesInFolder(), before);
}

// Files that are no route files are refused by name with a reason when they are opened for the
// unload or read back.
TEST_F(RouteFileTest, FilesThatAreNotRouteFilesAreRefusedWhenOpened)
{
    QByteArray jet(2048, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    {
        // other.DRR is a SQLite database with a Data table of another shape and no InfoDB, and it
        // must be refused for lacking the tables.
        auto other = SqlConnection::openSqlite(path("other.DRR"), nullptr, true);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE Data (x INTEGER)")));
    }
    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"jet.DRR", jet, "MS Access"},
        {"text.DRR", "MeasType;Flag_M\n", "not a database"},
        {"other.DRR", {}, "lacks the tables"},
        {"missing.DRR", {}, "does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(FileBytes::write(file, c.bytes));
        }
        QString error;
        // Open and Read must give the same reason for each file, and neither may change its bytes.
        EXPECT_FALSE(RouteFile::Open(file, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        const RouteFile::Contents contents = RouteFile::Read(file);
        EXPECT_FALSE(contents.opened);
        EXPECT_TRUE(contents.error.contains(QLatin1String(c.reason)));
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(FileBytes::read(file), c.bytes);
        }
    }
}

TEST_F(RouteFileTest, RowsAndTheInfoRowReadBackAsStored)
{
    const QString file = path("route.DRR");
    ASSERT_TRUE(makeRouteFile(file));
    {
        auto db = RouteFile::Open(file, nullptr);
        ASSERT_TRUE(db);
        RouteFile::DataRow vibration;
        vibration.measType = RouteFile::Vibration;
        // The five values fill flag, command, status, length and address in the column order, as
        // the later checks on spectrum.length 400 and record.address 2 show.
        vibration.record = {0x3C, 21, 0, 114, 1};
        vibration.spectrum = {0x3C, 37, 0, 400, 1};
        vibration.recContents = QByteArray(4097, '\1');
        vibration.specData = QByteArray(4097, '\2');
        vibration.hasSpectrum = true;
        RouteFile::DataRow temperature;
        temperature.measType = RouteFile::Temperature;
        temperature.record = {0x3C, 21, 0, 34, 2};
        temperature.recContents = QByteArray(4097, '\3');
        ASSERT_TRUE(RouteFile::StoreRow(*db, vibration));
        ASSERT_TRUE(RouteFile::StoreRow(*db, temperature));
        RouteFile::InfoRow info;
        info.timeStamp = 46000.25;
        info.databaseId = 7;
        // The 300-character name is longer than the column holds and must come back cut, not
        // refused.
        info.routeName = QString(300, QLatin1Char('r'));
        info.totalMeas = 3;
        info.measured = 2;
        info.vibration = 1;
        info.temperature = 1;
        info.serialNumber = "000123";
        info.firmware = "4.18";
        ASSERT_TRUE(RouteFile::StoreInfo(*db, info));
    }
    const RouteFile::Contents contents = RouteFile::Read(file);
    ASSERT_TRUE(contents.opened) << contents.error.toStdString();
    ASSERT_EQ(contents.rows.size(), 2);
    // Rows come back in the order they were stored, numbered from 1. The temperature row stored no
    // spectrum, so its spectrum fields read as zero.
    EXPECT_EQ(contents.rows[0].dataId, 1);
    EXPECT_EQ(contents.rows[1].dataId, 2);
    EXPECT_EQ(contents.rows[0].spectrum.length, 400);
    EXPECT_EQ(contents.rows[0].specData, QByteArray(4097, '\2'));
    EXPECT_EQ(contents.rows[1].record.address, 2);
    EXPECT_FALSE(contents.rows[1].hasSpectrum);
    EXPECT_EQ(contents.rows[1].spectrum.flag, 0);
    ASSERT_TRUE(contents.info);
    EXPECT_EQ(contents.info->routeName.size(), 255) << "a text column holds 255 characters";
    EXPECT_EQ(contents.info->measured, 2);
    EXPECT_EQ(contents.info->serialNumber, "000123");
    EXPECT_DOUBLE_EQ(contents.info->timeStamp, 46000.25);
}

TEST_F(RouteFileTest, TheKindOfARecordFollowsItsFirstKindBit)
{
    // Among bits 1, 2 and 4 any set bit gives Vibration, 8 gives Temperature and 16 gives Speed,
    // and with several set the lowest wins. So 9 (1+8) is Vibration, 24 (8+16) is Temperature and
    // 0x17 (16+4+2+1) is Vibration. 32, 0xE0 and 0 hold none of these bits and give NoKind.
    const struct {
        int flags;
        RouteFile::Kind kind;
    } cases[] = {
        {1, RouteFile::Vibration},  {2, RouteFile::Vibration},    {4, RouteFile::Vibration},
        {9, RouteFile::Vibration},  {8, RouteFile::Temperature},  {24, RouteFile::Temperature},
        {16, RouteFile::Speed},     {32, RouteFile::NoKind},      {0, RouteFile::NoKind},
        {0xE0, RouteFile::NoKind},  {0x17, RouteFile::Vibration},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RouteFile::KindOf(std::uint8_t(c.flags)), c.kind) << c.flags;
}

// The fuzz target's seeds are route files the reader takes whole.
TEST_F(RouteFileTest, TheFuzzSeedsReadBack)
{
    // The corpus is found through the source-tree path compiled in, and names are sorted so that
    // failures list in a fixed order.
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/route_file_fuzz"));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString &name : seeds) {
        const RouteFile::Contents contents = RouteFile::Read(corpus.filePath(name));
        EXPECT_TRUE(contents.opened) << name.toStdString() << ": " << contents.error.toStdString();
        EXPECT_FALSE(contents.rows.isEmpty()) << name.toStdString();
    }
    // two_rows.DRR pins exact content: a first row with a spectrum, a second without, and an info
    // row with its route name.
    const RouteFile::Contents seed = RouteFile::Read(corpus.filePath(QStringLiteral("two_rows.DRR")));
    ASSERT_EQ(seed.rows.size(), 2);
    EXPECT_TRUE(seed.rows[0].hasSpectrum);
    EXPECT_FALSE(seed.rows[1].hasSpectrum);
    ASSERT_TRUE(seed.info);
    EXPECT_EQ(seed.info->routeName, "Monday round");
}
