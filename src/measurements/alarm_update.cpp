#include "measurements/alarm_update.h"

#include "database/queries/id_batches.h"
#include "shared/busy_pointer.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/database_progress.h"
#include "measurements/direction_alarm_batch.h"
#include "shared/units.h"
#include "platform/windows/command_bar.h"
#include "platform/sql/connection.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/refused_change.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <tuple>

namespace modDatabase {

namespace {

// A batch of judgements shares one transaction (an SQLite commit costs a disk flush); the
// event loop runs between batches only, so that no other command's statements fall into it.
// Directions are judged a set-based batch at a time; the judgements of the other points, one
// statement or more each, in batches bounded by count and time.
constexpr int BatchItems = 50;
constexpr qint64 BatchMilliseconds = 100;

std::optional<QList<qint32>> idList(Connection &connection, const QString &sql)
{
    const std::optional<ResultSet> rows = connection.query(sql);
    if (!rows)
        return std::nullopt;
    QList<qint32> ids;
    ids.reserve(rows->size());
    for (int i = 0; i < rows->size(); ++i)
        ids << rows->value(i, 0).toInt();
    return ids;
}

// An update yields to the event loop, where the command could be clicked again.
bool updateRunning = false;

struct RunningUpdate {
    RunningUpdate() { updateRunning = true; }
    ~RunningUpdate() { updateRunning = false; }
    RunningUpdate(const RunningUpdate &) = delete;
    RunningUpdate &operator=(const RunningUpdate &) = delete;
};

// Hides the progress display however the update ends.
struct ProgressShown {
    ProgressShown() { ShowDatabaseProgress(true); }
    ~ProgressShown() { ShowDatabaseProgress(false); }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;
};

} // namespace

void SetManualEntryAlarmJudge(PointAlarmJudge judge)
{
    globals().Hooks.ManualEntryAlarmJudge = std::move(judge);
}

namespace {

enum class AlarmUpdateEnd { Finished, Stopped, Failed };

// How an update ended, with the engine's reason when it failed (empty when the engine gave
// none).
struct AlarmUpdateOutcome {
    AlarmUpdateEnd end = AlarmUpdateEnd::Failed;
    QString reason;
};

// The update. Every level changes only where its new value is written: a direction in the
// transaction of its batch, a point that is not a vibration point in that of its batch, and the
// points, machines and plants that take the highest level below them in one last transaction,
// together with the stamp that clears the record's mark. An update that is cut off anywhere
// leaves each level as it was or as the finished update sets it, and the record marked; one
// that Escape stops writes no parent level (they would be computed from a partial judgement).
AlarmUpdateOutcome updateAllLevels(Connection &connection)
{
    const auto failed = [&connection] {
        return AlarmUpdateOutcome{AlarmUpdateEnd::Failed, connection.lastError()};
    };
    const QString progressText =
        ModShare::TranslateMessage(QStringLiteral("Upgrading database alarms status"), 401);
    MainConnectionBusyScope connectionBusy;
    BusyPointer busy;
    ProgressShown progress;
    globals().AbortFlag = false;

    const std::optional<QString> key = modONLINE::MarkAlarmStatusUpdating(connection);
    if (!key)
        return failed();
    auto directions = idList(connection, QStringLiteral(" SELECT DirectionID FROM Direction "));
    if (!directions)
        return failed();
    const auto points =
        idList(connection, QStringLiteral(" SELECT PointID FROM Point WHERE FlagKey<>'0'"));
    if (!points)
        return failed();

    const PointAlarmJudge pointJudge = globals().Hooks.ManualEntryAlarmJudge;
    const bool metric = ModShare::MetricUnits();
    const qsizetype total = directions->size() + (pointJudge ? points->size() : 0);
    qsizetype done = 0;
    const auto aborted = [] { return globals().AbortFlag; };
    // Each item is drawn before it is judged, so the bar moves once over both lists.
    const auto draw = [&] { DrawDatabaseProgress(float(done) / float(total), progressText); };

    // The directions in the order of their ids, so that each batch is one range of ids. A
    // failed read or write stops the update; its batch is rolled back.
    std::sort(directions->begin(), directions->end());
    for (const QList<qint32> &batch : IdBatches(*directions)) {
        if (aborted())
            break;
        const bool written = inTransaction(connection, [&] {
            DirectionAlarmBatch judged;
            if (!judged.read(connection, batch.first(), batch.last()))
                return false;
            QList<QPair<qint32, int>> levels;
            for (qint32 id : batch) {
                if (aborted())
                    break;
                draw();
                levels << qMakePair(id, judged.judge(id, metric));
                ++done;
            }
            return WriteDirectionLevels(connection, levels);
        });
        if (!written)
            return failed();
        QCoreApplication::processEvents();
    }

    // The other points once every direction has its level, which a point's own level includes.
    for (qsizetype next = 0; pointJudge && next < points->size() && !aborted();) {
        const bool written = inTransaction(connection, [&] {
            QElapsedTimer batchTime;
            batchTime.start();
            for (int inBatch = 0; next < points->size() && inBatch < BatchItems
                                  && batchTime.elapsed() < BatchMilliseconds && !aborted();
                 ++inBatch) {
                draw();
                // Judged without raising: the parents take their levels in the roll-up. A point
                // whose judgement failed leaves its level unknown: the batch goes.
                const qint32 point = (*points)[next];
                const std::optional<int> level = pointJudge(connection, point, false);
                if (!level || !WriteValuePointLevel(connection, point, *level))
                    return false;
                ++next;
                ++done;
            }
            return true;
        });
        if (!written)
            return failed();
        QCoreApplication::processEvents();
    }

    if (aborted() || done != total)
        return {AlarmUpdateEnd::Stopped, QString()};
    if (!inTransaction(connection, [&] {
            return RollUpAlarmLevels(connection, bool(pointJudge))
                   && modONLINE::StampAlarmStatusUpdated(connection, *key);
        }))
        return failed();
    return {AlarmUpdateEnd::Finished, QString()};
}

} // namespace

bool UpdateAllAlarmStatus(Connection &connection)
{
    if (updateRunning)
        return false;
    RunningUpdate running;
    return updateAllLevels(connection).end == AlarmUpdateEnd::Finished;
}

} // namespace modDatabase

namespace modONLINE {

void ConfirmAlarmStatusUpdate(CommandBar &bar, Connection *connection)
{
    if (modDatabase::updateRunning)
        return;
    const QString title = ModShare::TranslateMessage(QStringLiteral("Update alarm status"), 32);
    const CommandTool *refresh = bar.tool(QStringLiteral("butARefresh"));
    if (refresh && refresh->checked()) {
        prompter().message(
            ModShare::TranslateMessage(QStringLiteral("No any changes in alarm status"), 361)
                + QLatin1Char('\n')
                + ModShare::TranslateMessage(QStringLiteral("Update alarm status isn't required"),
                                             362),
            MsgButtons::OK, MsgIcon::Information, 1, title);
        return;
    }
    if (prompter().message(
            ModShare::TranslateMessage(QStringLiteral("Update alarms in database now?"), 360),
            MsgButtons::YesNo, MsgIcon::Question, 1, title)
        != MsgResult::Yes)
        return;
    if (!connection)
        return;

    // An update that Escape stopped needs no word: the band still shows that one is due.
    const modDatabase::AlarmUpdateOutcome outcome = [&] {
        modDatabase::RunningUpdate running;
        return modDatabase::updateAllLevels(*connection);
    }();
    if (outcome.end == modDatabase::AlarmUpdateEnd::Failed) {
        ModShare::ReportRefusedChange(outcome.reason, title);
        return;
    }
    // Under another program's lock the band says that the record was not read; its next
    // refresh reads it again.
    if (outcome.end == modDatabase::AlarmUpdateEnd::Finished)
        std::ignore = RefreshAlarmStatus(bar, connection);
}

} // namespace modONLINE
