#include "database/schema/oracle_registration.h"

#include "database/schema/oracle_builder.h"
#include "platform/system/program_folder.h"
#include "platform/sql/sql_connection.h"

namespace OracleBuilder {

bool registerDatabase(const Fields &fields, QString *error)
{
    // A handle of its own, as the shared registry connection may not be open during a build.
    auto registry = SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")),
                                              error);
    if (!registry)
        return false;
    // Trimmed: the registration is opened later with these values as they stand, and a user
    // name with blanks around it names no user.
    const bool stored = registry->exec(
        QStringLiteral("INSERT INTO Register (LumavexName, ServerID, Name, Service) "
                       "VALUES (?, ?, ?, ?)"),
        {fields.alias.trimmed(), fields.engineCode, fields.databaseName.trimmed(),
         fields.server.trimmed()});
    if (!stored && error)
        *error = registry->lastError();
    registry->close();
    return stored;
}

} // namespace OracleBuilder
