/*
 * Reads and builds tree-node keys made of a level letter and a decimal id, and picks the tree
 * picture for a node kind at an alarm level. ParseTreeNodeKey checks the letter, then passes the
 * rest of the key to ParseDecimalId.
 */
#include "shared/tree_node_key.h"

#include <limits>

namespace modDatabase {

namespace {

bool isIdLetter(QChar letter)
{
    return QStringLiteral("IMSHTZD").contains(letter);
}

} // namespace

std::optional<TreeNodeKey> ParseTreeNodeKey(const QString &key)
{
    // The root is matched as the whole text, so "R5" is refused because R is not an id letter.
    if (key == QLatin1String("R"))
        return TreeNodeKey{QLatin1Char('R'), 0};
    if (key.isEmpty() || !isIdLetter(key.front()))
        return std::nullopt;
    const auto id = ParseDecimalId(QStringView(key).mid(1));
    if (!id)
        return std::nullopt;
    return TreeNodeKey{key.front(), *id};
}

std::optional<std::int32_t> ParseDecimalId(QStringView digits)
{
    // Ten digits is the length of the largest 32-bit value, so the 64-bit sum cannot overflow;
    // leading zeros count toward the ten, so "0000000042" still passes.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 id = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        id = id * 10 + (c.unicode() - '0');
    }
    // 2147483647 passes and 2147483648 is refused.
    if (id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(id);
}

QString MakeTreeNodeKey(QChar letter, std::int32_t id)
{
    return QString(letter) + QString::number(id);
}

QChar PointKeyLetter(const QString &flagKey)
{
    const QString kind = flagKey.trimmed();
    if (kind == QLatin1String("1"))
        return QLatin1Char('H');
    if (kind == QLatin1String("2"))
        return QLatin1Char('T');
    if (kind == QLatin1String("3"))
        return QLatin1Char('Z');
    return QLatin1Char('S');
}

std::optional<int> TreeImage(QChar letter, int alarmLevel)
{
    struct Row {
        char letter;
        int images[4];
    };
    static constexpr Row table[] = {
        {'I', {3, 43, 42, 41}},  {'M', {4, 46, 45, 44}},  {'S', {5, 49, 48, 47}},
        {'H', {53, 56, 55, 54}}, {'T', {65, 65, 63, 64}}, {'Z', {70, 70, 68, 69}},
        {'D', {6, 52, 51, 50}},
    };
    // The level is checked first so that it can serve as an index into the four images.
    if (alarmLevel < 0 || alarmLevel > 3)
        return std::nullopt;
    for (const Row &row : table)
        if (letter == QLatin1Char(row.letter))
            return row.images[alarmLevel];
    return std::nullopt;
}

} // namespace modDatabase
