// Text in the Windows code pages that rich-text documents and old files name, decoded through
// the C library's iconv.
#pragma once

#include <QByteArray>
#include <QString>

namespace CodePages {

// The code page a font character set number stands for (0 ANSI gives 1252, 204 Cyrillic gives
// 1251, 128 Japanese 932, ...); 0 for a set that names no code page (symbol fonts, unknown sets).
int fromCharset(int charset);

// Whether a code page spends two bytes on some characters (932, 936, 949, 950, 1361).
bool isDoubleByte(int codePage);

// Bytes written in a code page as text. 1252, 0 and code pages the C library does not know
// decode as 1252; a byte sequence the code page does not define becomes U+FFFD.
QString decode(const QByteArray &bytes, int codePage);

} // namespace CodePages
