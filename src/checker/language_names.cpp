// The names of the Windows language identifiers that version resources carry.
#include "checker/version_resource.h"

#include <QHash>

namespace VersionResource {

// Maps a translation's language identifier to a readable name through a fixed table. The table is
// a function-local static, built once on the first call and only read afterwards.
QString languageName(std::uint16_t languageId)
{
    // Keys are the full 16-bit identifiers, so regions of one language are separate entries:
    // 0x0407 and 0x0807 name different Germans.
    static const QHash<std::uint16_t, const char *> names{
        {0x0000, "Language Neutral"},
        {0x007F, "Invariant Language"},
        {0x0401, "Arabic (Saudi Arabia)"},
        {0x0402, "Bulgarian (Bulgaria)"},
        {0x0403, "Catalan (Catalan)"},
        {0x0404, "Chinese (Traditional, Taiwan)"},
        {0x0405, "Czech (Czech Republic)"},
        {0x0406, "Danish (Denmark)"},
        {0x0407, "German (Germany)"},
        {0x0408, "Greek (Greece)"},
        {0x0409, "English (United States)"},
        {0x040A, "Spanish (Spain, Traditional Sort)"},
        {0x040B, "Finnish (Finland)"},
        {0x040C, "French (France)"},
        {0x040D, "Hebrew (Israel)"},
        {0x040E, "Hungarian (Hungary)"},
        {0x0410, "Italian (Italy)"},
        {0x0411, "Japanese (Japan)"},
        {0x0412, "Korean (Korea)"},
        {0x0413, "Dutch (Netherlands)"},
        {0x0414, "Norwegian, Bokmal (Norway)"},
        {0x0415, "Polish (Poland)"},
        {0x0416, "Portuguese (Brazil)"},
        {0x0418, "Romanian (Romania)"},
        {0x0419, "Russian (Russia)"},
        {0x041A, "Croatian (Croatia)"},
        {0x041B, "Slovak (Slovakia)"},
        {0x041D, "Swedish (Sweden)"},
        {0x041F, "Turkish (Turkey)"},
        {0x0422, "Ukrainian (Ukraine)"},
        {0x0424, "Slovenian (Slovenia)"},
        {0x0804, "Chinese (Simplified, PRC)"},
        {0x0807, "German (Switzerland)"},
        {0x0809, "English (United Kingdom)"},
        {0x080A, "Spanish (Mexico)"},
        {0x080C, "French (Belgium)"},
        {0x0810, "Italian (Switzerland)"},
        {0x0813, "Dutch (Belgium)"},
        {0x0816, "Portuguese (Portugal)"},
        {0x0C07, "German (Austria)"},
        {0x0C09, "English (Australia)"},
        {0x0C0A, "Spanish (Spain, International Sort)"},
        {0x0C0C, "French (Canada)"},
        {0x1009, "English (Canada)"},
        {0x100C, "French (Switzerland)"},
    };
    // An identifier absent from the table, such as 0x0417, yields "Language Neutral", the same
    // text as 0x0000, so a caller cannot tell an unknown language from a neutral one. The names
    // are plain ASCII, so the Latin-1 conversion keeps them exactly.
    return QString::fromLatin1(names.value(languageId, "Language Neutral"));
}

} // namespace VersionResource
