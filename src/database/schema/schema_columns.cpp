/*
 * Builds the Column values of each column kind for the table descriptions. Most makers start from
 * numeric, which sets one type per engine and the default 0 on all three. withoutDefaults and
 * longColumn strip or change that for keys and long columns, and Col's setters let a table adjust
 * single columns afterwards. field alone fills only the MS Access side.
 */
#include "database/schema/schema_columns.h"

namespace Schema::Columns {

namespace {

const QString kZero = QStringLiteral("0");
const QString kTextZero = QStringLiteral("'0'");

// A column with the same default 0 on every engine (Oracle quotes it for text).
Column numeric(const QString &name, ColumnKind kind, const char *sqlServer, const char *oracle,
               AccessType access)
{
    Column c;
    c.name = name;
    c.kind = kind;
    c.sqlServerType = QString::fromLatin1(sqlServer);
    c.sqlServerDefault = kZero;
    c.oracleType = QString::fromLatin1(oracle);
    c.oracleDefault = kZero;
    c.accessType = access;
    c.accessDefault = kZero;
    return c;
}

// A column that no engine gives a default: keys, pictures and rich text.
Column withoutDefaults(Column c)
{
    // Takes its argument by value and returns the changed copy, so it can wrap a numeric(...) call
    // directly.
    c.sqlServerDefault.reset();
    c.oracleDefault.reset();
    c.accessDefault.reset();
    return c;
}

} // namespace

Col key(const QString &name)
{
    Column c = withoutDefaults(numeric(name, ColumnKind::Key, "[int] IDENTITY (1, 1)",
                                       "NUMBER (11,0)", AccessType::Long));
    // Set directly rather than through Col::autoIncrement(), because withoutDefaults has already
    // cleared the MS Access default that the setter would clear.
    c.autoIncrement = true;
    return Col(c);
}

Col int32(const QString &name)
{
    return Col(numeric(name, ColumnKind::Int32, "[int]", "NUMBER (11,0)", AccessType::Long));
}

Col link(const QString &name)
{
    // The same as int32 without Oracle's default, so in CREATE TABLE a link column reads "not NULL
    // CONSTRAINT ..." rather than "DEFAULT (0) NOT NULL ...".
    return int32(name).noOracleDefault();
}

Col treeOrder()
{
    // Only SQL Server's default changes; Oracle and MS Access keep 0.
    return int32(QStringLiteral("TreeOrder")).sqlServerDefault(QStringLiteral("2147480000"));
}

Col int16(const QString &name)
{
    return Col(numeric(name, ColumnKind::Int16, "[smallint]", "NUMBER (6,0)", AccessType::Integer));
}

Col int16Short(const QString &name)
{
    return Col(numeric(name, ColumnKind::Int16Short, "[smallint]", "NUMBER (3,0)",
                       AccessType::Integer));
}

Col byte(const QString &name)
{
    return Col(numeric(name, ColumnKind::Byte, "[tinyint]", "NUMBER (3,0)", AccessType::Byte));
}

Col flag(const QString &name)
{
    return Col(numeric(name, ColumnKind::Flag, "[bit]", "NUMBER (1,0)", AccessType::Boolean));
}

Col byteFlag(const QString &name)
{
    // The same kind and server types as flag; only the DAO type differs.
    return Col(numeric(name, ColumnKind::Flag, "[bit]", "NUMBER (1,0)", AccessType::Byte));
}

Col single(const QString &name)
{
    return Col(numeric(name, ColumnKind::Single, "[real]", "NUMBER (38,6)", AccessType::Single));
}

Col dbl(const QString &name)
{
    // MS Access keeps it as Single, just as single() does.
    return Col(numeric(name, ColumnKind::Double, "[float]", "NUMBER (38,6)", AccessType::Single));
}

Col date(const QString &name)
{
    return Col(numeric(name, ColumnKind::Date, "[Decimal] (20,10)", "NUMBER (20,10)",
                       AccessType::Double));
}

Col text(const QString &name, int size)
{
    // numeric is called with empty types so that the sized types can be written here; size 50
    // gives "[nvarchar] (50)" and "VARCHAR2 (50)". Only Oracle quotes the default ('0'), while SQL
    // Server and MS Access keep 0.
    Column c = numeric(name, ColumnKind::Text, "", "", AccessType::Text);
    c.sqlServerType = QStringLiteral("[nvarchar] (%1)").arg(size);
    c.oracleType = QStringLiteral("VARCHAR2 (%1)").arg(size);
    c.oracleDefault = kTextZero;
    c.accessSize = size;
    return Col(c);
}

namespace {

Column longColumn(const QString &name, ColumnKind kind, const char *sqlServer, const char *oracle)
{
    // No defaults, and nullable on both servers, so Oracle writes such a column as "<name> LONG
    // RAW NULL" with one blank.
    Column c = withoutDefaults(numeric(name, kind, sqlServer, oracle, AccessType::LongBinary));
    c.sqlServerNullable = true;
    c.oracleNullable = true;
    return c;
}

} // namespace

Col picture(const QString &name)
{
    return Col(longColumn(name, ColumnKind::Picture, "[image]", "LONG RAW"));
}

Col richText(const QString &name)
{
    return Col(longColumn(name, ColumnKind::RichText, "[ntext]", "LONG"));
}

Col field(const QString &name, AccessType type, int size)
{
    // The server types and all defaults stay empty, so the column carries only its MS Access type
    // and size.
    Column c;
    c.name = name;
    c.kind = ColumnKind::Other;
    c.accessType = type;
    c.accessSize = size;
    return Col(c);
}

QVector<Index> primaryIndex(const QString &key)
{
    // The key PlantID gives one index, PlantIDIndex, on PlantID, marked unique and primary.
    return {Index{key + QStringLiteral("Index"), {key}, true, true}};
}

} // namespace Schema::Columns
