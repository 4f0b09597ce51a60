/*
 * Edits the Register table of the connection registry. Store and Rename do their reads and writes
 * inside inTransaction, and a false answer from the lambda is the failure that each passes up.
 * Store looks the entry up by its blanked display name and then updates that row or inserts a new
 * one. Rename checks that the registration exists, then asks takenByAnother in a loop, appending
 * the suffix until no other row has the name. DeleteRegisterDatabase reads the registration with
 * its Server row and, for a local SQL Server entry with wantDrop, drops the database over a
 * separate connection before it deletes the row.
 */
#include "database/connection/registry_edits.h"

#include "database/connection/connection_texts.h"
#include "database/connection/server_identifier.h"
#include "platform/windows/prompter.h"
#include "shared/translation.h"

namespace Registrations {

namespace {

// The registry keeps a text in every display name and database name.
QString orBlank(const QString &text)
{
    // trimmed() only decides whether the text is blank. A text that is not blank is stored with
    // its own surrounding spaces, so " Plant " stays as it is, while "" or "   " becomes one
    // space.
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

// The suffix that keeps a renamed display name unique.
const QString UniqueSuffix = QStringLiteral("(ORV)");

// Whether a registration other than `registerId` carries the display name.
std::optional<bool> takenByAnother(Connection &registry, const QString &displayName,
                                   std::int32_t registerId)
{
    // COUNT(*) always answers one row, so an invalid value means the query failed, not that
    // nothing matched. Rename gets nullopt and stops instead of looping on a registry it cannot
    // read.
    const QVariant count = registry.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Register WHERE LumavexName = ? AND RegisterID <> ?"),
        {displayName, registerId});
    if (!count.isValid())
        return std::nullopt;
    return count.toInt() > 0;
}

// Values are bound in the column order shared by both statements. For the UPDATE, the RegisterID
// is appended last for its WHERE. A refused UPDATE or INSERT falls through to the error copy at
// the end.
std::optional<std::int32_t> storeEntry(Connection &registry, const RegistrationEntry &entry,
                                       QString *error)
{
    const QVariantList values = {entry.serverId, orBlank(entry.displayName), orBlank(entry.name),
                                 entry.service};
    // The lookup uses the same blanked name that gets stored, so a second entry with a blank
    // display name overwrites the first blank one instead of adding a row.
    const auto existing = FindByDisplayName(registry, orBlank(entry.displayName));
    if (existing) {
        if (registry.exec(QStringLiteral("UPDATE Register SET ServerID = ?, LumavexName = ?, "
                                         "Name = ?, Service = ? WHERE RegisterID = ?"),
                          values + QVariantList{*existing}))
            return existing;
    } else if (const auto id = registry.insertReturningId(
                   QStringLiteral("INSERT INTO Register (ServerID, LumavexName, Name, Service) "
                                  "VALUES (?, ?, ?, ?)"),
                   values, {})) {
        return std::int32_t(*id);
    }
    if (error)
        *error = registry.lastError();
    return std::nullopt;
}

void showDropFailure(const QString &description)
{
    prompter().message(description, MsgButtons::OK, MsgIcon::Exclamation, 1,
                       QStringLiteral("DeleteRegisterDatabase"));
}

// Drops the database of a local SQL Server registration; a failure is shown.
bool dropLocalDatabase(const QString &driver, const QString &serverName, const QString &name)
{
    // The connection names master rather than the registered database, so the DROP runs from
    // outside the database it removes.
    QString why;
    const QString text = ModShareConnection::ConnectionText(
        int(ServerKind::LocalSqlServer), driver, QStringLiteral("master"), serverName);
    auto server = ModShareConnection::OpenConnectionText(ServerKind::LocalSqlServer, text, &why);
    if (!server) {
        showDropFailure(why);
        return false;
    }
    // The name is spliced in as a quoted identifier, because DROP DATABASE takes the database name
    // as an identifier and not as a bound value.
    const bool dropped = server->execDirect(QStringLiteral("DROP DATABASE ")
                                            + ModShareConnection::QuotedServerIdentifier(name));
    if (!dropped)
        showDropFailure(server->lastError());
    // The server connection is closed whether the drop succeeded or not.
    server->close();
    return dropped;
}

} // namespace

std::optional<std::int32_t> FindByDisplayName(Connection &registry, const QString &displayName)
{
    const QVariant id = registry.scalar(
        QStringLiteral("SELECT RegisterID FROM Register WHERE LumavexName = ?"), {displayName});
    // An invalid value is a failed query and a null one is an empty result. Both answer nullopt,
    // so a caller cannot tell an absent name from an unreadable registry.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return std::int32_t(id.toInt());
}

std::optional<std::int32_t> Store(Connection &registry, const RegistrationEntry &entry,
                                  QString *error)
{
    std::optional<std::int32_t> stored;
    QString why;
    const bool done = inTransaction(registry, [&] {
        stored = storeEntry(registry, entry, &why);
        return stored.has_value();
    });
    if (done)
        return stored;
    // why stays empty when the transaction failed outside storeEntry, so the registry's last error
    // is reported then.
    if (error)
        *error = why.isEmpty() ? registry.lastError() : why;
    return std::nullopt;
}

std::optional<QString> Rename(Connection &registry, std::int32_t registerId,
                              const QString &newName)
{
    // The name is blanked before the loop, so the uniqueness check tests exactly the text that is
    // stored.
    QString name = orBlank(newName);
    const bool done = inTransaction(registry, [&] {
        const QVariant found = registry.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Register WHERE RegisterID = ?"), {registerId});
        // A missing registration answers false here, so it is never reported as renamed.
        if (!found.isValid() || found.toInt() == 0)
            return false;
        for (;;) {
            const auto taken = takenByAnother(registry, name, registerId);
            if (!taken)
                return false;
            if (!*taken)
                break;
            // Example: when other rows hold "Pump" and "pump(ORV)", the name goes Pump, Pump(ORV),
            // Pump(ORV)(ORV), because the registry compares names without regard to case.
            name += UniqueSuffix;
        }
        return registry.exec(
            QStringLiteral("UPDATE Register SET LumavexName = ? WHERE RegisterID = ?"),
            {name, registerId});
    });
    if (!done)
        return std::nullopt;
    return name;
}

void TellRefused(Edit edit, const QString &reason, const QString &title)
{
    const QString what = edit == Edit::Add
        ? ModShare::TranslateMessage(QStringLiteral("The database connection was not registered."),
                                     20002)
        : ModShare::TranslateMessage(QStringLiteral("The database connection was not renamed."),
                                     20003);
    // The reason follows after a blank line. An empty reason shows only the translated sentence.
    prompter().message(reason.isEmpty() ? what : what + QStringLiteral("\r\n\r\n") + reason,
                       MsgButtons::OK, MsgIcon::Exclamation, 1, title);
}

bool DeleteRegisterDatabase(Connection *registry, std::int32_t registerId, bool wantDrop)
{
    if (!registry)
        return false;
    const auto row = registry->query(
        QStringLiteral("SELECT Register.RegisterID, Register.ServerID, Register.Name, "
                       "Server.ServerName, Server.Driver FROM Register INNER JOIN Server "
                       "ON Register.ServerID = Server.ServerID WHERE Register.RegisterID = ?"),
        {registerId});
    // No registry, a failed read or a missing row answers false without showing anything.
    if (!row || row->isEmpty())
        return false;
    const bool localServer =
        row->value(0, QStringLiteral("ServerID")).toInt() == int(ServerKind::LocalSqlServer);
    // Only a local SQL Server registration can be dropped; other kinds just lose their row. A
    // failed drop keeps the row and answers false.
    if (localServer && wantDrop
        && !dropLocalDatabase(row->value(0, QStringLiteral("Driver")).toString(),
                              row->value(0, QStringLiteral("ServerName")).toString(),
                              row->value(0, QStringLiteral("Name")).toString()))
        return false;
    return registry->exec(QStringLiteral("DELETE FROM Register WHERE RegisterID = ?"),
                          {registerId});
}

} // namespace Registrations
