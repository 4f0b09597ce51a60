/*
 * Tests the code page text conversion. A table of texts and their bytes checks both directions,
 * and characters outside the code page encode as '?'. A sweep over all 256 byte values checks that
 * decoding and then encoding gives every byte back.
 */
#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EncodesTheCodePageAndReplacesWhatItCannotHold)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Tavrel.ini\r\n"), QByteArray("Tavrel.ini\r\n")},
        {QStringLiteral("20 °C"), QByteArray("20 \xB0" "C")},
        {QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ"), QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E")},
        {QStringLiteral("‘’“”•–—˜™š›œžŸ"), QByteArray("\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F")},
        {QStringLiteral("ÿ ü µ"), QByteArray("\xFF \xFC \xB5")},
        {QStringLiteral("Ω 振 😀 x"), QByteArray("? ? ? x")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp1252::encode(c.text), c.bytes) << c.text.toStdString();
        // A '?' stands for a character that was lost, so those bytes cannot decode back to the
        // original text and are checked one way only.
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(Cp1252::decode(c.bytes), c.text) << c.text.toStdString();
        }
    }
}

TEST(Cp1252, EveryByteSurvivesADecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x81), QChar(0x81));
    EXPECT_EQ(Cp1252::encode(text), all);
}
