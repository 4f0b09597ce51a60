#include "measurements/alarm_update.h"

#include "database/connection/id_batches.h"
#include "database/schema/busy_pointer.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/database_progress.h"
#include "measurements/direction_alarm_batch.h"
#include "measurements/display_units.h"
#include "platform/command_bar.h"
#include "platform/connection.h"
#include "platform/prompter.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>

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

bool clearLevels(Connection &connection)
{
    return inTransaction(connection, [&] {
        for (const char *table : {"Direction", "Point", "Machine", "Plant"})
            if (!connection.exec(QStringLiteral("UPDATE ") + QString::fromLatin1(table)
                                 + QStringLiteral(" SET FlagAlarm=0")))
                return false;
        return true;
    });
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

bool UpdateAllAlarmStatus(Connection &connection)
{
    if (updateRunning)
        return false;
    RunningUpdate running;
    const QString progressText =
        ModShare::TranslateMessage(QStringLiteral("Upgrading database alarms status"), 401);
    MainConnectionBusyScope connectionBusy;
    BusyPointer busy;
    ProgressShown progress;

    if (!clearLevels(connection))
        return false;
    globals().AbortFlag = false;

    auto directions = idList(connection, QStringLiteral(" SELECT DirectionID FROM Direction "));
    const auto points =
        idList(connection, QStringLiteral(" SELECT PointID FROM Point WHERE FlagKey<>'0'"));
    if (!directions || !points)
        return false;

    const PointAlarmJudge pointJudge = globals().Hooks.ManualEntryAlarmJudge;
    const bool metric = MetricDisplayUnits();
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
            return RaiseDirectionLevels(connection, levels);
        });
        if (!written)
            return false;
        QCoreApplication::processEvents();
    }

    for (qsizetype next = 0; pointJudge && next < points->size() && !aborted();) {
        const bool written = inTransaction(connection, [&] {
            QElapsedTimer batchTime;
            batchTime.start();
            for (int inBatch = 0; next < points->size() && inBatch < BatchItems
                                  && batchTime.elapsed() < BatchMilliseconds && !aborted();
                 ++inBatch) {
                draw();
                // A point whose judgement failed leaves its level unknown: the batch goes.
                if (!pointJudge(connection, (*points)[next], true))
                    return false;
                ++next;
                ++done;
            }
            return true;
        });
        if (!written)
            return false;
        QCoreApplication::processEvents();
    }

    // The parents of what was judged, also when Escape stopped the update halfway.
    if (!inTransaction(connection, [&] { return RollUpAlarmLevels(connection); }))
        return false;
    return done == total && !aborted();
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

    // Cleared before the first judgement: a change that another copy marks while the update
    // runs may not be in the new levels, and its mark must outlive the update.
    ClearAlarmStatusMustUpdate(*connection);
    if (!modDatabase::UpdateAllAlarmStatus(*connection)) {
        SetAlarmStatusMustUpdate(*connection);
        return;
    }
    StampAlarmStatusDate(*connection);
    RefreshAlarmStatus(bar, connection);
}

} // namespace modONLINE
