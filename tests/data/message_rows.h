// Reading the rows of a messages database back, and showing rows as text, for the data tests.
#pragma once

#include "../../data/messages_source.h"

#include <QList>
#include <QString>

namespace MessageRows {

// One line per row: the number and the six texts, a Null column shown as <Null>, so a comparison
// also tells a Null column from an empty text.
QString describe(const MessageSource::Row &row);
QString describe(const QList<MessageSource::Row> &rows);

// Every row of the table Translate, by number, read through a read-only connection.
// Fails the running test when the file cannot be read.
QList<MessageSource::Row> readDatabase(const QString &path);

// The number of rows of `statement` (a SELECT COUNT(*) ...) on the database at `path`.
int count(const QString &path, const QString &statement);

} // namespace MessageRows
