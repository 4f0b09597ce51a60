/*
 * Checks DrawProgressBar by drawing into a 200 by 30 pixel picture and reading the pixels back.
 * The top row lies above the text and must show the bar alone, drawn from the left or from the
 * right by the fraction. Every other pixel that differs from that bar colour is text, which must
 * match the same text printed alone and centred, to within a pixel. A text of * stands for the
 * percentage, and text pixels are white on the bar and bar-coloured beside it.
 */
#include "shared/progress_bar.h"

#include "platform/views/picture_box.h"
#include "platform/vb/vb_color.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr quint32 white = 0xFFFFFF;
constexpr quint32 darkBlue = 0xC00000;
constexpr int boxWidth = 200;
constexpr int boxHeight = 30;

struct BarCase {
    float fraction;
    QString text;
    bool fromRight;
    QString shown;                  // the text that must appear
    std::optional<double> barFrom;  // the bar's span as parts of the width; none: no bar
    double barTo;
};

// Lets gtest name each parameter in its failure output.
void PrintTo(const BarCase &c, std::ostream *os)
{
    *os << c.fraction << " \"" << c.text.toStdString() << "\"" << (c.fromRight ? " from right" : "");
}

// Reads a pixel in the same colour-value form as white and darkBlue, so the two compare directly.
quint32 at(const QImage &image, int x, int y) { return VB::colorValue(QColor(image.pixel(x, y))); }

// The rectangle of the pixels that differ from the given background colour of each column.
template <typename Background>
QRect inkBox(const QImage &image, Background background)
{
    // A null rectangle grows by union with each differing pixel and stays null when no pixel
    // differs, which the blank-text check relies on.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (at(image, x, y) != background(x))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where the text of the bar must stand: printed alone in the same font at the given place.
QRect textInk(const PictureBox &like, const QString &text, QPoint topLeft)
{
    PictureBox reference;
    // Same size and font as the picture under test, on white, so the reference text's pixels match
    // the drawn text's.
    reference.resizePixels(like.outerPixels());
    reference.setFont(like.Font());
    reference.setBackColor(white);
    // Pixel scale makes CurrentX and CurrentY take the pixel position given.
    reference.setScaleMode(PictureBox::PixelScale);
    reference.setCurrentX(topLeft.x());
    reference.setCurrentY(topLeft.y());
    reference.Print(text);
    return inkBox(reference.Image(), [](int) { return white; });
}

class ProgressBar : public testing::TestWithParam<BarCase> {
protected:
    void SetUp() override { picture.resizePixels(QSize(boxWidth, boxHeight)); }

    // The colour the bar alone gives a column, or none on the bar's edge columns.
    std::optional<quint32> barColor(const BarCase &c, int x) const
    {
        if (!c.barFrom)
            return white;
        const double from = *c.barFrom * boxWidth;
        const double to = c.barTo * boxWidth;
        // Columns within one pixel of a bar end may round either way and are left unchecked. At
        // 0.5, columns 0, 1 and 99 to 101 are skipped, 2 to 98 must be blue, and 102 onward white.
        if (std::abs(x - from) <= 1 || std::abs(x - to) <= 1)
            return std::nullopt;
        return x > from && x < to ? darkBlue : white;
    }

    void expectBar(const BarCase &c)
    {
        const QImage image = picture.Image();
        for (int y = 0; y < boxHeight; ++y) {
            for (int x = 0; x < boxWidth; ++x) {
                const quint32 color = at(image, x, y);
                // Only the two colours may appear, so no blended edge pixels are allowed.
                ASSERT_TRUE(color == white || color == darkBlue) << x << "," << y;
            }
        }
        // The top row lies above the text: the bar alone.
        for (int x = 0; x < boxWidth; ++x) {
            if (const auto expected = barColor(c, x)) {
                EXPECT_EQ(at(image, x, 0), *expected) << "column " << x;
            }
        }

        // The text: whatever differs from the bar alone, white on the bar and blue beside it.
        const QRect ink = inkBox(image, [&](int x) { return barColor(c, x).value_or(at(image, x, 0)); });
        if (c.shown.trimmed().isEmpty()) {
            EXPECT_TRUE(ink.isNull());
            return;
        }
        // The text size is measured in twips and rounded to whole pixels; integer halving of the
        // leftover space then gives the centred top-left corner.
        const int w = int(picture.TextWidth(c.shown) / picture.twipsPerPixelX() + 0.5);
        const int h = int(picture.TextHeight(c.shown) / picture.twipsPerPixelY() + 0.5);
        const QRect expected = textInk(picture, c.shown, QPoint((boxWidth - w) / 2, (boxHeight - h) / 2));
        // The position may be off by one pixel, but the size must match exactly.
        EXPECT_LE(std::abs(ink.left() - expected.left()), 1);
        EXPECT_LE(std::abs(ink.top() - expected.top()), 1);
        EXPECT_EQ(ink.size(), expected.size());
    }

    PictureBox picture;
};

} // namespace

TEST_P(ProgressBar, DrawsTheBarAndTheCentredText)
{
    const BarCase c = GetParam();
    int refreshed = 0;
    picture.setRefreshListener([&] { ++refreshed; });
    ModShare::DrawProgressBar(picture, c.fraction, c.text, darkBlue, c.fromRight);
    // Each call must refresh the picture exactly once.
    EXPECT_EQ(refreshed, 1);
    expectBar(c);
}

// At 1.5 the bar fills the whole width and reads 100%; 0 and -0.25 draw no bar; drawn from the
// right, 0.25 covers the last quarter; any text other than * is shown as given.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBar, testing::Values(
    BarCase{0.5f, QStringLiteral("*"), false, QStringLiteral("50%"), 0.0, 0.5},
    BarCase{1.5f, QStringLiteral("*"), false, QStringLiteral("100%"), 0.0, 1.0},
    BarCase{0.0f, QStringLiteral("*"), false, QStringLiteral("0%"), std::nullopt, 0},
    BarCase{-0.25f, QStringLiteral("*"), false, QStringLiteral("-25%"), std::nullopt, 0},
    BarCase{0.25f, QStringLiteral("*"), true, QStringLiteral("25%"), 0.75, 1.0},
    BarCase{0.4f, QStringLiteral("Copying"), false, QStringLiteral("Copying"), 0.0, 0.4},
    BarCase{0.6f, QStringLiteral(" "), false, QStringLiteral(" "), 0.0, 0.6}));

TEST_F(ProgressBar, HalfWayShowsTheTextWhiteOnTheBarAndBlueBesideIt)
{
    ModShare::DrawProgressBar(picture, 0.5f, QStringLiteral("*"), darkBlue, false);
    const QImage image = picture.Image();
    int whiteOnBar = 0;
    int blueBeside = 0;
    // A one-pixel border and the columns around the middle are left out; text left of the middle
    // must show white pixels on the bar, and text right of it blue pixels on white.
    for (int y = 1; y < boxHeight - 1; ++y) {
        for (int x = 2; x < boxWidth - 2; ++x) {
            whiteOnBar += x < boxWidth / 2 - 1 && at(image, x, y) == white;
            blueBeside += x > boxWidth / 2 + 1 && at(image, x, y) == darkBlue;
        }
    }
    EXPECT_GT(whiteOnBar, 0);
    EXPECT_GT(blueBeside, 0);
}

TEST_F(ProgressBar, EachCallStartsFromAClearedPicture)
{
    // A first bar reaching 0.8 would remain between 0.3 and 0.8 unless the second call clears the
    // picture first.
    ModShare::DrawProgressBar(picture, 0.8f, QStringLiteral("*"), darkBlue, false);
    ModShare::DrawProgressBar(picture, 0.3f, QStringLiteral("*"), darkBlue, false);
    expectBar(BarCase{0.3f, QStringLiteral("*"), false, QStringLiteral("30%"), 0.0, 0.3});
}
