// A real measurement database file for tests: made by our own builder and brought up to the
// current schema by the upgrade, as the program opens it, then filled by the test.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace MeasurementDatabase {

// A new, empty measurement database at `path` (a copy of the one the build made), opened.
// Fails the running test and gives null when it cannot be made.
std::unique_ptr<SqlConnection> create(const QString &path);

// The same in the program folder of the running test, under the name "Measure.lv3".
std::unique_ptr<SqlConnection> create();

// The notes of a machine as "day=text", oldest first, each note's text read from its RTF.
QStringList notesOf(Connection &db, int machineId);

} // namespace MeasurementDatabase
