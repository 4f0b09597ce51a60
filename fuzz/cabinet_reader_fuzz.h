// The check that the cabinet reader's fuzz target runs on each input, shared with its test.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `input` as a cabinet into `workFolder`, lists it and extracts each of its files into a
// fresh target folder there. Returns what went wrong (nothing may crash, a failure carries a
// description, and no file may land outside the target folder), or nullptr.
const char *checkCabinetReaderOnce(const QByteArray &input, const QString &workFolder);
