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
    painter.drawText((window.width() - metrics.horizontalAdvance(text)) / 2,
                     (window.height() - metrics.height()) / 2 + metrics.ascent(), text);
}

QString TooSmallText() { return QStringLiteral("Too small for the trend"); }

void PaintTooSmall(QWidget &window, const QRect &area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QPainter painter(&window);
    painter.setPen(window.palette().color(QPalette::Disabled, QPalette::WindowText));
    // Over several lines where the area is narrow but high enough, else on one line, shortened.
    const QFontMetrics metrics = window.fontMetrics();
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
    if (metrics.boundingRect(area, wrapped, TooSmallText()).height() <= area.height()
        && metrics.boundingRect(area, wrapped, TooSmallText()).width() <= area.width())
        painter.drawText(area, wrapped, TooSmallText());
    else
        painter.drawText(area, Qt::AlignCenter, metrics.elidedText(TooSmallText(), Qt::ElideRight, area.width()));
}

} // namespace Trends
