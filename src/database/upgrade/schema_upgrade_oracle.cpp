// The upgrade's statements in the Oracle dialect: inline keys and cascading references, and a
// sequence with a row trigger for every added table that has an identifier.
#include "database/upgrade/schema_upgrade_steps.h"
#include "database/upgrade/schema_upgrade_tables.h"

#include <QStringList>

namespace SchemaUpgrade {

namespace {

using Schema::Column;
using Schema::Link;
using Schema::Table;

// Finds the link whose column matches this column's name, ignoring case. The first match wins, and
// nullptr means the column is not a link.
const Link *linkOf(const Table &table, const Column &column)
{
    for (const Link &link : table.links)
        if (link.column.compare(column.name, Qt::CaseInsensitive) == 0)
            return &link;
    return nullptr;
}

QString columnClause(const Table &table, const Column &column)
{
    const QString head = table.oracleColumnName(column) + QLatin1Char(' ') + column.oracleType;
    const auto &key = table.oracleKey;
    // The clauses are tried in the order key, link, nullable, default. Only a single-column key is
    // declared inline, so a two-column key such as NotePad's gets no clause here, and a key column
    // never also gets a link clause.
    if (key && key->columns == QStringList{column.name})
        return head + QStringLiteral(" CONSTRAINT ") + key->name
            + QStringLiteral(" PRIMARY KEY USING INDEX TABLESPACE ") + key->indexTablespace
            + QStringLiteral(" storage (MAXEXTENTS UNLIMITED)");
    // A link column becomes NOT NULL with a cascading reference, so deleting a parent row deletes
    // its child rows.
    if (const Link *link = linkOf(table, column))
        return head + QStringLiteral(" NOT NULL CONSTRAINT ") + link->oracleName
            + QStringLiteral(" REFERENCES ") + link->oracleReference
            + QStringLiteral(" ON DELETE CASCADE");
    // A nullable column gets NULL and no default, even when it also has an Oracle default.
    if (column.oracleNullable)
        return head + QStringLiteral(" NULL");
    if (column.oracleDefault)
        return head + QStringLiteral(" DEFAULT(") + *column.oracleDefault
            + QStringLiteral(") NOT NULL");
    return head + QStringLiteral(" NOT NULL");
}

QString createTable(const Table &table)
{
    // Both the column loop and columnClause read this copy, so every clause takes its names and
    // keys from the same table value.
    const Table spelled = withLastUpDateSpelling(table);
    QStringList columns;
    for (const Column &c : spelled.columns)
        columns << columnClause(spelled, c);
    // Every added table goes into tablespace ORV_table, e.g. "CREATE TABLE <name> (<clause>,
    // <clause>) TABLESPACE ORV_table".
    return QStringLiteral("CREATE TABLE ") + spelled.oracleName() + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") TABLESPACE ORV_table");
}

// The sequence and trigger that number the rows of a table: every insert takes the sequence's
// next value, whatever key it gave, and no update may change a key.
Step identifierStatements(const Table &table, const QString &sequence, const QString &trigger)
{
    // The trigger numbers the table's first column, so that column must be the table's identifier.
    const QString key = table.columns.front().name;
    // The trigger statement is marked direct, so runSteps sends it with execDirect. QString::arg
    // fills only %1 to %4 (trigger, table, key, sequence) and leaves %TYPE as it is.
    return {
        Statement{QStringLiteral("CREATE SEQUENCE ") + sequence
                  + QStringLiteral(" INCREMENT BY 1 START WITH 1")},
        Statement{QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 FOR EACH ROW "
                                 "DECLARE iCounter %2.%3%TYPE; cannot_change_counter EXCEPTION; "
                                 "BEGIN IF INSERTING THEN SELECT %4.NEXTVAL INTO iCounter FROM "
                                 "Dual; :new.%3 := iCounter; END IF; IF UPDATING THEN IF NOT "
                                 "(:new.%3 = :old.%3) THEN RAISE cannot_change_counter; END IF; "
                                 "END IF; EXCEPTION WHEN cannot_change_counter THEN "
                                 "raise_application_error(-20000, 'Cannot Change Counter "
                                 "Value'); END;")
                      .arg(trigger, table.oracleName(), key, sequence),
                  true},
    };
}

// Looks the table up among the added tables by name and dereferences the result, so the name must
// be present. A sequence and trigger are added only when a sequence name is given, and the trigger
// name must then be given too.
Step addTable(const char *name, const char *sequence = nullptr, const char *trigger = nullptr)
{
    const Table &table = *addedTable(QString::fromLatin1(name));
    Step step{{createTable(table)}};
    if (sequence)
        step << identifierStatements(table, QString::fromLatin1(sequence),
                                     QString::fromLatin1(trigger));
    return step;
}

// Builds a statement from the text alone, leaving direct at its default.
Statement sql(const char *text) { return Statement{QString::fromLatin1(text)}; }

} // namespace

// Each brace group is one step, and steps run in list order. TimeSignalData and EnvelopeData are
// therefore created before the later steps that add columns to them.
QVector<Step> oracleSteps()
{
    return {
        {sql("ALTER TABLE Plant ADD FlagAlarm NUMBER (11, 0) DEFAULT(0) NOT NULL"),
         sql("ALTER TABLE Machine ADD FlagAlarm NUMBER (11, 0) DEFAULT(0) NOT NULL"),
         sql("ALTER TABLE Point ADD FlagAlarm NUMBER (11, 0) DEFAULT(0) NOT NULL"),
         sql("ALTER TABLE Direction ADD FlagAlarm NUMBER (11, 0) DEFAULT(0) NOT NULL")},
        addTable("AlarmStatus", "SEQ_AlarmStatus", "TRG_AlarmStatus"),
        addTable("MEData", "SEQ_MEDATA", "TRG_MEDATA"),
        addTable("GMEData"),
        {sql("ALTER TABLE Data ADD SavedSpeed NUMBER (38, 6) DEFAULT(0) NOT NULL")},
        {sql("ALTER TABLE Data ADD DR_BCFreqFilter NUMBER (38, 6) DEFAULT(500) NOT NULL"),
         sql("ALTER TABLE Data ADD DR_FreqRange NUMBER (38, 6) DEFAULT(1600) NOT NULL")},
        addTable("TimeSignalData", "SEQ_TimeSignalDATA", "TRG_TimeSignalDATA"),
        addTable("EnvelopeData", "SEQ_EnvelopeDATA", "TRG_EnvelopeDATA"),
        {sql("ALTER TABLE Data ADD UserComments VARCHAR2 (255) NULL"),
         sql("ALTER TABLE TimeSignalData ADD UserComments VARCHAR2 (255) NULL"),
         sql("ALTER TABLE EnvelopeData ADD UserComments VARCHAR2 (255) NULL")},
        {sql("ALTER TABLE TimeSignalData ADD LabelDetails VARCHAR2 (255) NULL")},
        {sql("ALTER TABLE Direction ADD RCollectEnv_FRange NUMBER (38, 6) DEFAULT(255) NOT NULL")},
        {sql("ALTER TABLE EnvelopeData ADD SavedSpeed NUMBER (38, 6) DEFAULT(0) NOT NULL")},
    };
}

} // namespace SchemaUpgrade
