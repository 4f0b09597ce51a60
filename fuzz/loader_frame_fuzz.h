// The check that the firmware loader's frame-reader fuzz target runs on each input.
#pragma once

#include <QByteArray>

// The loader's frame reader over a converter that hands out the input: nullptr when it passed,
// otherwise what went wrong.
const char *checkLoaderFrameReaderOnce(const QByteArray &input);
