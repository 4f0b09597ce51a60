#include "platform/sql/odbc_diagnostics.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace OdbcDiagnostics {

QStringList nativeCodes(const QSqlQuery &query)
{
    QStringList codes;
    const QSqlResult *result = query.result();
    if (!result)
        return codes;
    // Qt's ODBC driver hands out the statement handle as a void pointer; other drivers hand out
    // their own types.
    const QVariant handle = result->handle();
    if (handle.metaType() != QMetaType::fromType<void *>())
        return codes;
    const SQLHANDLE statement = *static_cast<void *const *>(handle.constData());
    if (!statement)
        return codes;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1] = {};
        SQLSMALLINT length = 0;
        // Only the number is wanted: a message longer than the buffer still gives it.
        const SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_STMT, statement, record, state, &native,
                                          message, SQLSMALLINT(sizeof message), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        codes << QString::number(native);
    }
    return codes;
}

} // namespace OdbcDiagnostics
