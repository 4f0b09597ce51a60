// The keys of database tree nodes (a letter for the level and the row id) and the pictures of
// each kind of node by alarm level.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace modDatabase {

// A node key read back: its letter and the id behind it (0 for the root "R").
struct TreeNodeKey {
    QChar letter;
    std::int32_t id = 0;
};

// "R" alone, or one of the letters I, M, S, H, T, Z, D followed by the decimal digits of a
// 32-bit id. Anything else (another letter, a sign, blanks, an id past 32 bits) is refused, so
// that no key text ever reaches a statement unchecked.
std::optional<TreeNodeKey> ParseTreeNodeKey(const QString &key);

// The id in a key: the decimal digits of a 32-bit id and nothing else (no sign, no blanks, at
// most ten digits); nullopt for anything else.
std::optional<std::int32_t> ParseDecimalId(QStringView digits);

QString MakeTreeNodeKey(QChar letter, std::int32_t id);

// The key letter of a point by its Point.FlagKey, blanks trimmed: "1" manual entry H,
// "2" temperature T, "3" speed Z, anything else (also blank or Null) a vibration point S.
QChar PointKeyLetter(const QString &flagKey);

// The tree picture (a position of ImageListTree) of a node kind at an AlarmLevel 0 to 3; nullopt
// for the root, an unknown letter or a level outside 0 to 3. Level 1 takes the green picture,
// 2 the yellow one, 3 the red one and 0 the plain one; temperature and speed points have no
// plain picture of their own and show the green one at 0 and 1.
std::optional<int> TreeImage(QChar letter, int alarmLevel);

// The pictures of the two roots: the whole database, and a route or filter.
constexpr int DatabaseRootImage = 1;
constexpr int RouteRootImage = 2;

} // namespace modDatabase
