#include "platform/rtf/rtf_writer.h"

#include "platform/rtf/rtf_limits.h"
#include "platform/rtf/rtf_model.h"
#include "platform/rtf/rtf_writer_state.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

int twips(double units)
{
    return int(std::lround(std::clamp(units * RtfModel::TwipsPerUnit, -1e9, 1e9)));
}

// A paragraph's measure within the bounds a reader keeps it in.
int paragraphTwips(int value, int lowest = -RtfLimits::MaxParagraphTwips)
{
    return std::clamp(value, lowest, RtfLimits::MaxParagraphTwips);
}

// A font's name as the font table can hold it and a reader gives it back: no ";" (it ends the
// entry), no control characters, no blanks around it, at most as long as a reader keeps.
QString tableName(const QString &family)
{
    QString name;
    for (const QChar c : family)
        if (c.unicode() >= 0x20 && c != QLatin1Char(';'))
            name += c;
    return name.trimmed().left(RtfLimits::MaxFontName).trimmed();
}

// Whether the writer writes a character: control characters (but the tab) and the document's
// own marks are no text.
bool isText(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || !(u < 0x20 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == 0x2029);
}

QString familyOf(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return {};
}

} // namespace

QString RtfWriter::write(const QTextDocument &document)
{
    return RtfWriterState(document).document();
}

RtfWriterState::RtfWriterState(const QTextDocument &document) : doc(document)
{
    const QFont font = document.defaultFont();
    defaultFamily = tableName(font.family());
    if (defaultFamily.isEmpty())
        defaultFamily = QStringLiteral("Arial");
    if (font.pointSizeF() > 0)
        defaultPointSize = font.pointSizeF();
    fonts.append(defaultFamily);
}

QString RtfWriterState::document()
{
    frame(doc.rootFrame(), false);
    return header() + body + QLatin1Char('}');
}

void RtfWriterState::word(const QString &controlWord)
{
    body += QLatin1Char('\\');
    body += controlWord;
    delimit = true;
}

void RtfWriterState::text(QStringView chars)
{
    for (const QChar c : chars) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            word(QStringLiteral("tab"));
            continue;
        }
        if (u == 0x2028) {
            word(QStringLiteral("line"));
            continue;
        }
        if (u == 0x00A0 || u == 0x00AD || u == 0x2011) {
            body += u == 0x00A0 ? QStringLiteral("\\~") : u == 0x00AD ? QStringLiteral("\\-")
                                                                      : QStringLiteral("\\_");
            delimit = false;
            continue;
        }
        if (!isText(c))
            continue;
        if (u >= 0x80) {
            word(QStringLiteral("u%1").arg(int(qint16(u))));
            body += QLatin1Char('?');   // what a reader without Unicode shows
            delimit = false;
            continue;
        }
        if (delimit) {
            body += QLatin1Char(' ');
            delimit = false;
        }
        if (u == u'\\' || u == u'{' || u == u'}')
            body += QLatin1Char('\\');
        body += c;
    }
}

QString RtfWriterState::charWords(const QTextCharFormat &format)
{
    QString words = QStringLiteral("\\plain");
    const QString family = familyOf(format);
    words += QStringLiteral("\\f%1").arg(fontIndex(family.isEmpty() ? defaultFamily : family));
    const double points =
        format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0
            ? format.fontPointSize()
            : defaultPointSize;
    words += QStringLiteral("\\fs%1").arg(std::clamp(int(std::lround(points * 2)), 2, 3276));
    if (format.fontWeight() > QFont::Medium)
        words += QStringLiteral("\\b");
    if (format.fontItalic())
        words += QStringLiteral("\\i");
    if (format.fontUnderline())
        words += QStringLiteral("\\ul");
    if (format.fontStrikeOut())
        words += QStringLiteral("\\strike");
    if (format.foreground().style() != Qt::NoBrush)
        words += QStringLiteral("\\cf%1").arg(colourIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        words += QStringLiteral("\\chcbpat%1").arg(colourIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += QStringLiteral("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += QStringLiteral("\\sub");
    return words;
}

void RtfWriterState::frame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child); table && !inTable)
                this->table(table);
            else
                this->frame(child, inTable);   // other frames, and tables in cells, as paragraphs
            continue;
        }
        block(it.currentBlock(), inTable, false);
    }
}

void RtfWriterState::paragraphWords(const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    word(QStringLiteral("pard"));
    if (inTable)
        word(QStringLiteral("intbl"));
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word(QStringLiteral("qc"));
    else if (align & Qt::AlignJustify)
        word(QStringLiteral("qj"));
    else if (align & Qt::AlignRight)
        word(QStringLiteral("qr"));
    // Each measure is written as a reader keeps it (within its bounds, no space before or after
    // a paragraph below nought), and one that reads back as none is not written, so that the
    // paragraph reads back to the same words.
    const QTextList *list = block.textList();
    const int level = list ? std::clamp(list->format().indent(), 1, 9) : 0;
    // A list item's margin lies beyond the list's own indent, and is never negative there.
    const int listIndent = level * RtfModel::ListIndentTwips;
    const int left =
        list ? std::clamp(twips(format.leftMargin()), 0, RtfLimits::MaxParagraphTwips - listIndent)
                   + listIndent
             : paragraphTwips(twips(format.leftMargin()));
    const int first = list ? -RtfModel::ListIndentTwips : paragraphTwips(twips(format.textIndent()));
    if (first != 0)
        word(QStringLiteral("fi%1").arg(first));
    if (left != 0)
        word(QStringLiteral("li%1").arg(left));
    if (const int right = paragraphTwips(twips(format.rightMargin())); right != 0)
        word(QStringLiteral("ri%1").arg(right));
    if (const int before = paragraphTwips(twips(format.topMargin()), 0); before != 0)
        word(QStringLiteral("sb%1").arg(before));
    if (const int after = paragraphTwips(twips(format.bottomMargin()), 0); after != 0)
        word(QStringLiteral("sa%1").arg(after));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight: {
        // 240 is single spacing, which is no spacing of its own; none or less reads as none.
        const int spacing = int(std::lround(
            std::clamp(format.lineHeight() * 240 / 100, 0.0, double(RtfLimits::MaxParagraphTwips))));
        if (spacing > 0 && spacing != 240)
            word(QStringLiteral("sl%1\\slmult1").arg(spacing));
        break;
    }
    case QTextBlockFormat::MinimumHeight:
        if (const int spacing = paragraphTwips(twips(format.lineHeight())); spacing != 0)
            word(QStringLiteral("sl%1\\slmult0").arg(spacing));
        break;
    case QTextBlockFormat::FixedHeight:
        if (const int spacing = paragraphTwips(-twips(format.lineHeight())); spacing != 0)
            word(QStringLiteral("sl%1\\slmult0").arg(spacing));
        break;
    default: break;
    }
    const QList<QTextOption::Tab> tabs = format.tabPositions().mid(0, RtfLimits::MaxTabStops);
    for (const QTextOption::Tab &tab : tabs) {
        if (tab.type == QTextOption::RightTab)
            word(QStringLiteral("tqr"));
        else if (tab.type == QTextOption::CenterTab)
            word(QStringLiteral("tqc"));
        else if (tab.type == QTextOption::DelimiterTab)
            word(QStringLiteral("tqdec"));
        word(QStringLiteral("tx%1").arg(paragraphTwips(twips(tab.position), 0)));
    }
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        word(QStringLiteral("pagebb"));
    if (list)
        word(QStringLiteral("ls%1\\ilvl%2").arg(listIndex(list) + 1).arg(level - 1));
}

void RtfWriterState::block(const QTextBlock &block, bool inTable, bool lastInCell,
                           bool firstInCell)
{
    paragraphWords(block, inTable);
    // Each run of one format is a group of its own, so that no format outlives its run in a
    // reader that does not reset every property with "\plain".
    // A run that writes nothing (a picture without its file, characters that are no text) opens
    // no group and names no font or colour: read again, it would be gone, and with it what it
    // added.
    QString current;
    bool open = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString chars = fragment.text();
        QString pictureGroup;
        if (format.isImageFormat()) {
            pictureGroup = picture(format.toImageFormat());
            if (pictureGroup.isEmpty())
                continue;
        } else if (std::none_of(chars.cbegin(), chars.cend(), isText)) {
            continue;
        }
        const QString words = charWords(format);
        if (!open || words != current) {
            if (open)
                body += QLatin1Char('}');
            body += QLatin1Char('{') + words;
            delimit = true;
            current = words;
            open = true;
        }
        if (!pictureGroup.isEmpty()) {
            body += pictureGroup.repeated(chars.size());
            delimit = false;
            continue;
        }
        text(chars);
    }
    if (open)
        body += QLatin1Char('}');
    QTextCharFormat mark = block.charFormat();
    if (firstInCell)
        mark.clearBackground();
    body += charWords(mark);
    delimit = true;
    word(lastInCell ? QStringLiteral("cell") : QStringLiteral("par"));
    body += QStringLiteral("\r\n");
    delimit = false;
}

int RtfWriterState::fontIndex(const QString &family)
{
    QString name = tableName(family);
    if (name.isEmpty())
        name = defaultFamily;
    const qsizetype at = fonts.indexOf(name);
    if (at >= 0)
        return int(at);
    fonts.append(name);
    return int(fonts.size() - 1);
}

int RtfWriterState::colourIndex(const QColor &colour)
{
    const QColor opaque = QColor(colour.red(), colour.green(), colour.blue());
    const qsizetype at = colours.indexOf(opaque);
    if (at >= 0)
        return int(at + 1);   // entry 0 is the automatic colour
    colours.append(opaque);
    return int(colours.size());
}

int RtfWriterState::listIndex(const QTextList *list)
{
    const qsizetype at = lists.indexOf(list);
    if (at >= 0)
        return int(at);
    lists.append(list);
    return int(lists.size() - 1);
}
