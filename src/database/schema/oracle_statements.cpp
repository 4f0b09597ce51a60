/*
 * Turns the schema description into the Oracle statement texts of a new measurement database, and
 * builds the ODBC connection text. createTable passes each column through columnClause, which
 * picks one of four clause forms (inline key, inline reference, nullable, plain) and copies the
 * gaps that the description gives. A key without a name becomes a second statement. The
 * tablespace, user and grant texts take no schema input, while createSequence and createTrigger
 * build their SEQ_ and TRG_ names from the table's name; every function only builds strings and
 * none of them runs one.
 */
#include "database/schema/oracle_statements.h"

#include "database/schema/schema_description.h"
#include "platform/sql/odbc_text.h"

namespace OracleStatements {

namespace {

// The clause of a key declared on its column, with the blank before it.
QString keyClause(const Schema::OracleKey &key)
{
    // With both gaps a single blank and a key named PK_X this gives " CONSTRAINT PK_X PRIMARY KEY
    // USING INDEX TABLESPACE orv_index storage (MAXEXTENTS UNLIMITED)".
    return key.gapBeforeConstraint + QStringLiteral("CONSTRAINT ") + key.name
        + QStringLiteral(" PRIMARY KEY USING INDEX TABLESPACE ") + key.indexTablespace
        + key.gapBeforeStorage + QStringLiteral("storage (MAXEXTENTS UNLIMITED)");
}

// The clause of one column in CREATE TABLE, without the separator that follows it.
QString columnClause(const Schema::Table &table, const Schema::Column &column)
{
    const QString head = table.oracleColumnName(column) + QLatin1Char(' ') + column.oracleType;
    const auto &key = table.oracleKey;
    // Only a named key on a single column is declared inline, and this is checked before the
    // links, so a key column that also has a link gets the key clause alone; any other key falls
    // through to the clauses below.
    if (key && !key->name.isEmpty() && key->columns.size() == 1
        && key->columns.front().compare(column.name, Qt::CaseInsensitive) == 0)
        return head + keyClause(*key);

    // The first link on this column that Oracle names decides the clause; links with an empty
    // oracleName are skipped, so a column whose only link is unnamed is written as a plain or
    // nullable column.
    for (const Schema::Link &link : table.links) {
        if (link.oracleName.isEmpty()
            || link.column.compare(column.name, Qt::CaseInsensitive) != 0)
            continue;
        // With a default the clause reads "DEFAULT (0) NOT NULL", without one "not NULL"; a link
        // column with no default gives "PlantID NUMBER (11,0) not NULL CONSTRAINT <name>
        // REFERENCES plant(PlantID)".
        const QString nullClause = column.oracleDefault
            ? QStringLiteral("DEFAULT (") + *column.oracleDefault + QStringLiteral(") NOT NULL")
            : QStringLiteral("not NULL");
        QString clause = head + link.oracleGap + nullClause + QStringLiteral(" CONSTRAINT ")
            + link.oracleName + QStringLiteral(" REFERENCES ") + link.oracleReference;
        if (link.oracleDelete == Schema::DeleteRule::Cascade)
            clause += QStringLiteral(" ON DELETE CASCADE");
        return clause;
    }

    // Picture and RichText columns get one blank before NULL, and other nullable columns get two.
    if (column.oracleNullable) {
        const bool isLong = column.kind == Schema::ColumnKind::Picture
            || column.kind == Schema::ColumnKind::RichText;
        return head + (isLong ? QStringLiteral(" NULL") : QStringLiteral("  NULL"));
    }
    // A plain column ends in "NOT NULL " with a trailing blank, which createTable looks for to
    // place its comma; int32 Count gives "Count NUMBER (11,0)   DEFAULT(0) NOT NULL ".
    QString clause = head + QStringLiteral("  ");
    if (column.oracleDefault)
        clause += QStringLiteral(" DEFAULT(") + *column.oracleDefault + QLatin1Char(')');
    return clause + QStringLiteral(" NOT NULL ");
}

// Always capitals, unlike oracleName(), which keeps the description's case unless oracleUpperCase
// is set.
QString upperName(const Schema::Table &table) { return table.name.toUpper(); }

} // namespace

QStringList tablespaceNames()
{
    return {QStringLiteral("ORV_table"), QStringLiteral("ORV_index"), QStringLiteral("ORV_image")};
}

QString createTablespace(const QString &name)
{
    // The data file is named after the tablespace; REUSE lets an existing file of that name be
    // used, and the file then grows in 1M steps without limit.
    return QStringLiteral("CREATE TABLESPACE ") + name + QStringLiteral(" DATAFILE '") + name
        + QStringLiteral("' ") + QStringLiteral(" SIZE 1M REUSE AUTOEXTEND ON NEXT 1M MAXSIZE UNLIMITED");
}

QString createUser(const QString &user, const QString &password)
{
    // ORV_TABLE names the ORV_table tablespace because unquoted Oracle names are not
    // case-sensitive; it serves as both the default and the temporary tablespace.
    return QStringLiteral("CREATE USER ") + user + QStringLiteral(" IDENTIFIED BY ") + password
        + QStringLiteral(" DEFAULT TABLESPACE ORV_TABLE TEMPORARY TABLESPACE ORV_TABLE");
}

QString grantRights(const QString &user)
{
    return QStringLiteral("GRANT CONNECT,RESOURCE TO ") + user;
}

QStringList createTable(const Schema::Table &table)
{
    // The CREATE statement uses oracleName(), whose case follows oracleUpperCase, while the ALTER
    // TABLE below always uses capitals.
    QString sql = QStringLiteral("CREATE TABLE ") + table.oracleName() + QStringLiteral(" (");
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        QString clause = columnClause(table, table.columns.at(i));
        const bool last = i + 1 == table.columns.size();
        // A plain column closes with " ," and, as the last one, without the comma; the others
        // close with a bare comma.
        if (clause.endsWith(QLatin1String("NOT NULL ")))
            clause = last ? clause.chopped(1) : clause + QLatin1Char(',');
        else if (!last)
            clause += QLatin1Char(',');
        sql += clause;
    }
    sql += QStringLiteral(") TABLESPACE ORV_table");

    QStringList statements{sql};
    const auto &key = table.oracleKey;
    // An unnamed key is added by a second statement so that the engine names it. Its columns are
    // joined without blanks, so {A,B} gives "ADD PRIMARY KEY  (A,B ) USING INDEX TABLESPACE ...";
    // a named key adds nothing here.
    if (key && key->name.isEmpty())
        statements << QStringLiteral("ALTER TABLE ") + upperName(table)
                          + QStringLiteral(" ADD PRIMARY KEY  (") + key->columns.join(QLatin1Char(','))
                          + QStringLiteral(" ) USING INDEX TABLESPACE ") + key->indexTablespace;
    return statements;
}

QString createSequence(const Schema::Table &table)
{
    return QStringLiteral("CREATE SEQUENCE ") + Schema::oracleSequenceName(table)
        + QStringLiteral(" INCREMENT BY 1 START WITH 1");
}

QString createTrigger(const Schema::Table &table)
{
    const QString name = upperName(table);
    // Call only for a table with an AutoIncrement key: autoIncrementKey() returns nullptr
    // otherwise, and it is dereferenced here.
    const QString key = table.autoIncrementKey()->name.toUpper();
    const QString sequence = Schema::oracleSequenceName(table);
    // On insert the trigger overwrites the key with the sequence's next value, whatever the
    // statement gave. On update a changed key raises application error -20000, so a key stays as
    // it was first written.
    return QStringLiteral("CREATE TRIGGER ") + Schema::oracleTriggerName(table) + QLatin1Char(' ')
        + QStringLiteral(" BEFORE INSERT OR UPDATE ON ") + name + QLatin1Char(' ')
        + QStringLiteral(" FOR EACH ROW")
        + QStringLiteral(" DECLARE ")
        + QStringLiteral(" iCounter ") + name + QLatin1Char('.') + key + QStringLiteral("%TYPE; ")
        + QStringLiteral(" cannot_change_counter EXCEPTION; ")
        + QStringLiteral(" BEGIN ")
        + QStringLiteral(" IF INSERTING THEN ")
        + QStringLiteral(" Select ") + sequence + QStringLiteral(".NEXTVAL INTO iCounter FROM Dual; ")
        + QStringLiteral(" :new.") + key + QStringLiteral(" := iCounter; ")
        + QStringLiteral(" END IF; ")
        + QStringLiteral(" If UPDATING Then ")
        + QStringLiteral(" IF NOT (:new.") + key + QStringLiteral(" = :old.") + key
        + QStringLiteral(") THEN ")
        + QStringLiteral(" RAISE cannot_change_counter; ")
        + QStringLiteral(" END IF; ")
        + QStringLiteral(" END IF; ")
        + QStringLiteral(" EXCEPTION ")
        + QStringLiteral(" WHEN cannot_change_counter THEN ")
        + QStringLiteral(" raise_application_error(-20000, 'Cannot Change Counter Value'); ")
        + QStringLiteral(" END;");
}

QString connectionText(const QString &service, const QString &user, const QString &password)
{
    // Each value passes through OdbcText::value before it is placed, and DSN is always given
    // empty.
    return QStringLiteral("DRIVER={Microsoft ODBC for Oracle};SERVER=") + OdbcText::value(service)
        + QStringLiteral(";DSN=;UID=") + OdbcText::value(user) + QStringLiteral(";PWD=")
        + OdbcText::value(password);
}

} // namespace OracleStatements
