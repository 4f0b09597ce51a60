/*
 * Parses and builds route list keys, route tree keys and element tags. It maps the four excludable
 * letters to their included and excluded pictures through one table that IsExcludable,
 * ElementImage and ShowsIncluded all read.
 */
#include "routes/route_keys.h"

#include "shared/tree_node_key.h"

namespace RouteKeys {

namespace {

bool isEntryLetter(QChar letter)
{
    // "R" is not among these letters, so "R" followed by digits is refused as a tree key.
    return QStringLiteral("FMSHTZD").contains(letter);
}

struct ElementImages {
    char letter;
    int included;
    int excluded;
};

// One row for each excludable letter; a letter missing here can be neither excluded nor given an
// element picture.
constexpr ElementImages Elements[] = {
    {'D', 6, 33}, {'H', 53, 71}, {'T', 65, 66}, {'Z', 70, 67},
};

const ElementImages *elementOf(QChar letter)
{
    for (const ElementImages &e : Elements)
        if (letter == QLatin1Char(e.letter))
            return &e;
    return nullptr;
}

} // namespace

std::optional<Key> ParseTreeKey(const QString &key)
{
    // The root is the only key without digits; its id is 0.
    if (key == QLatin1String("R"))
        return Key{QLatin1Char('R'), 0};
    if (key.isEmpty() || !isEntryLetter(key.front()))
        return std::nullopt;
    const auto id = modDatabase::ParseDecimalId(QStringView(key).mid(1));
    if (!id)
        return std::nullopt;
    return Key{key.front(), *id};
}

QString MakeTreeKey(QChar letter, std::int32_t id)
{
    return QString(letter) + QString::number(id);
}

std::optional<std::int32_t> ParseListKey(const QString &key)
{
    if (!key.startsWith(QLatin1Char('R')))
        return std::nullopt;
    return modDatabase::ParseDecimalId(QStringView(key).mid(1));
}

QString MakeListKey(std::int32_t routeId)
{
    return QStringLiteral("R") + QString::number(routeId);
}

std::optional<Tag> ParseTag(const QVariant &tag)
{
    QString text = tag.toString();
    // Example: "57Ex" gives id 57, excluded; "57" gives id 57, included.
    const bool excluded = text.contains(ExcludedMark);
    text.remove(ExcludedMark);
    const auto id = modDatabase::ParseDecimalId(text);
    if (!id)
        return std::nullopt;
    return Tag{*id, excluded};
}

QString MakeTag(std::int32_t id, bool excluded)
{
    return QString::number(id) + (excluded ? ExcludedMark : QString());
}

QString RetaggedText(const QString &tag, bool excluded)
{
    QString text = tag;
    text.remove(ExcludedMark);
    // Example: "57Ex" with excluded false gives "57"; "57" with excluded true gives "57Ex".
    return excluded ? text + ExcludedMark : text;
}

bool IsExcludable(QChar letter)
{
    return elementOf(letter) != nullptr;
}

std::optional<int> ElementImage(QChar letter, bool excluded)
{
    const ElementImages *e = elementOf(letter);
    if (!e)
        return std::nullopt;
    return excluded ? e->excluded : e->included;
}

bool ShowsIncluded(QChar letter, int image)
{
    const ElementImages *e = elementOf(letter);
    // A letter that cannot be excluded never counts as shown included, and neither does any
    // picture but the kind's included one.
    return e && image == e->included;
}

} // namespace RouteKeys
