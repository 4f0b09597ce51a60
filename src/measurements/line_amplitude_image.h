// The spectrum image of Data.SpecData: line amplitudes as little-endian 4-byte floats, one
// after the other, with no header and no trailer.
#pragma once

#include <QByteArray>
#include <QVector>

namespace modDatabase {

// The image of the given lines, line k in bytes 4k to 4k+3.
QByteArray SpectrumImage(const QVector<float> &lines);

// Line k of an image; 0 when the image is too short to hold it.
float SpectrumLine(const QByteArray &image, int line);

} // namespace modDatabase
