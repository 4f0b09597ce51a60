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

} // namespace InstrumentUnits
