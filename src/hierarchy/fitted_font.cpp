/*
 * Shrinks a copy of a font by quarter points until every text fits a pixel box, in both advance
 * width and line height.
 */
#include "hierarchy/fitted_font.h"

#include <QFontMetrics>

namespace FittedFont {

bool fits(const QFont &font, const QString &text, QSize room)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

QFont fitting(const QFont &font, const QStringList &texts, QSize room, double smallest)
{
    QFont fitted = font;
    const auto allFit = [&] {
        for (const QString &text : texts)
            if (!fits(fitted, text, room))
                return false;
        return true;
    };
    // From 5.25 pt with smallest 5, one step gives 5. At 5.1, no step is taken and the texts may
    // stay too wide. An empty list returns the font unchanged.
    while (!allFit() && fitted.pointSizeF() - 0.25 >= smallest)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    return fitted;
}

} // namespace FittedFont
