// Names of SQL Server objects (databases) as they stand in statement texts.
#pragma once

#include <QString>

namespace ModShareConnection {

// A name as a quoted SQL Server identifier: a "]" inside it is doubled, so the name cannot end
// the identifier early, whatever the user typed.
QString QuotedServerIdentifier(const QString &name);

} // namespace ModShareConnection
