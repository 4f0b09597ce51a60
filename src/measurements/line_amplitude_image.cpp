/*
 * Converts float line amplitudes to and from their byte image, four little-endian bytes per line.
 */
#include "measurements/line_amplitude_image.h"

#include "shared/units.h"

#include <QtEndian>
#include <cstring>

namespace modDatabase {

QByteArray SpectrumImage(const QVector<float> &lines)
{
    QByteArray image(lines.size() * 4, '\0');
    for (int k = 0; k < lines.size(); ++k) {
        quint32 bits = 0;
        // The float's bits are copied into an integer so qToLittleEndian can write them in
        // little-endian order on any host.
        std::memcpy(&bits, &lines[k], sizeof bits);
        qToLittleEndian(bits, image.data() + 4 * k);
    }
    return image;
}

float SpectrumLine(const QByteArray &image, int line)
{
    const qsizetype first = qsizetype(line) * 4;
    if (line < 0 || first + 4 > image.size())
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(image.constData() + first);
    return ModShare::BytesToSingle(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace modDatabase
