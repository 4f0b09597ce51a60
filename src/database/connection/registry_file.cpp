/*
 * Locates and opens the registry file Tavrel.dat in the program folder, and builds a new one.
 * CreateRegistryFile first refuses an existing target, then reserves a temporary file beside it
 * and opens that file as SQLite. Inside one transaction it runs the table statements in array
 * order and then adds the default rows: engines, the demo registration, report designs and codes.
 * Only after the connection's lifetime ends is the file given ordinary permissions and renamed
 * onto Tavrel.dat.
 */
#include "database/connection/registry_file.h"

#include "database/connection/default_report_designs.h"
#include "platform/system/program_folder.h"
#include "platform/sql/sql_connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <iterator>

namespace RegistryFile {

QString path() { return ProgramFolder::file(QStringLiteral("Tavrel.dat")); }

std::unique_ptr<Connection> open(QString *error)
{
    return SqlConnection::openSqlite(path(), error, false);
}

} // namespace RegistryFile

namespace modCreateDatabaseDAO {

namespace {

// The registry's tables. Text columns get the 255 characters that the registry's text columns
// have always had; display names are unique without regard to case, as the registry always
// compared them. The relation SerReg deletes the registrations of a deleted engine.
const char *const kTables[] = {
    "CREATE TABLE Server (ServerID INTEGER NOT NULL, "
    "ServerName VARCHAR(255) DEFAULT '(Local)', Driver VARCHAR(255) DEFAULT 'SQL Server')",
    "CREATE UNIQUE INDEX ServerIDIndex ON Server (ServerID)",
    "CREATE TABLE Register (RegisterID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "LumavexName VARCHAR(255) NOT NULL COLLATE NOCASE, ServerID INTEGER, "
    "Name VARCHAR(255) DEFAULT '0', Password VARCHAR(255), Service VARCHAR(255) DEFAULT '0', "
    "ReadOnly BOOLEAN DEFAULT 1, "
    "CONSTRAINT SerReg FOREIGN KEY (ServerID) REFERENCES Server (ServerID) ON DELETE CASCADE)",
    "CREATE UNIQUE INDEX LumavexNameIndex ON Register (LumavexName)",
    "CREATE TABLE Setting (Header1 TEXT, Body1 TEXT, Header2 TEXT, Body2 TEXT, Header3 TEXT, "
    "Header4 TEXT, Header5 TEXT, Header6 TEXT, Header7 TEXT, Header8 TEXT, Header9 TEXT)",
    "CREATE TABLE Code (CodeNo SMALLINT, CodeName VARCHAR(39) DEFAULT '0')",
};

// One default Server row; id is the ServerID that Register rows refer to.
struct ServerRow {
    int id;
    const char *name;
    const char *driver;
};

// One row per ServerKind.
const ServerRow kServers[] = {
    {1, "(Local)", "{SQL Server}"},
    {2, "SQL Server", "{SQL Server}"},
    {3, "Oracle", "{Microsoft ODBC for Oracle}"},
    {4, "MS Access", "{Microsoft Access Driver (*.mdb)}"},
};

// Texts of codes 1 to 4, in code order.
const char *const kNamedCodes[] = {"OK", "Seal leaking", "Big noise", "Bearing super-heated"};
// Codes 1 to 64 each get a row, 4 of them named. The rest take CodeName's default '0'.
constexpr int kCodeCount = 64;

// Answers false, so a caller can report and leave in one statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Server rows go in first, so the demo registration's ServerID names an existing engine row. The
// first failed insert stops with false and leaves its error on db.
bool addDefaultRows(Connection &db)
{
    for (const ServerRow &server : kServers) {
        if (!db.exec(QStringLiteral("INSERT INTO Server (ServerID, ServerName, Driver) "
                                    "VALUES (?, ?, ?)"),
                     {server.id, QString::fromLatin1(server.name),
                      QString::fromLatin1(server.driver)}))
            return false;
    }
    // As the first row of a fresh AUTOINCREMENT table, the demo registration gets RegisterID 1,
    // the value of kDemoRegisterId.
    if (!db.exec(QStringLiteral("INSERT INTO Register (LumavexName, ServerID, Name, Service, "
                                "ReadOnly) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("TDemo"), int(ServerKind::MsAccess),
                  ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3")),
                  QStringLiteral("MS Access"), true}))
        return false;

    QStringList columns;
    QStringList marks;
    QVariantList designs;
    // Only designs that defaultDesign supplies get a column, so the single Setting row has one
    // placeholder per value. With designs for 1 and 3 only, the statement lists two columns and
    // two question marks.
    for (int number = 1; number <= ReportDesigns::kDesignCount; ++number) {
        if (const auto design = ReportDesigns::defaultDesign(number)) {
            columns << ReportDesigns::columnName(number);
            marks << QStringLiteral("?");
            designs << *design;
        }
    }
    if (!db.exec(QStringLiteral("INSERT INTO Setting (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 designs))
        return false;

    for (int code = 1; code <= kCodeCount; ++code) {
        // Codes past the named list are inserted with CodeNo only.
        const bool named = code <= int(std::size(kNamedCodes));
        const bool written =
            named ? db.exec(QStringLiteral("INSERT INTO Code (CodeNo, CodeName) VALUES (?, ?)"),
                            {code, QString::fromLatin1(kNamedCodes[code - 1])})
                  : db.exec(QStringLiteral("INSERT INTO Code (CodeNo) VALUES (?)"), {code});
        if (!written)
            return false;
    }
    return true;
}

bool build(Connection &db)
{
    for (const char *statement : kTables) {
        if (!db.execDirect(QString::fromLatin1(statement)))
            return false;
    }
    return addDefaultRows(db);
}

} // namespace

bool CreateRegistryFile(QString *error)
{
    const QString target = RegistryFile::path();
    const QString shown = QDir::toNativeSeparators(target);
    if (QFile::exists(target))
        return fail(error, QStringLiteral("\"%1\" already exists.").arg(shown));

    // The XXXXXX template puts the temporary file in the target's own folder, so the final rename
    // stays within one directory.
    QTemporaryFile building(target + QStringLiteral(".XXXXXX"));
    if (!building.open())
        return fail(error, QStringLiteral("\"%1\" cannot be created: %2")
                               .arg(shown, building.errorString()));
    // The handle is closed so that SQLite can open the file by its name. The QTemporaryFile object
    // still owns the file and removes it when a failure returns early.
    building.close();

    QString why;
    {
        // The enclosing block ends db's lifetime before the file's permissions change and it is
        // renamed.
        auto db = SqlConnection::openSqlite(building.fileName(), &why, false);
        if (!db)
            return fail(error, QStringLiteral("\"%1\" cannot be created: %2").arg(shown, why));
        // A false answer from build fails the transaction, and the message carries the
        // connection's last error.
        if (!inTransaction(*db, [&] { return build(*db); }))
            return fail(error, QStringLiteral("\"%1\" cannot be created: %2")
                                   .arg(shown, db->lastError()));
    }

    // A temporary file is private to its owner; the registry is an ordinary file of the
    // program folder.
    building.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                            | QFile::ReadOther);
    // Renaming never replaces a file that appeared meanwhile.
    if (!building.rename(target))
        return fail(error, QStringLiteral("\"%1\" cannot be created: %2")
                               .arg(shown, building.errorString()));
    // After a successful rename, auto-removal is switched off so that the destructor leaves the
    // new registry in place.
    building.setAutoRemove(false);
    return true;
}

} // namespace modCreateDatabaseDAO
