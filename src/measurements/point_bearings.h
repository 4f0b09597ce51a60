// The rolling bearings of a vibration point: the four bearings stored in its Point row, with the
// bearing geometry worked out from their defect coefficients.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class Connection;

namespace modDatabase {

// One bearing of a point. The defect coefficients are multiples of the shaft speed.
struct BearingData {
    QString Producer;   // BearProducer<k> trimmed; "-" when that is "0" or empty
    QString Type;       // BearType<k>, the same way
    double BPFO = 0;    // outer race
    double BPFI = 0;    // inner race
    double FTF = 0;     // cage: recomputed from the geometry when it can be derived
    double FTF2 = 0;    // second cage coefficient, 0 without a geometry
    double BSF = 0;     // rolling-element spin: recomputed like FTF
    double BSF2 = 0;    // second spin coefficient, 0 without a geometry
    bool BearInner = false;    // the inner ring turns
    float DiameterRatio = 0;   // rolling-element diameter over pitch diameter
    float ContactRatio = 0;    // DiameterRatio times the cosine of the contact angle
    float RollingElements = 0;
    float ContactCosine = 0;   // cosine of the contact angle
};

// Element k - 1 holds bearing k (BearProducer<k>, CoefBPFO<k>, ...).
using PointBearingArray = std::array<BearingData, 4>;

// Works the geometry of one bearing out of its four stored coefficients and recomputes its cage
// and spin coefficients from it. A bearing with any coefficient 0 has no geometry: its derived
// values and second coefficients are 0 and it keeps the stored FTF and BSF. Degenerate
// coefficients that would divide by 0 (BPFI = -BPFO, a contact ratio of 1, a diameter ratio of
// 0) give 0 for each value that cannot be computed; the geometry then counts as not derived, so
// the stored FTF and BSF stay and the second coefficients are 0.
void DeriveBearingGeometry(BearingData &bearing);

// Reads the four bearings of a point into `bearings`, each with its geometry derived. False
// when the point does not exist or the read fails (the array is then left as it was); false as
// well when a bearing column is missing or empty (Null) or holds no number where one belongs:
// the bearings before it are filled, the others left as they were.
[[nodiscard]] bool GetPointBearings(Connection &connection, std::int32_t pointId, PointBearingArray &bearings);

} // namespace modDatabase
