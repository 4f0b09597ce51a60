// Adding, renaming and removing registrations of the connection registry, as the
// registered-databases dialog does them. Every typed text reaches the registry as a bound value.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace Registrations {

// What a new registration holds: its engine, display name, database name (Oracle user or file
// path) and server or Oracle service.
struct RegistrationEntry {
    int serverId = 0;
    QString displayName;
    QString name;
    QString service;
};

// The RegisterID of the registration shown under a display name, compared as the registry
// compares its unique display names (without regard to case); nullopt when there is none or
// the registry cannot be read.
[[nodiscard]] std::optional<std::int32_t> FindByDisplayName(Connection &registry, const QString &displayName);

// Stores an entry: the registration of the same display name is overwritten and keeps its
// RegisterID, otherwise a new one is added. A display name or database name that is blank is
// stored as a single blank. The RegisterID of the stored row, or nullopt with *error saying why.
[[nodiscard]] std::optional<std::int32_t> Store(Connection &registry, const RegistrationEntry &entry,
                                  QString *error = nullptr);

// Gives a registration a new display name as typed (a blank one is stored as a single blank).
// A name that another registration carries gets "(ORV)" appended until no other one does.
// The name stored, or nullopt when the registration is gone or the registry refused.
[[nodiscard]] std::optional<QString> Rename(Connection &registry, std::int32_t registerId,
                              const QString &newName);

// The edits of the registered-databases dialog that can be refused.
enum class Edit { Add, Rename };

// Tells the user in a box titled `title` (the title of the dialog the user typed into) that an
// added connection was not registered, or a registration not renamed, and the registry's
// reason below.
void TellRefused(Edit edit, const QString &reason, const QString &title);

// Deletes a registration. With wantDrop, the database of a local SQL Server registration is
// dropped first, through the program's own login; a failed connection or drop is shown under
// the title "DeleteRegisterDatabase" and the registration stays. True when the row was deleted.
[[nodiscard]] bool DeleteRegisterDatabase(Connection *registry, std::int32_t registerId, bool wantDrop);

} // namespace Registrations
