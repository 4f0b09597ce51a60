/*
 * Splits rich text into tokens one call at a time, keeping only a position into the input view.
 * next skips CR and LF, returns each brace as a group token, hands a backslash to controlWord, and
 * otherwise returns the longest run of text before a backslash, brace or line end. takeBinary
 * takes raw bytes from the same position, so it has to be called right after the token of the word
 * that announces them.
 */
#include "platform/rtf/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace {

// Control words are short; a longer run of letters is cut into several words.
constexpr int MaxWordLength = 32;
// Further digits are consumed but ignored: "\li99999999999" keeps 9999999999, which is then
// clamped to 2147483647.
constexpr int MaxParameterDigits = 10;

bool isRtfLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isRtfDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int hexDigitValue(QChar c)
{
    if (isRtfDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    while (pos < input.size()) {
        const QChar c = input[pos];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++pos;
            continue;
        }
        if (c == QLatin1Char('{')) {
            ++pos;
            token.kind = RtfToken::GroupStart;
            return token;
        }
        if (c == QLatin1Char('}')) {
            ++pos;
            token.kind = RtfToken::GroupEnd;
            return token;
        }
        if (c == QLatin1Char('\\'))
            return controlWord();
        const qsizetype start = pos;
        while (pos < input.size()) {
            const QChar t = input[pos];
            if (t == QLatin1Char('\\') || t == QLatin1Char('{') || t == QLatin1Char('}')
                || t == QLatin1Char('\r') || t == QLatin1Char('\n'))
                break;
            ++pos;
        }
        token.kind = RtfToken::Text;
        token.text = input.mid(start, pos - start);
        return token;
    }
    // At the end of the input the default token, of kind End, is returned.
    return token;
}

RtfToken RtfTokenizer::controlWord()
{
    RtfToken token;
    ++pos;   // the backslash
    // A backslash as the last character gives End.
    if (pos >= input.size()) {
        token.kind = RtfToken::End;
        return token;
    }
    const QChar first = input[pos];
    if (!isRtfLetter(first)) {
        ++pos;
        if (first == QLatin1Char('\'')) {
            // "\'" without two hex digits falls through to a ControlSymbol of "'", and the
            // characters after it are read as text.
            const int high = pos < input.size() ? hexDigitValue(input[pos]) : -1;
            const int low = pos + 1 < input.size() ? hexDigitValue(input[pos + 1]) : -1;
            if (high >= 0 && low >= 0) {
                pos += 2;
                token.kind = RtfToken::HexByte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return token;
            }
        }
        if (first == QLatin1Char('\r') || first == QLatin1Char('\n')) {
            // A backslash before a line end is a paragraph end.
            token.kind = RtfToken::ControlWord;
            token.word = u"par";
            return token;
        }
        token.kind = RtfToken::ControlSymbol;
        token.symbol = first;
        return token;
    }
    const qsizetype start = pos;
    // After 32 letters the word ends, and the letters that follow are read by the next call.
    while (pos < input.size() && isRtfLetter(input[pos]) && pos - start < MaxWordLength)
        ++pos;
    token.kind = RtfToken::ControlWord;
    token.word = input.mid(start, pos - start);
    bool negative = false;
    // A "-" is a sign only when a digit follows it; otherwise it stays in the input as text.
    if (pos + 1 < input.size() && input[pos] == QLatin1Char('-') && isRtfDigit(input[pos + 1])) {
        negative = true;
        ++pos;
    }
    qint64 value = 0;
    int digits = 0;
    while (pos < input.size() && isRtfDigit(input[pos])) {
        if (digits < MaxParameterDigits)
            value = value * 10 + (input[pos].unicode() - '0');
        ++digits;
        ++pos;
    }
    if (digits > 0) {
        token.hasParameter = true;
        value = negative ? -value : value;
        value = std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
        token.parameter = int(value);
    }
    // Only one blank is consumed; any further blanks are text.
    if (pos < input.size() && input[pos] == QLatin1Char(' '))
        ++pos;   // the delimiting blank belongs to the word
    return token;
}

QByteArray RtfTokenizer::takeBinary(qint64 n)
{
    // n is clamped between 0 and what remains, so a negative count takes nothing.
    const qsizetype count = qsizetype(std::clamp<qint64>(n, 0, input.size() - pos));
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = char(input[pos + i].unicode() & 0xFF);
    pos += count;
    return bytes;
}
