// The characters that may be typed into the program's numeric text boxes.
#pragma once

namespace modGeneral {

// True for the digits, "." and "," (in any locale, so "1,2.3" can be typed and the locale's
// numeric test decides when the box is left) and backspace (8). A minus sign and letters are
// refused.
constexpr bool IsNumericKey(int keyAscii)
{
    return keyAscii == '.' || keyAscii == ',' || keyAscii == 8
        || (keyAscii >= '0' && keyAscii <= '9');
}

} // namespace modGeneral
