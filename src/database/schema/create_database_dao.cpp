/*
 * Builds new measurement and template files through the shared file builder while a busy pointer
 * shows. Only the template builder reports a failure, in a message box.
 */
#include "database/schema/create_database_dao.h"

#include "shared/busy_pointer.h"
#include "database/schema/database_file_builder.h"
#include "database/schema/schema_description.h"
#include "platform/windows/prompter.h"

namespace modCreateDatabaseDAO {

bool CreateMsAccessSchema(const QString &path)
{
    const BusyPointer busy;
    // With no error pointer given, the reason for a failure is dropped and only False reaches the
    // caller.
    return Schema::buildDatabaseFile(path, Schema::measurementTables(), nullptr);
}

void CreateTemplate(const QString &path)
{
    QString error;
    bool built = false;
    {
        // The pointer is the default again before the box is shown.
        const BusyPointer busy;
        built = Schema::buildDatabaseFile(path, Schema::templateTables(), &error);
    }
    if (!built)
        prompter().message(error, MsgButtons::OK, MsgIcon::Exclamation, 1,
                           QStringLiteral("CreateTemplate"));
}

} // namespace modCreateDatabaseDAO
