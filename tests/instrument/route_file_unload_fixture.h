// The ground of the route-file unload's tests: the simulated instrument behind a fault-injecting
// converter, holding a measured route of six records (three vibration records, two of them with
// a spectrum, a temperature, a speed and one not measured); a recording window; and an earlier
// route file at the chosen name, which every run that does not get past its last record must
// leave byte for byte.
#pragma once

#include "instrument/route_file.h"
#include "instrument/route_file_unload.h"
#include "instrument_rig.h"
#include "platform/sql/sql_connection.h"
#include "recording_view.h"
#include "support/file_bytes.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

// The route-to-file window as the unload sees it: it records states, reports and progress, and
// the files of `folder` as the user could see them while the report is shown.
class RecordingFileView : public RecordingStates<RouteFileUnload::RouteFileView> {
public:
    QList<float> progress;
    QString folder;
    QStringList filesAtReport;

    void drawProgress(float fraction) override { progress << fraction; }
    void showReport(const QString &text) override
    {
        RecordingStates::showReport(text);
        if (!folder.isEmpty())
            filesAtReport = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

inline QByteArray measuredFileRecord(std::uint8_t kindFlags, int recordNo)
{
    MeasuredRecord r;
    r.MeasuredFlag = 1;
    r.KindFlags = kindFlags;
    r.RecordNo = std::int16_t(recordNo);
    r.ItemID = 100 + recordNo;
    r.VelRMS = 2.5f;
    r.hasPeaks = (kindFlags & 0x07) != 0;
    return MeasuredRecords::Encode(r);
}

inline QByteArray spectrumPayload(int size, char fill)
{
    QByteArray bytes(size, fill);
    bytes[0] = char(size & 0xFF);
    return bytes;
}

// The whole data area of a reply whose data were `payload`.
inline QByteArray replyArea(const QByteArray &payload)
{
    return payload + QByteArray(InstrumentFrame::DataSize - payload.size(), '\0');
}

class RouteFileUnloadFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t RegisterId = 7;
    static constexpr const char *RouteFileName = "Monday.DRR";

    std::unique_ptr<InstrumentRig> rig;
    InstrumentSessionState state;
    RecordingFileView view;
    ScopedPrompter prompts;
    QTemporaryDir dir;
    QString file;
    // The working file of the run under way, while it runs.
    QString working;
    // What stood at the route file's name before the run.
    QByteArray earlier;
    SimulatedInstrument &instrument() { return rig->instrument; }
    FaultyUsbSerial &faulty() { return rig->faulty; }

    void SetUp() override
    {
        rig = std::make_unique<InstrumentRig>([this] { view.processEvents(); });
        state = InstrumentSessionState();
        state.FirmwareVersion = QStringLiteral("4.18");
        view = RecordingFileView();
        file = dir.filePath(QString::fromLatin1(RouteFileName));
        // Record 1 vibration with a long spectrum, 2 temperature, 3 vibration with bearing
        // condition and a shorter spectrum, 4 speed, 5 vibration whose spectrum is empty, 6 not
        // measured.
        auto &route = instrument().route;
        route.hasRoute = true;
        route.databaseId = RegisterId;
        route.name = "Monday round";
        route.recordCount = 6;
        route.measured = {{1, measuredFileRecord(1, 1)}, {2, measuredFileRecord(8, 2)},
                          {3, measuredFileRecord(3, 3)}, {4, measuredFileRecord(16, 4)},
                          {5, measuredFileRecord(1, 5)}};
        route.spectra = {{1, spectrumPayload(600, 'a')}, {3, spectrumPayload(300, 'b')}};
        writeEarlierFile();
    }

    // The route file of an earlier unload: one row of record 99 and its InfoDB row.
    void writeEarlierFile()
    {
        const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file);
        ASSERT_TRUE(draft);
        {
            const auto db = RouteFile::Open(draft->path(), nullptr);
            ASSERT_TRUE(db);
            RouteFile::DataRow row;
            row.measType = RouteFile::Temperature;
            row.record = {0x3C, 21, 0, 34, 99};
            row.recContents = QByteArray(InstrumentFrame::DataSize, 'e');
            RouteFile::InfoRow info;
            info.routeName = QStringLiteral("Earlier round");
            ASSERT_TRUE(RouteFile::StoreRow(*db, row) && RouteFile::StoreInfo(*db, info));
        }
        ASSERT_EQ(draft->putInPlace(nullptr), Platform::Replacement::Replaced);
        earlier = FileBytes::read(file);
        ASSERT_FALSE(earlier.isEmpty());
    }

    // Begins the route file, asks for the header as the window's handshake does, lets
    // `beforeRun` change the working file and runs the unload; the route file in the making
    // goes when the run ends, as in the window.
    RouteFileUnload::RouteFileOutcome unload(const std::function<void()> &beforeRun = {})
    {
        QString error;
        const std::unique_ptr<RouteFile::Draft> draft = modTransferFile::CreateRouteFile(file, &error);
        EXPECT_TRUE(draft) << error.toStdString();
        if (!draft)
            return {};
        return unloadInto(*draft, beforeRun);
    }

    RouteFileUnload::RouteFileOutcome unloadInto(RouteFile::Draft &draft,
                                                 const std::function<void()> &beforeRun = {})
    {
        working = draft.path();
        EXPECT_TRUE(InstrumentSession::Proceed_GH(rig->link, state));
        instrument().forgetRequests();
        if (beforeRun)
            beforeRun();
        view.folder = dir.path();
        RouteFileUnload::RouteFileContext context{rig->link, state, view, draft, RegisterId,
                                                  QStringLiteral("DR000123"), 46000.5};
        return RouteFileUnload::TransferRecords(context);
    }

    // Runs `sql` on the working file of the run under way.
    void runOnWorkingFile(const QString &sql)
    {
        auto db = SqlConnection::openSqlite(working, nullptr);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(sql)) << db->lastError().toStdString();
    }

    QStringList filesInFolder() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The run left the earlier route file byte for byte and nothing beside it, already while
    // its report was shown.
    void expectEarlierFileKept(const std::string &what)
    {
        EXPECT_TRUE(FileBytes::read(file) == earlier) << what << ": the earlier route file changed";
        expectNothingBeside(what);
    }

    void expectNothingBeside(const std::string &what)
    {
        const QStringList alone{QString::fromLatin1(RouteFileName)};
        EXPECT_EQ(filesInFolder(), alone) << what;
        if (!view.reports.isEmpty()) {
            EXPECT_EQ(view.filesAtReport, alone) << what << ", while the report was shown";
        }
    }

    // The rows stored: each once, in the order of their records, each as the instrument gave
    // it. Returns the record numbers of the rows.
    QList<int> checkRows(const RouteFile::Contents &contents, const std::string &what)
    {
        QList<int> records;
        qint64 lastId = 0;
        for (const RouteFile::DataRow &row : contents.rows) {
            const int k = row.record.address;
            EXPECT_EQ(row.dataId, lastId + 1) << what;
            lastId = row.dataId;
            EXPECT_TRUE(records.isEmpty() || k > records.back()) << what << " record " << k;
            records << k;
            const QByteArray payload = instrument().route.measured.value(k);
            EXPECT_EQ(row.recContents, replyArea(payload)) << what << " record " << k;
            EXPECT_EQ(row.record.length, payload.size()) << what;
            EXPECT_EQ(row.record.flag, 0x3C) << what;
            EXPECT_EQ(row.record.command, 21) << what;
            EXPECT_EQ(row.record.status, 0) << what;
            EXPECT_EQ(row.measType, RouteFile::KindOf(std::uint8_t(payload[1]))) << what;
            if (row.hasSpectrum) {
                const QByteArray spectrumBytes = instrument().route.spectra.value(k);
                EXPECT_EQ(row.specData, replyArea(spectrumBytes)) << what << " record " << k;
                EXPECT_EQ(row.spectrum.length, spectrumBytes.size()) << what;
                EXPECT_EQ(row.spectrum.command, 37) << what;
                EXPECT_EQ(row.spectrum.address, k) << what;
            } else {
                EXPECT_EQ(row.spectrum.flag + row.spectrum.command + row.spectrum.length
                              + row.spectrum.address,
                          0)
                    << what;
            }
        }
        return records;
    }

    // The route file at the name is the whole new one: every measured record once, in order,
    // and its InfoDB row; nothing is left beside it.
    void expectWholeNewFile(const std::string &what)
    {
        const RouteFile::Contents contents = RouteFile::Read(file);
        ASSERT_TRUE(contents.opened) << what << ": " << contents.error.toStdString();
        EXPECT_EQ(checkRows(contents, what), QList<int>({1, 2, 3, 4, 5})) << what;
        ASSERT_TRUE(contents.info) << what;
        EXPECT_EQ(contents.info->routeName, "Monday round") << what;
        EXPECT_EQ(contents.info->measured, 5) << what;
        expectNothingBeside(what);
    }
};
