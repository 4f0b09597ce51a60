// The check that the data-log record reader's fuzz target runs on each input.
#pragma once

#include <QByteArray>

// The logging-record reader and the line of the record it read, over the input as a reply's
// data: nullptr when it passed, otherwise what went wrong.
const char *checkLoggerRecordOnce(const QByteArray &input);
