// The source database of a copy between SQLite files, read in the destination's own statements
// (attached to its connection, or its own main database when both are one file), so that the
// measurement rows of a direction go over in one statement each instead of a read and an insert
// per row.
#pragma once

#include "platform/sql/connection.h"

#include <QHash>
#include <QString>
#include <optional>

namespace modDatabase {

class AttachedSource {
public:
    // Both SQLite: the destination reads a source of another file once that file is attached,
    // which is only done while no transaction is open on the destination (an attach cannot run
    // inside one); a source of the same file it reads as its own. Otherwise the copy reads row
    // by row and isAttached() is false.
    AttachedSource(Connection &source, Connection &destination);
    // Detaches again; to be ended after the copy's transaction.
    ~AttachedSource();
    AttachedSource(const AttachedSource &) = delete;
    AttachedSource &operator=(const AttachedSource &) = delete;

    bool isAttached() const { return !m_schema.isEmpty(); }
    // The source is the destination's own file: its rows are best read on the destination's
    // connection, whose open transaction would otherwise hold the other connection's reads off.
    bool sharesFile() const { return m_schema == QLatin1String("main"); }

    // Copies the rows of `table` whose `parentColumn` is sourceParent into the destination's
    // table under newParent, every column both tables share but the key `idColumn`; with
    // referencesOnly only the rows whose BaseLine is set. The number of rows copied, or nullopt
    // when the destination refused (its lastError() says why).
    [[nodiscard]] std::optional<int> copyRows(const QString &table, const QString &parentColumn,
                                const QString &idColumn, qint64 sourceParent, qint64 newParent,
                                bool referencesOnly);

private:
    std::optional<QString> statement(const QString &table, const QString &parentColumn,
                                     const QString &idColumn, bool referencesOnly);

    Connection &m_source;
    Connection &m_destination;
    QString m_schema;        // the source's schema name in the destination's statements
    bool m_attachedHere = false;
    QHash<QString, QString> m_statements;
};

} // namespace modDatabase
