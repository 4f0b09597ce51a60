// The checks that the instrument link's fuzz targets run on each input.
#pragma once

#include <QByteArray>

// The frame reader over a converter that hands out the input: nullptr when it passed,
// otherwise what went wrong.
const char *checkFrameReaderOnce(const QByteArray &input);
// The measured-record decoder over the input as a record's payload.
const char *checkMeasuredRecordOnce(const QByteArray &input);
