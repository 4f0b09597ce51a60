// The source database of a copy between two SQLite files, attached to the destination's
// connection, so that the measurement rows of a direction go over in one statement each
// instead of a read and an insert per row.
#pragma once

#include "platform/sql/connection.h"

#include <QHash>
#include <QString>
#include <optional>

namespace modDatabase {

class AttachedSource {
public:
    // Attaches the source's file to the destination when both are SQLite files, the files
    // differ and no transaction is open on the destination (an attach cannot run inside one);
    // otherwise the copy reads row by row and isAttached() is false.
    AttachedSource(Connection &source, Connection &destination);
    // Detaches again; to be ended after the copy's transaction.
    ~AttachedSource();
    AttachedSource(const AttachedSource &) = delete;
    AttachedSource &operator=(const AttachedSource &) = delete;

    bool isAttached() const { return m_attached; }

    // Copies the rows of `table` whose `parentColumn` is sourceParent into the destination's
    // table under newParent, every column both tables share but the key `idColumn`; with
    // referencesOnly only the rows whose BaseLine is set. The number of rows copied, or nullopt
    // when the destination refused (its lastError() says why).
    std::optional<int> copyRows(const QString &table, const QString &parentColumn,
                                const QString &idColumn, qint64 sourceParent, qint64 newParent,
                                bool referencesOnly);

private:
    std::optional<QString> statement(const QString &table, const QString &parentColumn,
                                     const QString &idColumn, bool referencesOnly);

    Connection &m_source;
    Connection &m_destination;
    bool m_attached = false;
    QHash<QString, QString> m_statements;
};

} // namespace modDatabase
