// The one description of the measurement database's sixteen base tables and of the template
// file's four tables, per engine: every schema builder (MS Access, SQL Server, Oracle, template)
// works from it, and no table is written down anywhere else.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace Schema {

// DAO field types of the MS Access engine, with their type codes.
enum class AccessType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,     // 16-bit
    Long = 4,        // 32-bit
    Single = 6,
    Double = 7,
    Text = 10,
    LongBinary = 11,
};

// The kinds of column of the base schema; each kind has one type per engine. Template columns,
// which exist on MS Access alone, have the kind Other.
enum class ColumnKind {
    Key,            // 32-bit key given by the engine
    Int32,          // links, order, counts, colours
    Int16,
    Int16Short,     // 16-bit, three digits on Oracle
    Byte,
    Flag,           // [bit]; Boolean or Byte on MS Access
    Single,         // [real] on SQL Server
    Double,         // [float] on SQL Server
    Date,           // day number with the time of day as fraction
    Text,
    Picture,        // block of bytes
    RichText,
    Other,
};

enum class DeleteRule { NoAction, Cascade };

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Other;

    // SQL Server: the type as CREATE TABLE writes it ("[int] IDENTITY (1, 1)", "[nvarchar] (255)"),
    // whether it is NULL, and the value inside its DEFAULT constraint ("0", "'RPM'", "' '").
    QString sqlServerType;
    bool sqlServerNullable = false;
    std::optional<QString> sqlServerDefault;
    // How the default constraint spells the column, in its name and its FOR clause, where that
    // differs from `name` (Point: DF_Point_FlagLOGIC ... FOR [FlagLOGIC]).
    QString sqlServerConstraintSpelling;

    // Oracle: the type ("NUMBER (11,0)", "VARCHAR2 (255)", "LONG RAW"), nullability and the value
    // of its DEFAULT clause ("0" or "'0'").
    QString oracleType;
    bool oracleNullable = false;
    std::optional<QString> oracleDefault;

    // MS Access: the DAO type, the text size (0: none given, the engine's default size), the
    // AutoIncrement attribute and the DefaultValue text. Booleans are written "True"/"False".
    AccessType accessType = AccessType::Long;
    int accessSize = 0;
    bool autoIncrement = false;
    std::optional<QString> accessDefault;
    bool allowZeroLength = true;

    QString sqlServerSpelling() const
    {
        return sqlServerConstraintSpelling.isEmpty() ? name : sqlServerConstraintSpelling;
    }
};

// An MS Access index of a table.
struct Index {
    QString name;
    QStringList columns;
    bool unique = false;
    bool primary = false;
};

// The SQL Server primary key: "CONSTRAINT [<name>] PRIMARY KEY  NONCLUSTERED" + gapBeforeColumns
// + "([c1],[c2])" + gapBeforeOn + "ON OrvIndex". The columns are spelled as the clause writes them.
struct SqlServerKey {
    QString name;
    QStringList columns;
    QString gapBeforeColumns = QStringLiteral(" ");
    QString gapBeforeOn = QStringLiteral(" ");
};

// The Oracle primary key. A named key is declared inline on its column; an unnamed one
// (NotePad) is added by an ALTER TABLE right after the table, so that the engine names it.
// The inline clause reads "<column> <type>" + gapBeforeConstraint + "CONSTRAINT <name> PRIMARY
// KEY USING INDEX TABLESPACE <tablespace>" + gapBeforeStorage + "storage (MAXEXTENTS UNLIMITED)".
struct OracleKey {
    QString name;
    QStringList columns;
    QString indexTablespace;   // "orv_index" or "orv_INDEX", as the statement spells it
    QString gapBeforeConstraint = QStringLiteral(" ");
    QString gapBeforeStorage = QStringLiteral(" ");
};

// A link from a child column to the parent's key of the same name, held by the child table.
struct Link {
    QString column{};
    QString parent{};

    // MS Access relation: its name (parent then child) and its place among the relations of
    // the file; both empty/0 when the file has no relation for this link.
    QString accessName{};
    int accessOrder = 0;
    DeleteRule accessDelete = DeleteRule::Cascade;
    // A column that the index of the link holds after the link column, so that the rows of one
    // parent are read in its order without a sort (the date of a measurement); empty for none.
    QString indexOrder{};

    // SQL Server foreign key; empty when there is none.
    QString sqlServerName{};
    DeleteRule sqlServerDelete = DeleteRule::NoAction;

    // Oracle inline reference: its constraint name and its target as the statement writes it
    // ("plant(PlantID)"); empty when Oracle has no such link (NotePad).
    QString oracleName{};
    QString oracleReference{};
    // The blanks between the column's type and its "not NULL CONSTRAINT ..." clause.
    QString oracleGap = QStringLiteral(" ");
    DeleteRule oracleDelete = DeleteRule::Cascade;
};

struct Table {
    QString name;
    QVector<Column> columns;        // in the order of the servers (see accessColumnOrder)
    QVector<Index> accessIndexes;
    std::optional<SqlServerKey> sqlServerKey;
    std::optional<OracleKey> oracleKey;
    bool oracleUpperCase = false;   // the Oracle statement spells the table and columns in capitals
    QVector<Link> links;            // in the order of the SQL Server foreign-key statement

    const Column *column(const QString &name) const;   // matched without regard to case
    const Column *autoIncrementKey() const;            // nullptr for a table without one
    bool hasLongColumn() const;                        // [image] or [ntext]: TEXTIMAGE_ON OrvImage
    QString oracleName() const;
    QString oracleColumnName(const Column &column) const;
};

// A relation of an MS Access file: a link and the table that holds it.
struct Relation {
    QString child;
    Link link;
};

// The sixteen base tables of a measurement database, in the order every builder creates them.
const QVector<Table> &measurementTables();

// The four tables of a template file, in the order the template builder creates them.
const QVector<Table> &templateTables();

// The table of that name (without regard to case), or nullptr.
const Table *findTable(const QVector<Table> &tables, const QString &name);

// The columns in MS Access order: the AutoIncrement key first, the others in their order (only
// Machine and Direction put the key second on the servers).
QVector<const Column *> accessColumnOrder(const Table &table);

// The MS Access relations of a set of tables, in the order the file's builder appends them.
QVector<Relation> accessRelations(const QVector<Table> &tables);

// The Oracle sequence and trigger that fill a table's key: SEQ_<TABLE>, TRG_<TABLE>.
QString oracleSequenceName(const Table &table);
QString oracleTriggerName(const Table &table);

// The text size a Text column gets when none is given.
constexpr int kDefaultTextSize = 255;

} // namespace Schema
