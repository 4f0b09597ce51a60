// The keys, tags and pictures of route lists and route trees: a letter followed by the id of a
// route entry, a tag that holds the database id of a point or direction with "Ex" behind it
// while the element is excluded, and the ImageListTree positions of each kind of node.
#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace RouteKeys {

// A key read back: its letter and the id behind it (0 for the root "R" of a route tree).
struct Key {
    QChar letter;
    std::int32_t id = 0;
};

// A node key of a route tree: "R" alone, or one of F, M, S, H, T, Z, D followed by the decimal
// digits of a 32-bit entry id. Anything else (other letters, signs, blanks, an id past 32 bits)
// is refused, so that no key text ever reaches a statement unchecked.
std::optional<Key> ParseTreeKey(const QString &key);
QString MakeTreeKey(QChar letter, std::int32_t id);

// The id of a route list row: "R" followed by the decimal digits of a 32-bit RRID ("R0" is the
// no-filter row). nullopt for anything else.
std::optional<std::int32_t> ParseListKey(const QString &key);
QString MakeListKey(std::int32_t routeId);

// The mark behind the id in the tag of an excluded element.
inline const QString ExcludedMark = QStringLiteral("Ex");

// A tag read back: the database id of the point or direction and whether it is excluded.
struct Tag {
    std::int32_t id = 0;
    bool excluded = false;
};

// "57" or "57Ex". A tag marks its element excluded when "Ex" stands anywhere in it; the id is
// what is left once every "Ex" is taken out, and must be the decimal digits of a 32-bit id.
std::optional<Tag> ParseTag(const QVariant &tag);
QString MakeTag(std::int32_t id, bool excluded);

// The tag with every "Ex" taken out and, when excluded, one "Ex" put behind it: a tag never
// carries the mark twice.
QString RetaggedText(const QString &tag, bool excluded);

// Whether a letter names an element that can be excluded on its own: a direction or a
// manual-entry, temperature or speed point.
bool IsExcludable(QChar letter);

// ImageListTree positions of the route lists and trees.
namespace Image {
constexpr int NoFilter = 1;
constexpr int RouteRow = 2;          // a route or filter row, the root of a route with entries
constexpr int Plant = 3;
constexpr int Machine = 4;
constexpr int VibrationPoint = 5;
constexpr int Chosen = 27;           // the active or chosen filter row
constexpr int EmptyRoot = 34;        // the root of a route without plant entries
} // namespace Image

// The picture of an excludable element (a direction or an H, T, Z point) in either state;
// nullopt for another letter.
std::optional<int> ElementImage(QChar letter, bool excluded);

// Whether a picture is the included one of an excludable element's kind.
bool ShowsIncluded(QChar letter, int image);

} // namespace RouteKeys
