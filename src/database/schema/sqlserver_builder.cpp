#include "database/schema/sqlserver_builder.h"

#include "database/schema/result_log.h"
#include "database/schema/schema_description.h"
#include "database/schema/sqlserver_statements.h"
#include "database/schema/typed_names.h"
#include "platform/sql/connection.h"
#include "shared/translation.h"

#include <QCoreApplication>

namespace modCreateDatabaseSQL {

namespace {

// One constraint step: which statement of which table it runs, and its own wording, which
// differs from step to step.
struct ConstraintStep {
    const char *table;
    bool foreignKeys;   // false: the defaults and primary key; true: the foreign keys
    const char *okLine;
    const char *failText;
};

const ConstraintStep kConstraintSteps[] = {
    {"Plant", false, "Alter table 'Plant' OK,", "Alter 'Plant' failed  ..."},
    {"Machine", false, "Alter table 'Machine' OK,", "Alter 'Machine' failed  ..."},
    {"Machine", true, "Relation on table 'Machine' OK,", "Fail to relate 'Machine' ..."},
    {"MachDesc", false, "Alter table 'MachDesc' OK,", "Fail to alter 'MachDesc' ..."},
    {"MachDesc", true, "Relation on table 'MachDesc' OK,", "Fail to relate 'MachDesc' ..."},
    {"NotePad", false, "Alter table 'NotePad' OK,", "Alter 'NotePad' failed  ..."},
    {"NotePad", true, "Relation on table 'Notepad' OK,", "Fail to relate 'NotePad' ..."},
    {"Point", false, "Alter table 'Point' OK,", "Alter 'Point' failed  ..."},
    {"Point", true, "Relation on table 'Point' OK,", "Fail to relate 'Point' ..."},
    {"Direction", false, "Alter table 'Direction' OK,", "Alter 'Direction' failed  ..."},
    {"Direction", true, "Relation on table 'Direction' OK,", "Fail to relate 'Direction' ..."},
    {"Data", false, "Alter table 'Data' OK,", "Alter 'Data' failed  ..."},
    {"Data", true, "Relation on table 'Data' OK,", "Fail to relate 'Data' ..."},
    {"GraphDatabase", false, "Alter table 'GraphDatabase' OK,", "Alter 'GraphDatabase' failed  ..."},
    {"GPlant", false, "Alter table 'GPlant' OK,", "Alter 'GPlant' failed  ..."},
    {"GPlant", true, "Relations on table 'GPlant' OK,", "Fail to relate 'GPlant' ..."},
    {"GMachine", false, "Alter table 'GMachine' OK,", "Alter 'GMachine' failed  ..."},
    {"GMachine", true, "Relations on table 'GMachine' OK,", "Fail to relate 'GMachine' ..."},
    {"GDirection", false, "Alter table 'GDirection' OK,", "Fail to alter 'GDirection' ..."},
    {"GDirection", true, "Relations on table 'GDirection' OK,", "Fail to relate 'GDirection' ..."},
    {"Route", false, "Alter table 'Route' OK,", "Alter 'Route' failed  ..."},
    {"RPlant", false, "Alter table 'RPlant' OK,", "Alter 'RPlant' failed  ..."},
    {"RPlant", true, "Relations on table 'RPlant' OK,", "Fail to relate 'RPlant' ..."},
    {"RMachine", false, "Alter table 'RMachine' OK,", "Alter 'RMachine' failed  ..."},
    {"RMachine", true, "Relations on table 'RMachine' OK,", "Fail to relate 'RMachine' ..."},
    {"RPoint", false, "Alter table 'RPoint' OK,", "Alter 'RPoint' failed  ..."},
    {"RPoint", true, "Relations on table 'RPoint' OK,", "Fail to relate 'RPoint' ..."},
    {"RDirection", false, "Alter table 'RDirection' OK,", "Fail to alter 'RDirection' ..."},
    {"RDirection", true, "Relations on table 'RDirection' OK,", "Fail to relate 'RDirection' ..."},
};

void yieldToEventLoop() { QCoreApplication::processEvents(); }

// The messages of a failure, first to last: the connection gives them one a line.
QStringList errorMessages(const QString &lastError)
{
    QStringList messages;
    for (const QString &line : lastError.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            messages << line.trimmed();
    return messages;
}

// A message without the bracketed prefixes of the layers it passed ("[vendor][driver]...").
QString withoutPrefixes(const QString &message)
{
    const qsizetype bracket = message.lastIndexOf(QLatin1Char(']'));
    return bracket < 0 ? message : message.mid(bracket + 1);
}

// The box after a database that was not created: the "Connection failed" line, then one
// indented line per message. failText ends up with the last message.
void reportNotCreated(ResultLog &log, const QStringList &messages, QString &failText)
{
    log.replace(ModShare::TranslateMessage(QStringLiteral("Connection failed"), 449)
                + QLatin1Char(':') + kCrLf);
    for (const QString &message : messages) {
        failText = withoutPrefixes(message);
        log.append(kCrLf + QStringLiteral("    ") + failText);
    }
}

// Runs one statement as it stands. USE must not be prepared: a prepared batch gives the
// database back when it ends. The other texts are made here from checked names, so none of them
// needs binding either.
bool run(Connection &admin, const QString &sql) { return admin.execDirect(sql); }

} // namespace

bool CreateSqlServerSchema(Connection &admin, QString &databaseName, QString &path,
                           ResultLog &log, QString &failText)
{
    databaseName = databaseName.trimmed();
    path = path.trimmed();
    // The server names its files with its own separator: a folder that ends in the other one
    // (the system's, as a folder chosen on this computer does) ends in the server's instead.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');

    // A refused name or folder creates no database, so it is reported as the database step is.
    if (!TypedNames::isPlainIdentifier(databaseName)) {
        reportNotCreated(log, {TypedNames::invalidDatabaseNameMessage()}, failText);
        return false;
    }
    if (!TypedNames::isSafePathText(path)) {
        reportNotCreated(log, {TypedNames::invalidPathMessage()}, failText);
        return false;
    }

    if (!run(admin, SqlServerStatements::createDatabase(databaseName, path))) {
        reportNotCreated(log, errorMessages(admin.lastError()), failText);
        return false;
    }
    log.replace(ModShare::TranslateMessage(QStringLiteral("Database"), 19) + QLatin1Char(' ')
                + databaseName + QLatin1Char(' ')
                + ModShare::TranslateMessage(QStringLiteral("created"), 450) + kCrLf);
    yieldToEventLoop();

    // Without USE every table would land in master: its failure ends the build.
    if (!run(admin, QStringLiteral("USE ") + databaseName)) {
        failText = QStringLiteral("Fail to use '") + databaseName + QStringLiteral("' ...");
        return false;
    }
    // The login may be missing or may have access already: the grants never fail the build.
    run(admin, QStringLiteral("EXEC sp_grantdbaccess 'ORV','ORV'"));
    run(admin, QStringLiteral("EXEC sp_addrolemember 'db_accessadmin','ORV'"));
    run(admin, QStringLiteral("EXEC sp_addrolemember 'db_owner','ORV'"));

    const auto &tables = Schema::measurementTables();
    for (const Schema::Table &table : tables) {
        if (!run(admin, SqlServerStatements::createTable(table))) {
            failText = QStringLiteral("Table '") + table.name + QStringLiteral("' failed to create ...");
            return false;
        }
        log.append(QStringLiteral("Table '") + table.name + QStringLiteral("' created ...") + kCrLf);
        yieldToEventLoop();
    }

    const qsizetype stepCount = std::size(kConstraintSteps);
    for (qsizetype i = 0; i < stepCount; ++i) {
        const ConstraintStep &step = kConstraintSteps[i];
        const Schema::Table *table = Schema::findTable(tables, QLatin1String(step.table));
        const QString sql = step.foreignKeys ? SqlServerStatements::addForeignKeys(*table)
                                             : SqlServerStatements::addDefaultsAndKey(*table);
        if (!run(admin, sql)) {
            failText = QLatin1String(step.failText);
            return false;
        }
        log.append(QLatin1String(step.okLine) + kCrLf);
        if (i + 1 < stepCount)
            yieldToEventLoop();
    }
    return true;
}

} // namespace modCreateDatabaseSQL
