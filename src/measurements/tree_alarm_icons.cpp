#include "measurements/tree_alarm_icons.h"

#include "database/schema/busy_pointer.h"
#include "hierarchy/tree_node_key.h"
#include "platform/connection.h"
#include "platform/keyed_tree.h"
#include "platform/settings.h"

namespace modDatabase {

namespace {

bool alarmIconsEnabled()
{
    bool ok = false;
    const int enable = Settings::GetSetting(QStringLiteral("Tavrel"),
                                            QStringLiteral("AlarmStatus"),
                                            QStringLiteral("Enable"), QStringLiteral("1"))
                           .trimmed()
                           .toInt(&ok);
    return ok && enable == 1;
}

// The statement that reads the level of a node's row; empty for a letter without a row.
QString levelStatement(const TreeNodeKey &key)
{
    const QString id = QString::number(key.id);
    switch (key.letter.unicode()) {
    case 'I':
        return QStringLiteral(" SELECT FlagAlarm FROM Plant WHERE PlantID=") + id;
    case 'M':
        return QStringLiteral(" SELECT FlagAlarm FROM Machine WHERE MachineID=") + id;
    case 'S':
    case 'H':
    case 'T':
    case 'Z':
        return QStringLiteral(" SELECT FlagAlarm FROM Point WHERE PointID=") + id;
    case 'D':
        return QStringLiteral(" SELECT FlagAlarm FROM Direction WHERE DirectionID=") + id;
    default:
        return {};
    }
}

} // namespace

void RefreshTreeAlarmIcons(Connection &connection, KeyedTree &tree)
{
    if (!alarmIconsEnabled())
        return;
    BusyPointer busy;
    const QStringList keys = tree.keys();
    for (const QString &nodeKey : keys) {
        const std::optional<TreeNodeKey> key = ParseTreeNodeKey(nodeKey);
        if (!key)
            continue;
        const QString sql = levelStatement(*key);
        if (sql.isEmpty())
            continue;
        const auto rows = connection.query(sql);
        if (!rows || rows->isEmpty())
            continue;
        const QVariant stored = rows->value(0, 0);
        bool ok = false;
        const int level = stored.isNull() ? -1 : stored.toInt(&ok);
        if (!ok)
            continue;
        if (const std::optional<int> image = TreeImage(key->letter, level))
            tree.setImage(nodeKey, *image);
    }
}

} // namespace modDatabase
