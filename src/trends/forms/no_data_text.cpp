/*
 * Each painter is opened on the widget itself, so these calls belong in the window's paint event.
 * Each function returns without drawing for an empty text or a window or area with no width or
 * height. PaintTooSmall passes a fixed text to PaintNote.
 */
#include "trends/forms/no_data_text.h"

#include <QPainter>
#include <QWidget>

namespace Trends {

void PaintNoData(QWidget &window, const QString &text)
{
    if (text.isEmpty() || window.width() <= 0 || window.height() <= 0)
        return;
    QFont noDataFont(QStringLiteral("Arial"));
    noDataFont.setPointSize(20);
    QPainter painter(&window);
    painter.setFont(noDataFont);
    painter.setPen(window.palette().color(QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics metrics(noDataFont);
    // drawText takes the baseline, so the ascent is added to the centred top. For example, a 400
    // by 300 window, a 120-wide text and a 30-high font give x = 140 and a baseline of 135 +
    // ascent.
    painter.drawText((window.width() - metrics.horizontalAdvance(text)) / 2,
                     (window.height() - metrics.height()) / 2 + metrics.ascent(), text);
}

void PaintNote(QWidget &window, const QRect &area, const QString &text)
{
    if (area.width() <= 0 || area.height() <= 0 || text.isEmpty())
        return;
    QPainter painter(&window);
    painter.setPen(window.palette().color(QPalette::Disabled, QPalette::WindowText));
    // Over several lines where the area is high enough, else on one line, shortened.
    const QFontMetrics metrics = window.fontMetrics();
    // Word wrapping is tried first, then wrapping anywhere; the first one that fits both the width
    // and the height is drawn.
    for (const int wrap : {int(Qt::TextWordWrap), int(Qt::TextWrapAnywhere)}) {
        const int flags = Qt::AlignCenter | wrap;
        const QRect needed = metrics.boundingRect(area, flags, text);
        if (needed.height() <= area.height() && needed.width() <= area.width()) {
            painter.drawText(area, flags, text);
            return;
        }
    }
    // This is reached only when neither wrap fits.
    painter.drawText(area, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
}

QString TooSmallText() { return QStringLiteral("Too small for the trend"); }

void PaintTooSmall(QWidget &window, const QRect &area)
{
    PaintNote(window, area, TooSmallText());
}

} // namespace Trends
