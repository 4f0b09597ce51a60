/*
 * Gives the nodes of a database tree pictures by the stored FlagAlarm level of their rows.
 * RefreshTreeAlarmIcons walks the tree's keys twice. In the first pass it sorts each node's id
 * into one of four kinds by its key letter. After readLevels has read the levels of each kind, the
 * second pass sets each node's picture from TreeImage. NewNodeImage serves tree fills that already
 * hold the level, and TreeAlarmIconsShown gates both paths.
 */
#include "measurements/tree_alarm_icons.h"

#include "database/queries/id_batches.h"
#include "shared/busy_pointer.h"
#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/settings.h"
#include "shared/tree_node_key.h"

#include <QHash>
#include <QVariant>

namespace modDatabase {

namespace {

// A level as stored; nullopt for Null or a value that is not a number.
std::optional<int> storedLevel(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    // Example: "2" gives 2 and "x" gives nullopt. Whether a level lies in range is left to
    // TreeImage.
    bool ok = false;
    const int level = stored.toInt(&ok);
    return ok ? std::optional<int>(level) : std::nullopt;
}

// The table and key of the rows behind the nodes of a kind.
struct Kind {
    // table and key are written straight into the SQL text. ids collects the node ids, and levels
    // maps each id read to its raw FlagAlarm.
    const char *table;
    const char *key;
    QList<qint32> ids;
    QHash<qint32, QVariant> levels;
};

Kind *kindOf(QChar letter, Kind kinds[4])
{
    // The letters S, H, T and Z all map to Point rows, so their ids share one statement.
    switch (letter.unicode()) {
    case 'I':
        return &kinds[0];
    case 'M':
        return &kinds[1];
    case 'S':
    case 'H':
    case 'T':
    case 'Z':
        return &kinds[2];
    case 'D':
        return &kinds[3];
    default:
        return nullptr;
    }
}

// The levels of the rows of a kind: of the listed rows when they fit one list, else of the
// whole table. A failed read leaves them unknown.
void readLevels(Connection &connection, Kind &kind)
{
    if (kind.ids.isEmpty())
        return;
    const QString select = QStringLiteral(" SELECT ") + QString::fromLatin1(kind.key)
                           + QStringLiteral(", FlagAlarm FROM ") + QString::fromLatin1(kind.table);
    // Up to IdBatchSize ids are bound in one IN list. With more ids, every row of the table is
    // read, and levels then also holds rows that are not in the tree; the second pass never looks
    // those up.
    const std::optional<ResultSet> rows =
        kind.ids.size() <= IdBatchSize
            ? connection
                  .prepared(select + QStringLiteral(" WHERE ") + QString::fromLatin1(kind.key)
                            + QStringLiteral(" IN (") + BatchList() + QLatin1Char(')'))
                  .query(BoundBatch(kind.ids))
            : connection.query(select);
    // A failed read adds nothing, so every node of that kind keeps its picture.
    for (int r = 0; rows && r < rows->size(); ++r)
        kind.levels.insert(rows->value(r, 0).toInt(), rows->value(r, 1));
}

} // namespace

bool TreeAlarmIconsShown()
{
    bool ok = false;
    const int enable = Settings::GetSetting(QStringLiteral("Tavrel"),
                                            QStringLiteral("AlarmStatus"),
                                            QStringLiteral("Enable"), QStringLiteral("1"))
                           .trimmed()
                           .toInt(&ok);
    // A setting that is not a number, or any number other than 1, turns the pictures off.
    return ok && enable == 1;
}

int NewNodeImage(QChar letter, const QVariant &stored, int plain, bool alarmIconsShown)
{
    if (!alarmIconsShown)
        return plain;
    const std::optional<int> level = storedLevel(stored);
    // A level that TreeImage has no picture for falls back to plain.
    return level ? TreeImage(letter, *level).value_or(plain) : plain;
}

void RefreshTreeAlarmIcons(Connection &connection, KeyedTree &tree)
{
    if (!TreeAlarmIconsShown())
        return;
    // Shows a busy pointer for the rest of the refresh.
    BusyPointer busy;
    Kind kinds[4] = {{"Plant", "PlantID", {}, {}},
                     {"Machine", "MachineID", {}, {}},
                     {"Point", "PointID", {}, {}},
                     {"Direction", "DirectionID", {}, {}}};
    const QStringList keys = tree.keys();
    for (const QString &nodeKey : keys)
        if (const std::optional<TreeNodeKey> key = ParseTreeNodeKey(nodeKey))
            if (Kind *kind = kindOf(key->letter, kinds))
                kind->ids << key->id;
    for (Kind &kind : kinds)
        readLevels(connection, kind);

    for (const QString &nodeKey : keys) {
        const std::optional<TreeNodeKey> key = ParseTreeNodeKey(nodeKey);
        const Kind *kind = key ? kindOf(key->letter, kinds) : nullptr;
        if (!kind)
            continue;
        const auto stored = kind->levels.constFind(key->id);
        // A node whose row was not read, because it is gone or the read failed, keeps its picture.
        if (stored == kind->levels.constEnd())
            continue;
        if (const std::optional<int> level = storedLevel(*stored))
            if (const std::optional<int> image = TreeImage(key->letter, *level))
                tree.setImage(nodeKey, *image);
    }
}

} // namespace modDatabase
