// The making of a route file: its name checked, the route file in the making begun beside it
// and its two tables built there.
#include "instrument/route_file.h"

#include "instrument/route_file_tables.h"
#include "platform/sql/connection.h"
#include "platform/sql/database_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RouteFile {
namespace {

bool failToMake(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Whether a route file may take the place of what is at the path: nothing, or a file that is
// neither read-only nor an MS Access route file.
[[nodiscard]] bool pathReplaceable(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return failToMake(error, QStringLiteral("\"%1\" is a folder.").arg(shownName(path)));
    // Read-only by its permissions, whoever runs the program.
    if (!(info.permissions() & QFile::WriteOwner))
        return failToMake(error, QStringLiteral("\"%1\" is read-only.").arg(shownName(path)));
    if (isJetFile(path))
        return failToMake(error, QStringLiteral("\"%1\" is an MS Access route file, which this version "
                                                "cannot replace.")
                                     .arg(shownName(path)));
    return true;
}

bool buildTables(Connection &file, QString *error)
{
    const bool built = inTransaction(file, [&] {
        return file.exec(CreateTable("Data", DataColumns))
            && file.exec(QStringLiteral("CREATE UNIQUE INDEX DataIDIndex ON Data (DataID)"))
            && file.exec(CreateTable("InfoDB", InfoColumns));
    });
    return built || failToMake(error, file.lastError());
}

} // namespace
} // namespace RouteFile

namespace modTransferFile {

std::unique_ptr<RouteFile::Draft> CreateRouteFile(const QString &path, QString *error)
{
    using namespace RouteFile;
    if (path.trimmed().isEmpty()) {
        failToMake(error, QStringLiteral("No route file was named."));
        return nullptr;
    }
    if (!pathReplaceable(path, error))
        return nullptr;
    std::unique_ptr<Draft> draft = Draft::Begin(path, error);
    if (!draft)
        return nullptr;
    QString why;
    const std::unique_ptr<Connection> file = draft->open(&why);
    if (!file || !buildTables(*file, &why)) {
        failToMake(error, QStringLiteral("The route file \"%1\" cannot be made: %2").arg(shownName(path), why));
        return nullptr;
    }
    return draft;
}

} // namespace modTransferFile
