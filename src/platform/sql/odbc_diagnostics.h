// The diagnostic records an ODBC driver left on a failed statement, read one by one.
#pragma once

#include <QStringList>

class QSqlQuery;

namespace OdbcDiagnostics {

// The native error numbers of every diagnostic record of the query's statement, in the driver's
// order; empty when the query has no ODBC statement or the driver left none. Qt's driver keeps
// only the last record's number in its error, and a server may send the reason first and a
// closing notice after it (SQL Server follows a lock time-out on a write with "The statement has
// been terminated."): the records must be read before the statement is used again.
QStringList nativeCodes(const QSqlQuery &query);

} // namespace OdbcDiagnostics
