// A statement of an SqlConnection compiled once by the engine and run again with new values.
#pragma once

#include "platform/sql/connection.h"

#include <QSqlQuery>

class SqlConnection;

class SqlPreparedStatement final : public PreparedStatement {
public:
    SqlPreparedStatement(SqlConnection &connection, const QString &sql);

    bool execStatement(const QVariantList &params) override;
    std::optional<ResultSet> runQuery(const QVariantList &params) override;

private:
    // Binds the values and runs the statement, reading its rows into `rows` when given. The
    // statement is reset afterwards, whatever happened.
    [[nodiscard]] bool run(const QVariantList &params, ResultSet *rows);

    SqlConnection &m_connection;
    QString m_sql;
    QSqlQuery m_query;
    bool m_compiled = false;   // a text that did not compile is tried again at the next run
};
