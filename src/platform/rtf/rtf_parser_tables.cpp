// The reader's paragraphs and tables, and the font, colour and list tables of the header.
#include "platform/text/code_pages.h"
#include "platform/rtf/rtf_limits.h"
#include "platform/rtf/rtf_parser.h"

#include <algorithm>

using RtfModel::ListIndentTwips;
using RtfModel::NarrowestCellTwips;

// Builds the Qt block format for a paragraph's state; `list` is an index into document.lists, or
// negative for no list. Each measure is divided by 15 before it reaches Qt, and a zero measure
// leaves its property unset. For example, left 720 outside a list gives a left margin of 48.
QTextBlockFormat RtfParser::blockFormat(const ParaState &para, int list) const
{
    QTextBlockFormat format;
    switch (para.align) {
    case 1: format.setAlignment(Qt::AlignHCenter); break;
    case 2: format.setAlignment(Qt::AlignRight); break;
    case 3: format.setAlignment(Qt::AlignJustify); break;
    // Alignment 0 and any value other than 1, 2 or 3 fall back to left.
    default: format.setAlignment(Qt::AlignLeft); break;
    }
    int left = para.left;
    int first = para.first;
    if (list >= 0) {
        // A list indents its items by itself: the margin keeps what lies beyond that, and the
        // hanging first line of the bullet is the list's own.
        left = std::max(0, left - document.lists[list].indent * ListIndentTwips);
        first = 0;
    }
    if (left != 0)
        format.setLeftMargin(left / 15.0);
    if (para.right != 0)
        format.setRightMargin(para.right / 15.0);
    if (first != 0)
        format.setTextIndent(first / 15.0);
    if (para.before != 0)
        format.setTopMargin(para.before / 15.0);
    if (para.after != 0)
        format.setBottomMargin(para.after / 15.0);
    // The sign and lineMultiple choose the kind of spacing. For example, 360 with lineMultiple
    // gives 150 % (240 is single spacing), 360 without it gives a minimum height of 24, and −300
    // gives a fixed height of 20.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(-para.lineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    if (para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

// Gives the index in document.lists of the paragraph's list, appending a new entry when needed, or
// -1 for no list. A list-override number, when present, wins over the old paragraph-numbering
// form.
int RtfParser::listOf(const ParaState &para)
{
    if (para.listOverride > 0) {
        // One entry per (override, level) pair, shared by every paragraph with that pair: override
        // 3, level 1 gives key 3 << 8 | 1 = 769.
        const qint64 key = (qint64(para.listOverride) << 8) | para.listLevel;
        const auto found = wordLists.constFind(key);
        if (found != wordLists.constEnd())
            return *found;
        // A nullopt result, such as a level whose number format is 255, is not cached, so each
        // such paragraph asks wordList again and gets -1 again.
        const std::optional<RtfModel::List> list = wordList(para.listOverride, para.listLevel);
        if (!list)
            return -1;
        document.lists.append(*list);
        wordLists.insert(key, int(document.lists.size() - 1));
        return int(document.lists.size() - 1);
    }
    if (para.legacy.style == QTextListFormat::ListStyleUndefined)
        return -1;
    // Paragraphs of the old form belong to one list while they follow one another.
    if (previousLegacyList >= 0 && previousLegacy == para.legacy)
        return previousLegacyList;
    document.lists.append(RtfModel::List{para.legacy.style, para.legacy.level});
    return int(document.lists.size() - 1);
}

// Hands over the finished paragraph and resets `paragraph` and haveLastRun for the next one. Its
// list, block format and mark format come from the state on top at the moment of the call, so a
// paragraph takes the properties in force at its end.
RtfModel::Paragraph RtfParser::takeParagraph()
{
    RtfModel::Paragraph done = std::move(paragraph);
    // The break is read before blockFormat replaces the format, because blockFormat sets one only
    // from para.pageBreakBefore; without this step a break already stored on the paragraph would
    // be lost.
    const bool pageBreak =
        done.format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    const ParaState &para = top().para;
    done.list = listOf(para);
    done.format = blockFormat(para, done.list);
    if (pageBreak)
        done.format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    done.markFormat = charFormat(top().ch);
    // Only a paragraph of the old form continues a run; override-numbered and unlisted paragraphs
    // end it.
    if (para.listOverride <= 0 && para.legacy.style != QTextListFormat::ListStyleUndefined) {
        previousLegacy = para.legacy;
        previousLegacyList = done.list;
    } else {
        previousLegacyList = -1;
    }
    paragraph = RtfModel::Paragraph{};
    haveLastRun = false;
    return done;
}

// Inside a table the paragraph joins the current cell. Otherwise any open table is closed before
// the paragraph is appended, so the table comes first in document.items.
void RtfParser::endParagraph()
{
    flushBytes();
    if (top().para.inTable) {
        if (!table)
            table.emplace();
        cell.paragraphs.append(takeParagraph());
        return;
    }
    RtfModel::Paragraph done = takeParagraph();
    closeTable();
    document.items.append(std::move(done));
}

// Moves the current cell, with its last paragraph, into rowCells. The table is created on demand,
// so a cell end without any earlier table paragraph still builds a table.
void RtfParser::endCell()
{
    flushBytes();
    if (!table)
        table.emplace();
    cell.paragraphs.append(takeParagraph());
    rowCells.append(std::move(cell));
    cell = RtfModel::Cell{};
}

// Pairs the collected cells with the row's cell definitions by position, up to the larger of the
// two counts. A missing cell gets one empty paragraph; a missing definition gets a default width.
void RtfParser::endRow()
{
    flushBytes();
    if (!table)
        table.emplace();
    // Text or paragraphs left after the last cell end become a final cell instead of being
    // dropped.
    if (!paragraph.empty() || !cell.paragraphs.isEmpty())
        endCell();
    RtfModel::Row row;
    row.left = rowLeft;
    const qsizetype count = std::max(rowCells.size(), rowDefs.size());
    int previousRight = rowLeft;
    for (qsizetype i = 0; i < count; ++i) {
        RtfModel::Cell next = i < rowCells.size() ? std::move(rowCells[i]) : RtfModel::Cell{};
        if (next.paragraphs.isEmpty())
            next.paragraphs.append(RtfModel::Paragraph{});
        if (i < rowDefs.size()) {
            const CellDef &def = rowDefs[i];
            next.right = def.right;
            next.mergeDownStart = def.mergeDownStart;
            next.mergedFromAbove = def.mergedFromAbove;
            next.mergedFromLeft = def.mergedFromLeft;
            // Index 0, and any index past the colour table, leave the cell without a background.
            if (def.background > 0 && def.background < colours.size())
                next.background = colours[def.background];
        } else {
            // For example, with previousRight at 2000 an undefined cell ends at 3440.
            next.right = previousRight + 1440;
        }
        // Right edges always grow by at least NarrowestCellTwips: a definition at 2500 after an
        // edge at 3000 becomes 3000 + NarrowestCellTwips.
        next.right = std::max(next.right, previousRight + NarrowestCellTwips);
        previousRight = next.right;
        // Cells past the bound still move previousRight forward, but only their paragraphs are
        // kept.
        if (row.cells.size() < RtfLimits::MaxTableColumns) {
            row.cells.append(std::move(next));
        } else {
            // Cells past the bound give their text to the last one.
            row.cells.last().paragraphs.append(next.paragraphs);
        }
    }
    rowCells.clear();
    // A row with neither cells nor definitions adds nothing.
    if (!row.cells.isEmpty())
        table->rows.append(std::move(row));
}

// Finishes any pending cell or row, appends the table only if it has rows, and always resets it so
// the next table paragraph starts a new table.
void RtfParser::closeTable()
{
    if (!table)
        return;
    if (!cell.paragraphs.isEmpty() || !rowCells.isEmpty())
        endRow();
    if (!table->rows.isEmpty())
        document.items.append(std::move(*table));
    table.reset();
}

// A ";" ends the current font's entry: its pending bytes are decoded and the name is trimmed. A
// character below 256 is a byte in the font's code page and waits to be decoded together with the
// bytes around it; a character above 255 is already Unicode.
void RtfParser::fontTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(';')) {
            decodeFontName();
            if (fonts.contains(currentFont))
                fonts[currentFont].name = fonts[currentFont].name.trimmed();
            continue;
        }
        if (c.unicode() < 256)
            fontTableByte(static_cast<unsigned char>(c.unicode()));
        else
            fontNameCharacter(c);
    }
}

void RtfParser::fontTableByte(unsigned char byte)
{
    // Bytes for a font number not in `fonts` are dropped, and the pending bytes stop at
    // MaxFontName.
    if (fonts.contains(currentFont) && fonts[currentFont].nameBytes.size() < RtfLimits::MaxFontName)
        fonts[currentFont].nameBytes.append(char(byte));
}

void RtfParser::fontNameCharacter(QChar c)
{
    // Bytes gathered before this character are decoded first, so the name keeps its order.
    decodeFontName();
    if (fonts.contains(currentFont) && fonts[currentFont].name.size() < RtfLimits::MaxFontName)
        fonts[currentFont].name += c;
}

void RtfParser::decodeFontName()
{
    if (!fonts.contains(currentFont))
        return;
    Font &font = fonts[currentFont];
    if (font.nameBytes.isEmpty())
        return;
    // The font's own code page is used when set, and the document's otherwise.
    font.name += CodePages::decode(font.nameBytes, font.codePage != 0 ? font.codePage
                                                                      : documentCodePage);
    font.nameBytes.clear();
}

// Only ";" matters here; the components come from control words handled elsewhere. A ";" reached
// while colourHasComponents is false appends an invalid QColor, which still takes an index, so
// later indexes match their position in the table.
void RtfParser::colorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(';'))
            continue;
        colours.append(colourHasComponents ? QColor(red, green, blue) : QColor());
        colourHasComponents = false;
        red = green = blue = 0;
    }
}

// Stores the control words of the list-table groups, chosen by the current destination, in the
// reading fields until closeListGroup files them.
void RtfParser::listWord(QStringView word, bool /*hasParameter*/, int parameter)
{
    switch (top().destination) {
    case Destination::List:
        if (word == u"listid")
            readingListId = parameter;
        return;
    case Destination::ListLevel:
        if (word == u"levelnfc" || word == u"levelnfcn")
            readingLevel.numberFormat = parameter;
        else if (word == u"f")
            readingLevel.font = parameter;
        return;
    case Destination::LevelText:
        if (word == u"u") {
            // The parameter is masked to one UTF-16 unit: −3913 gives 0xF0B7. unicodeSkipLeft is
            // then set so that the fallback characters after the word are skipped.
            levelText(QString(QChar(char16_t(parameter & 0xFFFF))));
            unicodeSkipLeft = top().unicodeSkip;
        }
        return;
    case Destination::ListOverride:
        if (word == u"listid")
            readingOverrideList = parameter;
        else if (word == u"ls")
            readingOverrideNumber = parameter;
        return;
    default: return;
    }
}

void RtfParser::levelText(const QString &text)
{
    // Level text stops growing once it holds 64 characters.
    if (readingLevel.text.size() < 64)
        readingLevel.text += text;
}

// Called with the destination of a group as it closes. A level joins readingLevels (up to
// MaxListLevels), a list files its levels under its id, and an override maps its number to a list
// id.
void RtfParser::closeListGroup(Destination destination)
{
    switch (destination) {
    case Destination::ListLevel:
        if (readingLevels.size() < RtfLimits::MaxListLevels)
            readingLevels.append(readingLevel);
        break;
    case Destination::List: listDefs.insert(readingListId, readingLevels); break;
    case Destination::ListOverride: overrides.insert(readingOverrideNumber, readingOverrideList); break;
    default: break;
    }
}

std::optional<RtfModel::List> RtfParser::wordList(int override, int level) const
{
    RtfModel::List list;
    list.indent = level + 1;
    // An override number leads to a list id and then to that list's levels; a missing link at
    // either step gives -1 and so no levels.
    const auto levels = listDefs.constFind(overrides.value(override, -1));
    if (levels == listDefs.constEnd() || level >= levels->size())
        return list;   // a list without its definition shows bullets
    const ListLevelDef &def = levels->at(level);
    // Any number format other than 1–4, 23 and 255 gives decimal numbering; 255 gives no list at
    // all.
    switch (def.numberFormat) {
    case 0: list.style = QTextListFormat::ListDecimal; break;
    case 1: list.style = QTextListFormat::ListUpperRoman; break;
    case 2: list.style = QTextListFormat::ListLowerRoman; break;
    case 3: list.style = QTextListFormat::ListUpperAlpha; break;
    case 4: list.style = QTextListFormat::ListLowerAlpha; break;
    case 255: return std::nullopt;
    case 23: {
        // The bullet is the character after the level text's length.
        const QChar bullet = def.text.size() > 1 ? def.text.at(1) : QChar();
        const char16_t code = bullet.unicode();
        // Any other bullet character, including none, gives a disc.
        if (code == 0x25E6 || code == u'o' || code == 0x25CB)
            list.style = QTextListFormat::ListCircle;
        else if (code == 0x25AA || code == 0x25A0 || code == 0xA7 || code == 0xF0A7)
            list.style = QTextListFormat::ListSquare;
        else
            list.style = QTextListFormat::ListDisc;
        break;
    }
    default: list.style = QTextListFormat::ListDecimal; break;
    }
    return list;
}
