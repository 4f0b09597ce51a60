// The schema upgrade of the two database servers as lists of statements: twelve steps, each
// sent in one transaction, every statement in the engine's own dialect.
#pragma once

#include <QString>
#include <QVector>

namespace SchemaUpgrade {

struct Statement {
    QString sql;
    // Sent exactly as it stands, never prepared: Oracle trigger bodies hold ":new" and ":old",
    // which a prepared statement would take for placeholders.
    bool direct = false;
};

using Step = QVector<Statement>;

QVector<Step> sqlServerSteps();
QVector<Step> oracleSteps();

} // namespace SchemaUpgrade
