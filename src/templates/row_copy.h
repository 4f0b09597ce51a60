// Copies rows into a table of another database by column name: the columns both the source row
// and the target table have, as the target's own catalog names them, with every value bound.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace RowCopy {

// The column names of a table as the database holds them, in its order (SQLite's table info,
// SQL Server's INFORMATION_SCHEMA, Oracle's USER_TAB_COLUMNS). nullopt when they cannot be read
// or the table has none; the reason is then in *error.
[[nodiscard]] std::optional<QStringList> tableColumns(Connection &db, const QString &table,
                                        QString *error = nullptr);

// A name in the engine's identifier quotes ("x" or [x]), a quote inside it doubled.
QString quotedName(const Connection &db, const QString &name);

// One column of an insert: its name as the target spells it and its place in the source row.
struct SharedColumn {
    QString name;
    int source = -1;
};

// The target's columns that the source also has (matched without regard to case), in the
// target's order, each once, leaving out the names in `excluded`.
QVector<SharedColumn> sharedColumns(const QStringList &target, const QStringList &source,
                                    const QStringList &excluded);

// The columns of a Machine row that a copy of another machine never takes from its source: the
// row's id, its plant, its name and its place among the machines of its plant (TreeOrder), so
// that a machine copied onto another stays where it stood and a machine a copy adds takes the
// place every new machine takes.
const QStringList &machineOwnColumns();

// Sets the columns of the row of `table` whose `idColumn` is `id` to the values of row 0 of
// `source`, for every column both have but those in `kept`, in one statement. True when stored,
// or when they share no such column; false when the columns cannot be read or the engine refuses
// the change, the reason in *error.
[[nodiscard]] bool overwriteRow(Connection &db, const QString &table, const QString &idColumn, qint64 id,
                  const ResultSet &source, const QStringList &kept, QString *error);

// Inserts rows of one source table into one table of the target. The columns the caller sets
// itself (the parent's new id) come first with the caller's values; the columns in `excluded`
// (the row's own id) are left to the target; every other column the two share is copied. The
// statement is made once and rebound for each row.
class RowInserter {
public:
    RowInserter(Connection &target, const QString &table, const QStringList &sourceColumns,
                const QStringList &setColumns = {}, const QStringList &excluded = {});

    // False when the target's columns could not be read, a set column is not in the target or
    // the table name is not a plain name; error() says why and every insert fails.
    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The text of the insert, with its "?" placeholders.
    QString statement() const { return m_sql; }

    // Inserts source row `row` with `setValues` for the set columns, in their order, and answers
    // the id the engine gave it (nullopt on failure; the target's lastError() says why).
    [[nodiscard]] std::optional<qint64> insertReturningId(const ResultSet &source, int row,
                                            const QVariantList &setValues = {});
    // The same for a table whose rows are not numbered by the engine, or whose id is not needed.
    [[nodiscard]] bool insert(const ResultSet &source, int row, const QVariantList &setValues = {});

private:
    QVariantList values(const ResultSet &source, int row, const QVariantList &setValues) const;

    Connection &m_target;
    QString m_table;
    QString m_sequence;
    QString m_sql;
    QString m_error;
    int m_setCount = 0;
    QVector<int> m_sources;
};

} // namespace RowCopy
