// Opening MainConnection again after it was lost, as the owner of the connection does it.
#pragma once

class Connection;

namespace ModShareConnection {

// Closes MainConnection and opens a new connection with its kind and connection text: a file
// through SQLite, a server through ODBC. The new connection replaces the old one, so a
// reference to the old one is stale afterwards; when the open fails, the old (closed) one stays.
// Answers MainConnection after the attempt: null while there is none, and then nothing is done.
Connection *ReopenMainConnection();

} // namespace ModShareConnection
