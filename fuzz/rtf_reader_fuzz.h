// The check that the rich-text reader's fuzz target runs on each input.
#pragma once

#include <QByteArray>

// nullptr when the input passed; otherwise what went wrong.
const char *checkRtfReaderOnce(const QByteArray &input);
