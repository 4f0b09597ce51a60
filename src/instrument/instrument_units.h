// The instrument's unit codes (0 to 29): amplitudes in them as the stored velocity, and the text
// and number format of each code.
#pragma once

#include <QString>
#include <cstdint>

namespace modDRAVONTransfer {

// An instrument amplitude (unit code, value, frequency in Hz) as velocity in mm/s RMS.
float ConvertByUnitCode(std::uint8_t unitCode, float value, float frequency);

} // namespace modDRAVONTransfer

namespace InstrumentUnits {

// The text and number format of an instrument unit code (0 to 29); empty above.
QString DR_Array_TVUnit(std::uint8_t code);
QString DR_Array_TVFormat(std::uint8_t code);

// A single-precision value of the instrument, times `scale` (in double precision), in the
// number format of a unit code. A code without a format gives the general number of the value
// the single stands for, its own seven digits: "6.1", not the "6.09999990463257" of the double
// it widens to.
QString SingleInUnit(float value, std::uint8_t code, double scale = 1.0);

} // namespace InstrumentUnits
