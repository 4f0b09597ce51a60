/*
 * Turns RTF text into the document model in one pass. Each token goes to a handler chosen by its
 * kind, and that handler acts according to the destination of the innermost open group. Groups
 * form a stack: opening one copies the enclosing group's character state, paragraph state and
 * destination, so closing it restores them. Body text is gathered as bytes and decoded with the
 * current font's code page before the character state changes, at group edges and before other
 * text is added. Each decoded piece becomes a run of the pending paragraph. Past the input length
 * or group depth limits, the rest is dropped and `complete` comes back false.
 */
#include "platform/rtf/rtf_parser.h"

#include "platform/text/code_pages.h"
#include "platform/rtf/rtf_limits.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int MaxIndentTwips = RtfLimits::MaxParagraphTwips;

// Indents, first-line indents and line spacing may be negative; this holds them within the limit
// on either side.
int clampTwips(int value) { return std::clamp(value, -MaxIndentTwips, MaxIndentTwips); }

// Groups whose text is never shown: document information, styles, headers and footers, notes,
// the fallback text of lists and of nested tables (shown by readers that know no nesting; the
// nested cells themselves are read), the instructions of fields, and the parts of embedded
// objects and shapes that are not their shown result.
const QHash<QString, bool> &skippedDestinations()
{
    // The table is built once, on first use. Only membership is looked up; every value is true.
    static const QHash<QString, bool> names = [] {
        QHash<QString, bool> set;
        for (const char *name :
             {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
              "atnref", "atntime", "atrfstart", "atrfend", "pntext", "listtext", "fldinst",
              "nonshppict", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
              "datastore", "rsidtbl", "generator", "revtbl", "filetbl", "template", "bkmkstart",
              "bkmkend", "nesttableprops", "objdata", "objclass", "objname", "blipuid",
              "shpinst", "comment", "docvar", "userprops", "pgdsctbl", "mmathPr", "falt",
              "panose", "pntxtb", "pntxta", "levelnumbers", "listname", "lfolevel",
              "listpicture", "fchars", "lchars", "pgptbl", "protusertbl", "xmlopen",
              "xmlclose", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
              "defchp", "defpap", "wgrffmtfilter", "mmath", "pnseclvl", "tc", "txe", "xe",
              "rxe", "fname", "private", "passwordhash", "background", "formfield",
              "datafield", "field-result-placeholder", "sp", "sn", "sv", "shptxt",
              "nonesttables"})
            set.insert(QString::fromLatin1(name), true);
        return set;
    }();
    return names;
}

} // namespace

// Input past MaxInput is cut off before reading. `complete`, when given, reports whether anything
// was dropped, either by length or by group depth.
RtfModel::Document RtfParser::parse(QStringView input, bool *complete)
{
    RtfParser parser(input.left(RtfLimits::MaxInput));
    parser.truncated = input.size() > RtfLimits::MaxInput;
    parser.run();
    if (complete)
        *complete = !parser.truncated;
    return std::move(parser.document);
}

// The bottom group stands for whatever lies outside "{\rtf". closeGroup never removes it.
RtfParser::RtfParser(QStringView input) : tokens(input)
{
    Group outside;
    outside.destination = Destination::Skip;   // text outside "{\rtf" is no document text
    groups.append(outside);
}

void RtfParser::run()
{
    // What follows the document's closing brace is no part of it.
    while (!documentClosed) {
        const RtfToken token = tokens.next();
        if (token.kind == RtfToken::End)
            break;
        // \bin is handled before the switch. Its parameter counts the raw bytes that follow, and
        // they are taken whatever group they are in, so braces or backslashes among them are never
        // read as tokens. A missing parameter takes no bytes.
        if (token.kind == RtfToken::ControlWord && token.word == u"bin") {
            // Binary data is taken whatever the group, so that it is never read as tokens.
            const QByteArray data = tokens.takeBinary(token.hasParameter ? token.parameter : 0);
            // Only a picture being read keeps these bytes, and only up to MaxPictureBytes. Past
            // that, the picture is marked too large and the remaining bytes are discarded.
            if (skippedDepth == 0 && top().destination == Destination::Picture) {
                for (char byte : data) {
                    if (picture.bytes.size() >= RtfLimits::MaxPictureBytes) {
                        picture.tooLarge = true;
                        break;
                    }
                    picture.bytes.append(byte);
                }
            }
            continue;
        }
        switch (token.kind) {
        case RtfToken::GroupStart: openGroup(); break;
        case RtfToken::GroupEnd: closeGroup(); break;
        case RtfToken::ControlWord:
            controlWord(token.word, token.hasParameter, token.parameter);
            break;
        case RtfToken::ControlSymbol: controlSymbol(token.symbol); break;
        case RtfToken::HexByte: hexByte(token.byte); break;
        case RtfToken::Text: textToken(token.text); break;
        case RtfToken::End: break;
        }
    }
    // Bytes still pending are decoded before the last paragraph is judged, so text at the very end
    // counts.
    flushBytes();
    // A document ends with a paragraph mark; what follows the last one is a paragraph only
    // when it holds something.
    if (!paragraph.empty())
        endParagraph();
    closeTable();
    // The font named by \deff becomes the document's default family, provided the font table
    // defined it.
    const auto font = fonts.constFind(defaultFont);
    if (font != fonts.constEnd())
        document.defaultFamily = font->name;
}

void RtfParser::openGroup()
{
    // Pending bytes are decoded with the enclosing group's font before the new group can change
    // it.
    flushBytes();
    unicodeSkipLeft = 0;
    // Beyond MaxGroupDepth no group is pushed. skippedDepth counts the braces opened since then,
    // and words, symbols and text are ignored until closeGroup brings it back to 0. The result is
    // marked incomplete.
    if (skippedDepth > 0 || groups.size() > RtfLimits::MaxGroupDepth) {
        ++skippedDepth;
        truncated = true;
        return;
    }
    Group inner = top();
    inner.uprContainer = false;
    if (top().destination == Destination::Upr)
        inner.destination = Destination::Skip;   // the old-style half of an "\upr" pair
    groups.append(inner);
    groupStartedHere = true;
    ignorableNext = false;
}

void RtfParser::closeGroup()
{
    flushBytes();
    unicodeSkipLeft = 0;
    ignorableNext = false;
    if (skippedDepth > 0) {
        --skippedDepth;
        return;
    }
    if (groups.size() <= 1)
        return;   // a brace too many
    const Group closed = groups.takeLast();
    // Closing the document's own group, one above the bottom group, ends reading at run's next
    // turn.
    if (groups.size() == 1 && documentOpened)
        documentClosed = true;
    const Destination outer = top().destination;
    // A group that kept its parent's destination has nothing of its own to finish.
    if (closed.destination == outer)
        return;
    switch (closed.destination) {
    case Destination::Picture: closePicture(); break;
    // The legacy list read in this group is stored on the paragraph state of the group it closes
    // into.
    case Destination::LegacyList: top().para.legacy = readingLegacy; break;
    case Destination::List:
    case Destination::ListLevel:
    case Destination::ListOverride:
    case Destination::LevelText: closeListGroup(closed.destination); break;
    default: break;
    }
}

void RtfParser::controlWord(QStringView word, bool hasParameter, int parameter)
{
    if (skippedDepth > 0)
        return;
    const bool firstInGroup = groupStartedHere;
    groupStartedHere = false;
    if (word == u"rtf" && firstInGroup && groups.size() == 2) {
        top().destination = Destination::Body;   // the document's own group
        documentOpened = true;
        return;
    }
    const bool ignorable = ignorableNext;
    ignorableNext = false;
    if (unicodeSkipLeft > 0) {
        --unicodeSkipLeft;
        return;
    }
    if (word == u"ud" && groups.size() > 1 && groups[groups.size() - 2].uprContainer) {
        top().destination = groups[groups.size() - 2].uprOuter;
        return;
    }
    if (top().destination == Destination::Skip)
        return;
    if (destinationWord(word, parameter))
        return;
    // An unknown word after \* makes the whole group skipped; known destinations were already
    // taken above.
    if (ignorable) {
        top().destination = Destination::Skip;
        return;
    }
    switch (top().destination) {
    case Destination::FontTable:
        if (word == u"f") {
            currentFont = parameter;
            // \f in the font table starts a new font entry and replaces any earlier entry with
            // that number. \fcharset and \cpg only change a font already begun.
            fonts[currentFont] = Font{};
        } else if (word == u"fcharset" && fonts.contains(currentFont)) {
            fonts[currentFont].codePage = CodePages::fromCharset(parameter);
        } else if (word == u"cpg" && fonts.contains(currentFont)) {
            fonts[currentFont].codePage = parameter;
        } else if (word == u"u") {
            fontNameCharacter(QChar(char16_t(parameter & 0xFFFF)));
            unicodeSkipLeft = top().unicodeSkip;
        }
        return;
    case Destination::ColorTable:
        if (word == u"red")
            red = std::clamp(parameter, 0, 255);
        else if (word == u"green")
            green = std::clamp(parameter, 0, 255);
        else if (word == u"blue")
            blue = std::clamp(parameter, 0, 255);
        else
            return;
        // Any red, green or blue word marks the entry as holding components; other words leave the
        // flag as it was.
        colourHasComponents = true;
        return;
    case Destination::ListTable:
    case Destination::List:
    case Destination::ListLevel:
    case Destination::LevelText:
    case Destination::ListOverrideTable:
    case Destination::ListOverride: listWord(word, hasParameter, parameter); return;
    case Destination::Picture: pictureWord(word, hasParameter, parameter); return;
    case Destination::LegacyList:
        if (word == u"pnlvlblt")
            readingLegacy.style = QTextListFormat::ListDisc;
        else if (word == u"pnlvlbody" || word == u"pndec")
            readingLegacy.style = QTextListFormat::ListDecimal;
        else if (word == u"pnlvl")
            readingLegacy.level = std::clamp(parameter, 1, RtfLimits::MaxListLevels);
        else if (word == u"pnucltr")
            readingLegacy.style = QTextListFormat::ListUpperAlpha;
        else if (word == u"pnlcltr")
            readingLegacy.style = QTextListFormat::ListLowerAlpha;
        else if (word == u"pnucrm")
            readingLegacy.style = QTextListFormat::ListUpperRoman;
        else if (word == u"pnlcrm")
            readingLegacy.style = QTextListFormat::ListLowerRoman;
        else if (word == u"pnlvlcont")
            readingLegacy.style = QTextListFormat::ListStyleUndefined;
        return;
    case Destination::Upr:
    case Destination::Object:
    case Destination::Skip: return;
    case Destination::Body: break;
    }
    // In the body, a word is tried in this order: as a header word, then as character, paragraph
    // and table formatting, and last as a special character. headerWord returns nothing, so its
    // words also pass on to the rest.
    headerWord(word, parameter);
    if (characterWord(word, hasParameter, parameter))
        return;
    if (paragraphWord(word, hasParameter, parameter))
        return;
    if (tableWord(word, parameter))
        return;
    specialCharacterWord(word, hasParameter, parameter);
}

bool RtfParser::destinationWord(QStringView word, int /*parameter*/)
{
    Group &group = top();
    const QString name = word.toString();
    // The group is skipped from here on, together with everything nested in it, since inner groups
    // inherit Skip.
    if (skippedDestinations().contains(name)) {
        group.destination = Destination::Skip;
        return true;
    }
    // The shown part of a picture, field or object is read as body text, even inside an \object
    // group.
    if (word == u"shppict" || word == u"fldrslt" || word == u"result") {
        group.destination = Destination::Body;
        return true;
    }
    if (word == u"fonttbl") {
        group.destination = Destination::FontTable;
        currentFont = -1;
        return true;
    }
    if (word == u"colortbl") {
        group.destination = Destination::ColorTable;
        colourHasComponents = false;
        red = green = blue = 0;
        return true;
    }
    if (word == u"listtable") {
        group.destination = Destination::ListTable;
        return true;
    }
    // \list, \listlevel, \leveltext and \listoverride are destinations only directly inside the
    // group that holds them. Elsewhere they fall through as ordinary words.
    if (word == u"list" && group.destination == Destination::ListTable) {
        group.destination = Destination::List;
        readingLevels.clear();
        readingListId = 0;
        return true;
    }
    if (word == u"listlevel" && group.destination == Destination::List) {
        group.destination = Destination::ListLevel;
        readingLevel = ListLevelDef{};
        return true;
    }
    if (word == u"leveltext" && group.destination == Destination::ListLevel) {
        group.destination = Destination::LevelText;
        readingLevel.text.clear();
        return true;
    }
    if (word == u"listoverridetable") {
        group.destination = Destination::ListOverrideTable;
        return true;
    }
    if (word == u"listoverride" && group.destination == Destination::ListOverrideTable) {
        group.destination = Destination::ListOverride;
        readingOverrideList = readingOverrideNumber = 0;
        return true;
    }
    if (word == u"pict") {
        group.destination = Destination::Picture;
        picture = PictureState{};
        return true;
    }
    if (word == u"pn") {
        group.destination = Destination::LegacyList;
        readingLegacy = LegacyList{};
        return true;
    }
    if (word == u"object") {
        group.destination = Destination::Object;
        return true;
    }
    if (word == u"upr") {
        group.uprOuter = group.destination;
        group.destination = Destination::Upr;
        group.uprContainer = true;
        return true;
    }
    return false;
}

void RtfParser::headerWord(QStringView word, int parameter)
{
    // Whichever of \ansi, \mac, \pc, \pca and \ansicpg comes last sets the document's code page.
    if (word == u"ansi")
        documentCodePage = 1252;
    else if (word == u"mac")
        documentCodePage = 10000;
    else if (word == u"pc")
        documentCodePage = 437;
    else if (word == u"pca")
        documentCodePage = 850;
    else if (word == u"ansicpg")
        documentCodePage = parameter;
    else if (word == u"deff") {
        // \deff also sets the current group's font, so text before any \f uses the default font.
        defaultFont = parameter;
        top().ch.font = parameter;
    } else if (word == u"uc")
        top().unicodeSkip = std::clamp(parameter, 0, 8);
}

bool RtfParser::characterWord(QStringView word, bool hasParameter, int parameter)
{
    // A toggle without a parameter, or with any nonzero one, turns the property on: \b and \b1 set
    // bold, while \b0 clears it.
    const bool on = !hasParameter || parameter != 0;
    CharState next = top().ch;
    if (word == u"plain") {
        // \plain resets every character property but keeps the default font.
        next = CharState{};
        next.font = defaultFont;
    } else if (word == u"b")
        next.bold = on;
    else if (word == u"i")
        next.italic = on;
    else if (word == u"strike" || word == u"striked")
        next.strike = on;
    else if (word == u"v")
        next.hidden = on;
    else if (word == u"ulnone")
        next.underline = false;
    else if (word.startsWith(u"ul") && word.size() <= 10 && word != u"ulc")
        next.underline = on;
    else if (word == u"fs")
        next.halfPoints = parameter > 0 ? std::clamp(parameter, 2, 3276) : 24;
    else if (word == u"f")
        next.font = parameter;
    else if (word == u"cf")
        next.colour = parameter;
    else if (word == u"cb" || word == u"highlight" || word == u"chcbpat")
        next.background = parameter;
    else if (word == u"super")
        next.vertical = 1;
    else if (word == u"sub")
        next.vertical = 2;
    else if (word == u"nosupersub")
        next.vertical = 0;
    else
        return false;
    // Pending bytes are decoded with the old state before it changes, so each run keeps the format
    // its text was written in. A word that changes nothing leaves them pending.
    if (!(next == top().ch)) {
        flushBytes();
        top().ch = next;
    }
    return true;
}

bool RtfParser::paragraphWord(QStringView word, bool hasParameter, int parameter)
{
    ParaState &para = top().para;
    const bool on = !hasParameter || parameter != 0;
    // \pard resets this group's paragraph state only. \sect and \column end a paragraph just as
    // \par does.
    if (word == u"pard")
        para = ParaState{};
    else if (word == u"par" || word == u"sect" || word == u"column")
        endParagraph();
    else if (word == u"page") {
        // The break stands where it was written. A paragraph breaks only before or after
        // itself, so what came before the break in this paragraph ends as one of its own and
        // the rest starts the next page; the text of the bytes not decoded yet counts.
        flushBytes();
        // Only a paragraph that holds something is ended here, so a break at a paragraph's start
        // adds no empty paragraph.
        if (!paragraph.empty())
            endParagraph();
        // The break is set on the paragraph now being collected, which holds whatever follows the
        // break.
        paragraph.format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    } else if (word == u"ql")
        para.align = 0;
    else if (word == u"qc")
        para.align = 1;
    else if (word == u"qr")
        para.align = 2;
    else if (word == u"qj")
        para.align = 3;
    else if (word == u"li")
        para.left = clampTwips(parameter);
    else if (word == u"ri")
        para.right = clampTwips(parameter);
    else if (word == u"fi")
        para.first = clampTwips(parameter);
    else if (word == u"sb")
        para.before = std::clamp(parameter, 0, MaxIndentTwips);
    else if (word == u"sa")
        para.after = std::clamp(parameter, 0, MaxIndentTwips);
    else if (word == u"sl")
        para.lineSpacing = clampTwips(parameter);
    else if (word == u"slmult")
        para.lineMultiple = on;
    else if (word == u"tqr")
        para.nextTabType = QTextOption::RightTab;
    else if (word == u"tqc")
        para.nextTabType = QTextOption::CenterTab;
    else if (word == u"tqdec")
        para.nextTabType = QTextOption::DelimiterTab;
    else if (word == u"tx") {
        // Tab stops past MaxTabStops are dropped. Positions are in document units, so \tx1440
        // gives 96. A decimal tab aligns on '.'.
        if (para.tabs.size() < RtfLimits::MaxTabStops)
            para.tabs.append(QTextOption::Tab(std::clamp(parameter, 0, MaxIndentTwips) / 15.0,
                                              para.nextTabType,
                                              para.nextTabType == QTextOption::DelimiterTab
                                                  ? QChar(QLatin1Char('.'))
                                                  : QChar()));
        para.nextTabType = QTextOption::LeftTab;
    } else if (word == u"pagebb")
        para.pageBreakBefore = on;
    else if (word == u"intbl")
        para.inTable = true;
    else if (word == u"ls")
        para.listOverride = parameter;
    else if (word == u"ilvl")
        para.listLevel = std::clamp(parameter, 0, RtfLimits::MaxListLevels - 1);
    else
        return false;
    return true;
}

bool RtfParser::tableWord(QStringView word, int parameter)
{
    if (word == u"trowd") {
        rowDefs.clear();
        rowLeft = 0;
        nextCell = CellDef{};
    } else if (word == u"trleft")
        rowLeft = std::clamp(parameter, -RtfModel::MaxTableEdgeTwips, RtfModel::MaxTableEdgeTwips);
    else if (word == u"cellx") {
        // Cell properties written before \cellx belong to the cell that \cellx ends. The
        // definition takes them, and the next cell starts with none.
        CellDef def = nextCell;
        def.right = std::clamp(parameter, -RtfModel::MaxTableEdgeTwips, RtfModel::MaxTableEdgeTwips);
        if (rowDefs.size() <= RtfLimits::MaxTableColumns)
            rowDefs.append(def);
        nextCell = CellDef{};
    } else if (word == u"clvmgf")
        nextCell.mergeDownStart = true;
    else if (word == u"clvmrg")
        nextCell.mergedFromAbove = true;
    else if (word == u"clmrg")
        nextCell.mergedFromLeft = true;
    else if (word == u"clcbpat")
        nextCell.background = parameter;
    else if (word == u"cell")
        endCell();
    else if (word == u"nestcell")
        appendText(QStringLiteral("\t"));
    else if (word == u"nestrow")
        endParagraph();
    else if (word == u"row")
        endRow();
    else
        return false;
    return true;
}

bool RtfParser::specialCharacterWord(QStringView word, bool hasParameter, int parameter)
{
    static const QHash<QString, char16_t> characters = {
        {QStringLiteral("tab"), u'\t'},          {QStringLiteral("line"), 0x2028},
        {QStringLiteral("emdash"), 0x2014},      {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("bullet"), 0x2022},      {QStringLiteral("lquote"), 0x2018},
        {QStringLiteral("rquote"), 0x2019},      {QStringLiteral("ldblquote"), 0x201C},
        {QStringLiteral("rdblquote"), 0x201D},   {QStringLiteral("emspace"), 0x2003},
        {QStringLiteral("enspace"), 0x2002},     {QStringLiteral("qmspace"), 0x2005},
        {QStringLiteral("zwj"), 0x200D},         {QStringLiteral("zwnj"), 0x200C},
        {QStringLiteral("zwbo"), 0x200B},
    };
    if (word == u"u" && hasParameter) {
        appendText(QString(QChar(char16_t(parameter & 0xFFFF))));
        unicodeSkipLeft = top().unicodeSkip;
        return true;
    }
    const auto found = characters.constFind(word.toString());
    if (found == characters.constEnd())
        return false;
    appendText(QString(QChar(*found)));
    return true;
}

void RtfParser::controlSymbol(QChar symbol)
{
    if (skippedDepth > 0)
        return;
    groupStartedHere = false;
    // \* flags the next control word; if that word names no known destination, the group is
    // skipped.
    if (symbol == QLatin1Char('*')) {
        ignorableNext = true;
        return;
    }
    if (unicodeSkipLeft > 0) {
        --unicodeSkipLeft;
        return;
    }
    // Escaped braces and backslashes are literal text, handled as text in whatever destination the
    // group has.
    if (symbol == QLatin1Char('{') || symbol == QLatin1Char('}') || symbol == QLatin1Char('\\')) {
        const QString literal(symbol);
        textToken(literal);
        return;
    }
    if (top().destination != Destination::Body)
        return;
    if (symbol == QLatin1Char('~'))
        appendText(QString(QChar(0x00A0)));
    else if (symbol == QLatin1Char('-'))
        appendText(QString(QChar(0x00AD)));
    else if (symbol == QLatin1Char('_'))
        appendText(QString(QChar(0x2011)));
}

bool RtfParser::skippingForUnicode()
{
    if (unicodeSkipLeft <= 0)
        return false;
    --unicodeSkipLeft;
    return true;
}

void RtfParser::textToken(QStringView text)
{
    if (skippedDepth > 0)
        return;
    groupStartedHere = false;
    ignorableNext = false;
    qsizetype from = 0;
    while (unicodeSkipLeft > 0 && from < text.size()) {
        --unicodeSkipLeft;
        ++from;
    }
    text = text.mid(from);
    if (text.isEmpty())
        return;
    switch (top().destination) {
    case Destination::Body:
        if (top().ch.hidden)
            return;
        // Characters below 256 are bytes of the current code page. They are collected in the same
        // buffer as hex bytes, so both are decoded together in one piece. Other characters are
        // already Unicode.
        for (const QChar c : text) {
            if (c.unicode() < 256)
                appendByte(static_cast<unsigned char>(c.unicode()));
            else
                appendText(QString(c));
        }
        return;
    case Destination::FontTable: fontTableText(text); return;
    case Destination::ColorTable: colorTableText(text); return;
    case Destination::LevelText: levelText(text.toString()); return;
    case Destination::Picture: pictureText(text); return;
    default: return;
    }
}

void RtfParser::hexByte(unsigned char byte)
{
    if (skippedDepth > 0)
        return;
    groupStartedHere = false;
    ignorableNext = false;
    if (skippingForUnicode())
        return;
    switch (top().destination) {
    case Destination::Body:
        if (!top().ch.hidden)
            appendByte(byte);
        return;
    case Destination::FontTable: fontTableByte(byte); return;
    // Bytes in a level's text are kept as characters of their own value and are not decoded.
    case Destination::LevelText: levelText(QString(QChar(byte))); return;
    default: return;
    }
}

void RtfParser::appendByte(unsigned char byte) { pendingBytes.append(char(byte)); }

// Pending bytes are decoded first, so the new text follows them in order.
void RtfParser::appendText(const QString &text)
{
    if (top().destination == Destination::LevelText) {
        levelText(text);
        return;
    }
    if (top().destination != Destination::Body || top().ch.hidden)
        return;
    flushBytes();
    addRun(text);
}

int RtfParser::codePage() const
{
    const auto font = fonts.constFind(groups.last().ch.font);
    if (font != fonts.constEnd() && font->codePage != 0)
        return font->codePage;
    return documentCodePage;
}

void RtfParser::flushBytes()
{
    if (pendingBytes.isEmpty())
        return;
    const QString text = CodePages::decode(pendingBytes, codePage());
    pendingBytes.clear();
    addRun(text);
}

QTextCharFormat RtfParser::charFormat(const CharState &state) const
{
    QTextCharFormat format;
    auto font = fonts.constFind(state.font);
    // A font with no entry, or with no name, falls back to the default font. If that has no name
    // either, no family is set.
    if (font == fonts.constEnd() || font->name.isEmpty())
        font = fonts.constFind(defaultFont);
    if (font != fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    format.setFontPointSize(state.halfPoints / 2.0);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    // Colour index 0, the automatic colour, sets nothing. So does an index past the colour table
    // or an entry that is not valid.
    if (state.colour > 0 && state.colour < colours.size() && colours[state.colour].isValid())
        format.setForeground(colours[state.colour]);
    if (state.background > 0 && state.background < colours.size()
        && colours[state.background].isValid())
        format.setBackground(colours[state.background]);
    if (state.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

void RtfParser::addRun(const QString &input)
{
    // Control characters and the marks a document keeps for itself are no text.
    QString text;
    text.reserve(input.size());
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        // Control characters other than tab are dropped, and so are U+FFFC, U+FEFF, U+2029 and the
        // noncharacters U+FDD0 and U+FDD1. The line separator from \line stays.
        if ((u < 0x20 && u != u'\t') || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == 0x2029
            || u == 0xFEFF)
            continue;
        text += c;
    }
    if (text.isEmpty())
        return;
    const CharState &state = top().ch;
    // Text in the same state continues the last run when that run is text, so runs split by group
    // edges or redundant words join again.
    if (haveLastRun && lastRunState == state && !paragraph.runs.isEmpty()
        && paragraph.runs.last().picture.isEmpty()) {
        paragraph.runs.last().text += text;
        return;
    }
    paragraph.runs.append(RtfModel::Run{text, charFormat(state), {}, {}});
    lastRunState = state;
    haveLastRun = true;
}

void RtfParser::addPicture(const QString &name, const QSizeF &size)
{
    if (top().ch.hidden)
        return;
    paragraph.runs.append(RtfModel::Run{{}, charFormat(top().ch), name, size});
    // A picture breaks the chain of runs: the text after it starts a new run.
    haveLastRun = false;
}
