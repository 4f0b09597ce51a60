/*
 * Trims only the space character from both ends by moving two indexes inward. A text of spaces
 * alone gives an empty text.
 */
#include "platform/vb/vb_strings.h"

namespace VB {

QString trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace VB
