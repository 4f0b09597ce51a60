// The check that the version reader's fuzz target runs on each input.
#pragma once

#include <QByteArray>

// Reads the input as a PE image and its version block, and as a version block by itself, into
// the checker's version texts. nullptr when it passed, otherwise what went wrong.
const char *checkVersionResourceOnce(const QByteArray &input);
