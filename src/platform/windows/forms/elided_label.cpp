/*
 * Draws a QLabel's text itself, so that a text wider than the contents rectangle shows shortened
 * rather than clipped, while text() keeps the whole string. On every paint, shownText works out
 * the string to draw. It gives the whole text when it fits. Otherwise, if quoted-name cutting is
 * on, it shortens the longest double-quoted span and keeps the words around it. Any text still too
 * wide is elided by the label's mode.
 */
#include "platform/windows/forms/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <utility>

ElidedLabel::ElidedLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), mode(mode)
{
    // The text is measured with font metrics and drawn as characters, so it is never read as
    // markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

namespace {

// The span between the opening and closing quote of the longest quoted name; empty when the text
// quotes nothing.
std::pair<qsizetype, qsizetype> longestQuotedName(const QString &text)
{
    std::pair<qsizetype, qsizetype> longest{0, 0};
    // A final quote with no partner ends the search at the break below.
    for (qsizetype open = text.indexOf(u'"'); open >= 0;) {
        const qsizetype close = text.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        // For the text a "b" c "def", the first pair gives {3, 1} and the second replaces it with
        // {9, 3}. A tie keeps the earlier name because the comparison is strict.
        if (close - open - 1 > longest.second)
            longest = {open + 1, close - open - 1};
        open = text.indexOf(u'"', close + 1);
    }
    return longest;
}

} // namespace

void ElidedLabel::setCutQuotedNameFirst(bool on)
{
    quotedNameFirst = on;
    update();
}

QString ElidedLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width();
    QString whole = text();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    if (quotedNameFirst) {
        const auto [start, length] = longestQuotedName(whole);
        if (length > 0) {
            const QString before = whole.left(start);
            const QString after = whole.mid(start + length);
            const QString name = whole.mid(start, length);
            // The parts measured apart may come out a pixel narrower than together.
            for (int room = width - metrics.horizontalAdvance(before + after); room > 0; --room) {
                const QString cut = metrics.elidedText(name, Qt::ElideMiddle, room);
                // An empty result means the room cannot hold even "…", so no narrower room would
                // do better.
                if (cut.isEmpty())
                    break;
                const QString shown = before + cut + after;
                if (metrics.horizontalAdvance(shown) <= width)
                    return shown;
            }
            // No room fitted, so the name shrinks to a bare "…" and the sentence is elided by the
            // label's mode below.
            whole = before + QStringLiteral("…") + after;
        }
    }
    return metrics.elidedText(whole, mode, width);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for "…" and a few characters; the rest of the text gives way to its neighbours.
    const QMargins margins = contentsMargins();
    // The width of "M…M" plus the horizontal margins, with the height left to QLabel.
    return {fontMetrics().horizontalAdvance(QStringLiteral("M…M")) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // Only the frame is painted here; QLabel's own text painting is skipped, so the text is drawn
    // once, shortened.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shownText(), foregroundRole());
}
