/*
 * Turns the schema description into the SQLite statements that create its tables. sqliteStatements
 * walks the tables in the given order, and tableStatements builds each one: columnDefinition gives
 * the column clauses, then come the primary-key and foreign-key constraints, then the table's own
 * indexes and the link indexes from linkIndexStatements. Any item that cannot be laid throws
 * Unlayable at the point it is found. Only sqliteStatements catches it, so a caller gets either
 * every statement or none. Every identifier goes through quoteIdentifier before it reaches the
 * text.
 */
#include "database/schema/sqlite_ddl.h"

#include <QLocale>
#include <algorithm>
#include <QRegularExpression>

namespace Schema {

namespace {

// Thrown inside this file only: the first thing in the description that cannot be laid.
struct Unlayable {
    QString why;
};

// Throws instead of returning an empty name, so one bad name anywhere ends the whole list at
// sqliteStatements' catch.
QString quoted(const QString &name)
{
    const std::optional<QString> q = quoteIdentifier(name);
    if (!q)
        throw Unlayable{QStringLiteral("\"%1\" is not a valid name.").arg(name)};
    return *q;
}

// Declared types chosen so that SQLite's affinity keeps each value in its kind and Qt's SQLite
// driver reports the matching field type.
QString declaredType(AccessType type)
{
    switch (type) {
    case AccessType::Boolean:
        return QStringLiteral("BOOLEAN");
    case AccessType::Byte:
    case AccessType::Integer:
    case AccessType::Long:
        return QStringLiteral("INTEGER");
    case AccessType::Single:
        return QStringLiteral("FLOAT");
    case AccessType::Double:
        return QStringLiteral("DOUBLE");
    case AccessType::Text:
        return QStringLiteral("TEXT");
    case AccessType::LongBinary:
        return QStringLiteral("BLOB");
    }
    // Reached only for a type value that none of the cases names.
    return QStringLiteral("BLOB");
}

// The range of the whole-number field types; none for the others.
std::optional<std::pair<qint64, qint64>> integerRange(AccessType type)
{
    switch (type) {
    case AccessType::Byte:
        return std::pair<qint64, qint64>{0, 255};
    case AccessType::Integer:
        return std::pair<qint64, qint64>{-32768, 32767};
    case AccessType::Long:
        return std::pair<qint64, qint64>{-2147483648LL, 2147483647LL};
    default:
        return std::nullopt;
    }
}

// The DefaultValue as an SQL literal of the column's type.
QString defaultLiteral(const Column &c)
{
    // Precondition: accessDefault is set, which columnDefinition checks. Text keeps the untrimmed
    // default with quotes doubled, so a default of O'Brien becomes 'O''Brien'.
    const QString value = c.accessDefault->trimmed();
    switch (c.accessType) {
    case AccessType::Text:
    case AccessType::LongBinary:
        return QLatin1Char('\'') + QString(*c.accessDefault).replace('\'', QStringLiteral("''"))
               + QLatin1Char('\'');
    // Only True and False, in any letter case, are words here; anything else falls through to the
    // number parse, where "-1" gives -1 and then "1".
    case AccessType::Boolean:
        if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        break;
    default:
        break;
    }
    bool ok = false;
    // The C locale makes "1.5" parse whatever the user's locale is, while "1,5" fails.
    const double number = QLocale::c().toDouble(value, &ok);
    if (!ok)
        throw Unlayable{QStringLiteral("The default of \"%1\" is not a number.").arg(c.name)};
    if (c.accessType == AccessType::Boolean)
        return number != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Returns the trimmed text as written, so "0.50" stays "0.50" rather than being reformatted.
    return value;
}

// Matches only a primary index on exactly this one column, so a primary index over several columns
// is not found. The pointer refers into t.accessIndexes.
const Index *primaryIndexOn(const Table &t, const QString &column)
{
    for (const Index &i : t.accessIndexes)
        if (i.primary && i.columns == QStringList{column})
            return &i;
    return nullptr;
}

QString columnDefinition(const Table &t, const Column &c)
{
    const QString name = quoted(c.name);
    QString def = name + QLatin1Char(' ') + declaredType(c.accessType);
    // Returns early, so an AutoIncrement key never gets DEFAULT or CHECK clauses.
    if (c.autoIncrement) {
        if (c.accessType != AccessType::Long)
            throw Unlayable{QStringLiteral("The key \"%1\" is not a Long field.").arg(c.name)};
        if (const Index *primary = primaryIndexOn(t, c.name))
            def += QStringLiteral(" CONSTRAINT ") + quoted(primary->name);
        return def + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    if (c.accessDefault)
        def += QStringLiteral(" DEFAULT ") + defaultLiteral(c);
    if (c.accessType == AccessType::Text) {
        // A size of zero or less falls back to kDefaultTextSize.
        const int size = c.accessSize > 0 ? c.accessSize : kDefaultTextSize;
        // Chaining arg cannot misread the name here, because a checked name holds no % sign.
        def += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(size);
        if (!c.allowZeroLength)
            def += QStringLiteral(" CHECK (%1 <> '')").arg(name);
    }
    // For example, a Byte column X gets CHECK ("X" BETWEEN 0 AND 255); Boolean, Single and Double
    // columns get no range.
    if (const auto range = integerRange(c.accessType))
        def += QStringLiteral(" CHECK (%1 BETWEEN %2 AND %3)")
                   .arg(name).arg(range->first).arg(range->second);
    return def;
}

// The referenced column carries the same name as the child column (%2 is used twice), so the
// parent must have a column of that name. Any delete rule other than Cascade becomes NO ACTION.
QString foreignKey(const QVector<Table> &tables, const Link &l)
{
    const Table *parent = findTable(tables, l.parent);
    if (!parent || !parent->column(l.column))
        throw Unlayable{QStringLiteral("The relation \"%1\" names no key of \"%2\".")
                            .arg(l.accessName, l.parent)};
    const QString rule = l.accessDelete == DeleteRule::Cascade ? QStringLiteral("CASCADE")
                                                               : QStringLiteral("NO ACTION");
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%2) ON DELETE %4")
        .arg(quoted(l.accessName), quoted(l.column), quoted(parent->name), rule);
}

QStringList tableStatements(const QVector<Table> &tables, const Table &t)
{
    QStringList parts;
    // Column clauses come first, then the table constraints and foreign keys. CREATE TABLE is
    // returned ahead of its indexes, so each index names a table that already exists.
    for (const Column *c : accessColumnOrder(t))
        parts << columnDefinition(t, *c);

    QStringList indexes;
    for (const Index &i : t.accessIndexes) {
        QStringList columns;
        for (const QString &c : i.columns) {
            // Runs before the skip below, so even a skipped primary index must name real columns.
            if (!t.column(c))
                throw Unlayable{QStringLiteral("The index \"%1\" names no column of \"%2\".")
                                    .arg(i.name, t.name)};
            columns << quoted(c);
        }
        const Column *key = t.autoIncrementKey();
        // SQLite refuses a table with two primary keys.
        if (i.primary && key && i.columns == QStringList{key->name})
            continue;   // the key column itself carries it
        if (i.primary)
            parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                         .arg(quoted(i.name), columns.join(QStringLiteral(", ")));
        else
            indexes << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                           .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(i.name),
                                quoted(t.name), columns.join(QStringLiteral(", ")));
    }
    // A link without an accessName gets no foreign key, but linkIndexStatements still indexes it.
    for (const Link &l : t.links)
        if (!l.accessName.isEmpty())
            parts << foreignKey(tables, l);
    indexes << linkIndexStatements(t, QString());

    return QStringList{QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                           .arg(quoted(t.name), parts.join(QStringLiteral(",\n  ")))}
           + indexes;
}

} // namespace

QString linkIndexName(const Table &t, const Link &l)
{
    // For example, table GPlant with an unnamed link on GGID gives GPlant_GGID; a named link uses
    // its relation name.
    return l.accessName.isEmpty() ? t.name + QLatin1Char('_') + l.column : l.accessName;
}

QStringList linkIndexColumns(const Table &t, const Link &l)
{
    QStringList columns{l.column};
    // An order column is added only when the table has it; otherwise the index covers the link
    // column alone.
    if (!l.indexOrder.isEmpty() && t.column(l.indexOrder))
        columns << l.indexOrder;
    return columns;
}

QStringList linkIndexStatements(const Table &t, const QString &storedName)
{
    QStringList statements;
    for (const Link &l : t.links) {
        const bool covered = std::any_of(t.accessIndexes.begin(), t.accessIndexes.end(),
                                         [&](const Index &i) {
                                             // Any index of the table's own that leads with the
                                             // link column counts, a primary index included; its
                                             // second column is not compared with the order
                                             // column.
                                             return !i.columns.isEmpty() && i.columns.front() == l.column;
                                         });
        // A link whose column the table lacks gets no index rather than a failing statement.
        if (covered || !t.column(l.column))
            continue;
        QStringList columns;
        for (const QString &column : linkIndexColumns(t, l))
            columns << quoted(column);
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(quoted(linkIndexName(t, l)),
                               quoted(storedName.isEmpty() ? t.name : storedName),
                               columns.join(QStringLiteral(", ")));
    }
    return statements;
}

std::optional<QString> quoteIdentifier(const QString &name)
{
    // The pattern is anchored at both ends, so an empty name, or one with a space or a quote, is
    // refused rather than escaped.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!valid.match(name).hasMatch())
        return std::nullopt;
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// All or nothing: on failure the result is empty, and error may be null when the caller does not
// want the reason.
QStringList sqliteStatements(const QVector<Table> &tables, QString *error)
{
    try {
        QStringList statements;
        for (const Table &t : tables)
            statements << tableStatements(tables, t);
        return statements;
    } catch (const Unlayable &failure) {
        if (error)
            *error = failure.why;
        return {};
    }
}

} // namespace Schema
