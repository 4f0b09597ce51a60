// Text functions as the classic runtime did them.
#pragma once

#include <QString>

namespace VB {

// The text without the spaces at its ends, as Trim gives it: only spaces go; tabs, line breaks
// and other white space count as text.
QString trim(const QString &text);

} // namespace VB
