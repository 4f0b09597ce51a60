// The tokens of rich text (RTF): groups, control words and symbols, hex bytes and plain text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct RtfToken {
    enum Kind {
        GroupStart,     // "{"
        GroupEnd,       // "}"
        ControlWord,    // "\word" or "\word-12", the delimiting blank consumed
        ControlSymbol,  // "\" and one character that is no letter: "\~", "\*", "\{" ...
        HexByte,        // "\'hh": one byte in the current code page
        Text,           // a run of characters without "\", "{", "}", CR or LF
        End,
    };

    Kind kind = End;
    QStringView word;       // ControlWord: the letters
    bool hasParameter = false;
    int parameter = 0;      // ControlWord: the number, held within the range of int
    QChar symbol;           // ControlSymbol
    unsigned char byte = 0; // HexByte
    QStringView text;       // Text
};

// Reads tokens from a text in which each character below 256 stands for one byte of the
// document (a byte string read as Latin-1) and characters above stand for themselves.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QStringView input) : input(input) {}

    RtfToken next();

    // The bytes of "\binN": up to n characters that follow, taken as they are (fewer at the
    // end of the input).
    QByteArray takeBinary(qint64 n);

    // How far the reading has come, in characters.
    qsizetype position() const { return pos; }

private:
    RtfToken controlWord();

    QStringView input;
    qsizetype pos = 0;
};
