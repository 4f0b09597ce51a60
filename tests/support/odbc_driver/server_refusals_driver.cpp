// An ODBC driver that stands in for a database server in the tests: it accepts any connection and
// statement, and refuses the statements on the tables named below with the diagnostic records a
// server sends for them, in the server's order, as the FreeTDS driver hands them on:
// - a write to "Locked": the lock request time-out (1222), then "The statement has been
//   terminated." (3621);
// - a read of "Locked": the lock request time-out alone;
// - a write to "Duplicate": a key violation (2627), then 3621.
// Every statement that succeeds returns no rows. Only the ANSI calls are here; the driver manager
// turns the wide calls of Qt's driver into them.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One diagnostic record: SQLSTATE, native server error number and message text, read back through
// SQLGetDiagRec or SQLGetDiagField.
struct Record {
    std::string state;
    SQLINTEGER native;
    std::string message;
};

// Every handle type shares this struct. sql is used only by statements. records holds the
// diagnostics of the handle's last execution.
struct Handle {
    SQLSMALLINT type;
    std::string sql;   // a statement's prepared text
    std::vector<Record> records;
};

// Valid only for handles made by SQLAllocHandle below, which are all Handle objects.
Handle *handleOf(SQLHANDLE handle) { return static_cast<Handle *>(handle); }

// Put before each message, as the FreeTDS driver marks text from the server.
const std::string ServerPrefix = "[FreeTDS][SQL Server]";

// SQL_NTS means the text ends at its first zero byte; otherwise length counts the bytes.
std::string textOf(const SQLCHAR *text, SQLINTEGER length)
{
    const char *chars = reinterpret_cast<const char *>(text);
    return length == SQL_NTS ? std::string(chars) : std::string(chars, std::size_t(length));
}

// Compares upper-case text, so the keywords match in any case. A match anywhere counts, so a name
// that merely contains LOCKED also trips it.
bool mentions(const std::string &sql, const char *word)
{
    std::string upper(sql);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find(word) != std::string::npos;
}

// Copies a text into a caller's buffer of `size` bytes, cut to fit, with its full length.
SQLRETURN copyText(const std::string &text, SQLCHAR *buffer, SQLINTEGER size, SQLSMALLINT *length)
{
    // The full length is reported even when cut, so a caller can ask again with a larger buffer.
    if (length)
        *length = SQLSMALLINT(text.size());
    if (buffer && size > 0) {
        // Keeps one byte for the terminator: a 60-byte message into a 32-byte buffer copies 31
        // bytes and a zero.
        const std::size_t n = std::min(text.size(), std::size_t(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    // A cut text answers SQL_SUCCESS_WITH_INFO. A five-character SQLSTATE in six bytes fits and
    // gives SQL_SUCCESS.
    return buffer && SQLINTEGER(text.size()) >= size ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN run(Handle *statement, const std::string &sql)
{
    // Each execution replaces the records of the one before, so an earlier refusal is not read
    // again after a success.
    statement->records.clear();
    // Keywords carry a trailing space, so a statement counts as a write only when one is followed
    // by a space.
    const bool write = mentions(sql, "UPDATE ") || mentions(sql, "INSERT ") || mentions(sql, "DELETE ");
    const Record terminated{"01000", 3621, ServerPrefix + "The statement has been terminated."};
    // Locked is checked first, so a statement naming both tables gets the lock records. Reads get
    // the time-out alone, writes the time-out and then 3621.
    if (mentions(sql, "LOCKED")) {
        statement->records.push_back({"HYT00", 1222, ServerPrefix + "Lock request time out period exceeded."});
        if (write)
            statement->records.push_back(terminated);
        return SQL_ERROR;
    }
    if (write && mentions(sql, "DUPLICATE")) {
        statement->records.push_back({"23000", 2627, ServerPrefix + "Violation of PRIMARY KEY constraint "
                                                                    "'PK_Duplicate'. Cannot insert duplicate key."});
        statement->records.push_back(terminated);
        return SQL_ERROR;
    }
    return SQL_SUCCESS;
}

} // namespace

extern "C" {

// Whatever the handle type, the same struct is made; the parent handle is ignored, so handles are
// independent.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE *output)
{
    *output = new Handle{type, {}, {}};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE handle)
{
    delete handleOf(handle);
    return SQL_SUCCESS;
}

// These settings are accepted and forgotten; no attribute changes what the driver does.
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER *length)
{
    // Every statement attribute reads as 0, written as an SQLULEN.
    if (value)
        *static_cast<SQLULEN *>(value) = 0;
    if (length)
        *length = sizeof(SQLULEN);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR *in, SQLSMALLINT inLength, SQLCHAR *out,
                                   SQLSMALLINT outSize, SQLSMALLINT *outLength, SQLUSMALLINT)
{
    // The connection string is echoed back as the completed one.
    copyText(textOf(in, inLength), out, outSize, outLength);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLConnect(SQLHDBC, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT *length)
{
    // Answers string-valued info through copyText, which cuts to the caller's buffer.
    const auto text = [&](const char *t) {
        copyText(t, static_cast<SQLCHAR *>(value), size, length);
        return SQL_SUCCESS;
    };
    // Answers 32-bit numeric info; the value is stored only when a buffer is given.
    const auto number = [&](SQLUINTEGER n) {
        if (value)
            *static_cast<SQLUINTEGER *>(value) = n;
        return SQL_SUCCESS;
    };
    switch (type) {
    case SQL_DRIVER_ODBC_VER: return text("03.00");
    case SQL_DRIVER_NAME: return text("libtdsodbc.so");
    case SQL_DBMS_NAME: return text("Microsoft SQL Server");
    case SQL_DBMS_VER: return text("16.00.1000");
    case SQL_IDENTIFIER_QUOTE_CHAR: return text("\"");
    case SQL_MULT_RESULT_SETS: return text("Y");
    case SQL_CONVERT_CHAR:
    case SQL_CONVERT_VARCHAR:
    case SQL_CONVERT_LONGVARCHAR:
    case SQL_SCHEMA_USAGE:
    case SQL_GETDATA_EXTENSIONS:
        return number(0);
    case SQL_TXN_CAPABLE:
    case SQL_IDENTIFIER_CASE:
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
        // These four are 16-bit values: SQL_TXN_CAPABLE reads as SQL_TC_ALL, so transactions are
        // reported as supported, and the others read 0.
        if (value)
            *static_cast<SQLUSMALLINT *>(value) = type == SQL_TXN_CAPABLE ? SQL_TC_ALL : 0;
        return SQL_SUCCESS;
    default:
        // Any other info type fails without a diagnostic record on the handle.
        return SQL_ERROR;
    }
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT statement, SQLCHAR *text, SQLINTEGER length)
{
    return run(handleOf(statement), textOf(text, length));
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT statement, SQLCHAR *text, SQLINTEGER length)
{
    // Preparing stores the text and clears old records; the refusal is decided only when
    // SQLExecute runs it.
    handleOf(statement)->sql = textOf(text, length);
    handleOf(statement)->records.clear();
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT statement)
{
    return run(handleOf(statement), handleOf(statement)->sql);
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR *state,
                                SQLINTEGER *native, SQLCHAR *message, SQLSMALLINT size, SQLSMALLINT *length)
{
    const std::vector<Record> &records = handleOf(handle)->records;
    // Records are numbered from 1; asking past the last one gives SQL_NO_DATA, which ends a
    // caller's loop over them.
    if (record < 1 || std::size_t(record) > records.size())
        return SQL_NO_DATA;
    const Record &r = records[std::size_t(record - 1)];
    if (state)
        copyText(r.state, state, SQL_SQLSTATE_SIZE + 1, nullptr);
    if (native)
        *native = r.native;
    // The return value reflects only whether the message was cut.
    return copyText(r.message, message, size, length);
}

// The driver manager counts the records through this one before it reads them.
SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT *length)
{
    const std::vector<Record> &records = handleOf(handle)->records;
    // Record 0 is the header. The count is records.size(). The return code is SQL_ERROR whenever
    // records exist. The row count is always 0. Any other header field fails.
    if (record == 0) {
        if (field == SQL_DIAG_NUMBER && value)
            *static_cast<SQLINTEGER *>(value) = SQLINTEGER(records.size());
        else if (field == SQL_DIAG_RETURNCODE && value)
            *static_cast<SQLRETURN *>(value) = records.empty() ? SQL_SUCCESS : SQL_ERROR;
        else if (field == SQL_DIAG_ROW_COUNT && value)
            *static_cast<SQLLEN *>(value) = 0;
        return field == SQL_DIAG_NUMBER || field == SQL_DIAG_RETURNCODE || field == SQL_DIAG_ROW_COUNT
                   ? SQL_SUCCESS
                   : SQL_ERROR;
    }
    // Record 0 was answered above, so from here the index runs from 1 up to records.size().
    if (record < 0 || std::size_t(record) > records.size())
        return SQL_NO_DATA;
    const Record &r = records[std::size_t(record - 1)];
    switch (field) {
    case SQL_DIAG_NATIVE:
        *static_cast<SQLINTEGER *>(value) = r.native;
        return SQL_SUCCESS;
    case SQL_DIAG_SQLSTATE:
        return copyText(r.state, static_cast<SQLCHAR *>(value), size, length);
    case SQL_DIAG_MESSAGE_TEXT:
        return copyText(r.message, static_cast<SQLCHAR *>(value), size, length);
    case SQL_DIAG_ROW_NUMBER:
        *static_cast<SQLLEN *>(value) = SQL_NO_ROW_NUMBER;
        return SQL_SUCCESS;
    case SQL_DIAG_COLUMN_NUMBER:
        *static_cast<SQLINTEGER *>(value) = SQL_NO_COLUMN_NUMBER;
        return SQL_SUCCESS;
    default:
        // Fields not modelled read as an empty text.
        return copyText("", static_cast<SQLCHAR *>(value), size, length);
    }
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT, SQLSMALLINT *count)
{
    *count = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT, SQLLEN *count)
{
    *count = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT, SQLUSMALLINT) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT) { return SQL_SUCCESS; }
// There is never a further result set, and fetching always finds no row.
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLFetch(SQLHSTMT) { return SQL_NO_DATA; }
SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT, SQLSMALLINT, SQLLEN) { return SQL_NO_DATA; }
// Commit and rollback succeed with nothing to do; no statement changes any state.
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLBindParameter(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                   SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN *)
{
    // Parameters are accepted and ignored; only the statement text decides a refusal.
    return SQL_SUCCESS;
}

// Asked for by the driver manager's check of what a driver can do; never reached here.
SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT, SQLUSMALLINT, SQLCHAR *, SQLSMALLINT, SQLSMALLINT *, SQLSMALLINT *,
                                 SQLULEN *, SQLSMALLINT *, SQLSMALLINT *)
{
    return SQL_ERROR;
}
// Like SQLDescribeCol, these catalog and column calls fail without leaving a record, leaving the
// handle's diagnostics as they were.
SQLRETURN SQL_API SQLGetData(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN *) { return SQL_ERROR; }
SQLRETURN SQL_API SQLColumns(SQLHSTMT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT,
                             SQLCHAR *, SQLSMALLINT)
{
    return SQL_ERROR;
}
SQLRETURN SQL_API SQLTables(SQLHSTMT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT,
                            SQLCHAR *, SQLSMALLINT)
{
    return SQL_ERROR;
}
SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT, SQLSMALLINT) { return SQL_ERROR; }
SQLRETURN SQL_API SQLColAttribute(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT *,
                                  SQLLEN *)
{
    return SQL_ERROR;
}

} // extern "C"
