// The RTF writer's tables, pictures and header.
#include "platform/rtf/rtf_limits.h"
#include "platform/rtf/rtf_model.h"
#include "platform/rtf/rtf_writer_state.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// The width of a table whose columns ask for no width: six inches.
constexpr int TableWidthTwips = 8640;
// Single-line borders of width 10 on top, left, bottom and right, appended to every cell's
// definition after its merge and fill words and before its cellx.
const QString CellBorders = QStringLiteral(
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10");

// The picture bytes a resource holds: PNG and JPEG files as they are, anything else as PNG.
QByteArray pictureBytes(const QVariant &resource)
{
    // A byte array that starts with the PNG or JPEG signature passes through as it is; any other
    // byte array is decoded and handed back in as a QImage, so it takes the PNG path below. Bytes
    // that do not decode give an empty array, which picture() reads as no picture.
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        if (bytes.startsWith("\x89PNG") || bytes.startsWith("\xFF\xD8"))
            return bytes;
        QImage image;
        if (!image.loadFromData(bytes))
            return {};
        return pictureBytes(image);
    }
    // A resource of any type other than bytes, QImage or QPixmap leaves the image null and so
    // gives empty bytes.
    QImage image;
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        return {};
    // Converting to a plain 32-bit format, with alpha only when the source has it, keeps
    // transparency while every other pixel format is saved from the same layout.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Hex digits in lines of 128, that is 64 bytes each, with every line ending in CRLF; 100 bytes
// give 200 digits, written as a line of 128 and a line of 72. An empty array gives an empty
// string.
QString hexLines(const QByteArray &bytes)
{
    QString out;
    const QByteArray hex = bytes.toHex();
    out.reserve(hex.size() + hex.size() / 64);
    for (qsizetype at = 0; at < hex.size(); at += 128) {
        out += QString::fromLatin1(hex.mid(at, 128));
        out += QStringLiteral("\r\n");
    }
    return out;
}

// A column's width in twips: a fixed length is pixels at 15 twips each (100 gives 1500), a
// percentage is of the 8640-twip table (25 gives 2160), and any other kind shares the table evenly
// (4 columns give 2160 each).
int columnTwips(const QTextLength &length, int columns)
{
    switch (length.type()) {
    case QTextLength::FixedLength: return int(std::lround(length.rawValue() * 15));
    case QTextLength::PercentageLength:
        return int(std::lround(TableWidthTwips * length.rawValue() / 100));
    default: return TableWidthTwips / std::max(columns, 1);
    }
}

} // namespace

void RtfWriterState::table(const QTextTable *table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    // edges holds each column's running right boundary, starting at 0, so edges[c] is where column
    // c begins and edges[columns] is the table's right side. Each width is clamped between the
    // model's narrowest cell and widest column; two unconstrained columns that the clamp leaves
    // alone give 0, 4320 and 8640.
    QList<int> edges{0};
    for (int c = 0; c < columns; ++c) {
        // Columns past the end of the constraint list share the table evenly, as columnTwips does
        // for unknown kinds.
        const int width = c < widths.size() ? columnTwips(widths[c], columns)
                                            : TableWidthTwips / std::max(columns, 1);
        edges.append(edges.last() + std::clamp(width, RtfModel::NarrowestCellTwips,
                                               RtfModel::WidestColumnTwips));
    }
    // Each row goes over its cells twice: first the row definition with one cellx per cell, then
    // the content of the same cells in the same order, so the two passes must match cell for cell.
    for (int r = 0; r < rows; ++r) {
        word(QStringLiteral("trowd\\trgaph108\\trleft0"));
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            // c advances by the span, taken as at least 1 so the loop always ends; a cell spanning
            // columns 0 and 1 of three ends at edges[2], and the loop goes on at column 2.
            const int span = std::max(cell.columnSpan(), 1);
            // A cell that began in an earlier row continues a vertical merge; one that begins here
            // and spans more rows opens it.
            if (cell.row() < r)
                word(QStringLiteral("clvmrg"));
            else if (cell.rowSpan() > 1)
                word(QStringLiteral("clvmgf"));
            // A cell's fill is the cell's own, not the shading of its text.
            const QBrush fill = cell.format().background();
            if (fill.style() != Qt::NoBrush)
                word(QStringLiteral("clcbpat%1").arg(colourIndex(fill.color())));
            body += CellBorders;
            // min keeps the edge index inside the list should a span run past the last column.
            word(QStringLiteral("cellx%1").arg(edges[std::min(c + span, columns)]));
            c += span;
        }
        // A line break is not a control word, so delimit is cleared after it to keep that field
        // true.
        body += QStringLiteral("\r\n");
        delimit = false;
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            const int span = std::max(cell.columnSpan(), 1);
            // A merged cell's text is written only with its first row; here an empty cell
            // paragraph keeps the content count equal to the cellx count.
            if (cell.row() < r) {
                word(QStringLiteral("pard\\intbl\\cell"));
                body += QStringLiteral("\r\n");
                delimit = false;
            } else {
                cellContent(table, cell.firstPosition(), cell.lastPosition());
            }
            c += span;
        }
        // row closes the row after every cell's content.
        word(QStringLiteral("row"));
        body += QStringLiteral("\r\n");
        delimit = false;
    }
}

void RtfWriterState::cellContent(const QTextFrame *tableFrame, int firstPosition, int lastPosition)
{
    // The blocks of the cell, those of tables inside it among them, in order; the last one
    // ends the cell.
    QList<QTextBlock> blocks;
    // Every block whose start lies within the cell's positions, starting from the block that holds
    // firstPosition.
    for (QTextBlock b = doc.findBlock(firstPosition); b.isValid() && b.position() <= lastPosition;
         b = b.next())
        blocks.append(b);
    (void)tableFrame;
    // A cell with no block still needs its cell mark, or the row would have fewer cells than cellx
    // words.
    if (blocks.isEmpty()) {
        word(QStringLiteral("pard\\intbl\\cell"));
        body += QStringLiteral("\r\n");
        delimit = false;
        return;
    }
    // Only the last block closes the cell and only the first carries the cell's own format; a
    // one-block cell is both.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        block(blocks[i], true, i == blocks.size() - 1, i == 0);
}

QString RtfWriterState::picture(const QTextImageFormat &format) const
{
    // The picture is looked up among the document's resources under the format's name as a URL; a
    // name with no resource gives nothing that pictureBytes can turn into bytes.
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QByteArray bytes = pictureBytes(resource);
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // QImageReader reads the pixel size from the encoded bytes; bytes whose size cannot be read
    // give no picture.
    const QSize pixels = QImageReader(&buffer).size();
    if (!pixels.isValid())
        return {};
    double width = format.width();
    double height = format.height();
    // A missing side follows the picture's aspect ratio: 200 by 100 pixels shown at height 50 get
    // width 50*200/100 = 100. With both sides missing, the pixel size is used.
    if (width <= 0 && height <= 0) {
        width = pixels.width();
        height = pixels.height();
    } else if (width <= 0) {
        width = height * pixels.width() / pixels.height();
    } else if (height <= 0) {
        height = width * pixels.height() / pixels.width();
    }
    // The shown size within the bounds a reader keeps it in: at least a pixel a side.
    width = std::clamp(width, 1.0, double(RtfLimits::MaxPictureSide));
    height = std::clamp(height, 1.0, double(RtfLimits::MaxPictureSide));
    // picw and pich carry the pixel size and picwgoal and pichgoal the shown size at 15 twips a
    // pixel, so a width of 100 gives 1500. The blip word follows the signature, and pictureBytes
    // only yields PNG or JPEG.
    return QStringLiteral("{\\pict%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5\r\n")
                .arg(bytes.startsWith("\x89PNG") ? QStringLiteral("\\pngblip")
                                                 : QStringLiteral("\\jpegblip"))
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(std::lround(width * 15))
                .arg(std::lround(height * 15))
           + hexLines(bytes) + QLatin1Char('}');
}

QString RtfWriterState::header() const
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\uc1{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // Font numbers are positions in fonts, counting from \f0.
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
        for (const QChar c : fonts[i]) {
            if (c.unicode() >= 0x80 || c == QLatin1Char('\\') || c == QLatin1Char('{')
                || c == QLatin1Char('}'))
                out += QStringLiteral("\\u%1?").arg(int(qint16(c.unicode())));
            else
                out += c;
        }
        out += QStringLiteral(";}");
    }
    // The table opens with an empty entry, so colours[i] is written as colour-table entry i + 1.
    out += QStringLiteral("}\r\n{\\colortbl;");
    for (const QColor &colour : colours)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg(colour.red())
                   .arg(colour.green())
                   .arg(colour.blue());
    out += QStringLiteral("}\r\n");
    out += listTable();
    return out;
}

QString RtfWriterState::listTable() const
{
    if (lists.isEmpty())
        return {};
    QString table = QStringLiteral("{\\*\\listtable");
    QString overrides = QStringLiteral("{\\*\\listoverridetable");
    // Each list becomes a template and an override, both numbered by its place plus one, so \ls1
    // refers to lists[0].
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const int id = int(i + 1);
        const QTextListFormat::Style style = lists[i]->format().style();
        // numberFormat stays 23 for every style not matched below, and such a list writes a bullet
        // instead of a number; circle and square only change the bullet's character.
        int numberFormat = 23;
        QString bullet = QStringLiteral("\\u8226 ?");
        switch (style) {
        case QTextListFormat::ListDecimal: numberFormat = 0; break;
        case QTextListFormat::ListUpperRoman: numberFormat = 1; break;
        case QTextListFormat::ListLowerRoman: numberFormat = 2; break;
        case QTextListFormat::ListUpperAlpha: numberFormat = 3; break;
        case QTextListFormat::ListLowerAlpha: numberFormat = 4; break;
        case QTextListFormat::ListCircle: bullet = QStringLiteral("\\u9702 ?"); break;
        case QTextListFormat::ListSquare: bullet = QStringLiteral("\\u9642 ?"); break;
        default: break;
        }
        table += QStringLiteral("{\\list\\listtemplateid%1").arg(id);
        // All nine levels are written. A numbered level's text has length 2 (\'02): the
        // placeholder for level number N (\'0N) and a period, with \levelnumbers\'01 pointing at
        // that placeholder. A bullet level's text has length 1 and no placeholder.
        for (int level = 0; level < 9; ++level) {
            const QString text = numberFormat == 23
                                     ? QStringLiteral("\\'01") + bullet
                                     : QStringLiteral("\\'02\\'0%1.").arg(level);
            table += QStringLiteral("{\\listlevel\\levelnfc%1\\levelnfcn%1\\leveljc0\\leveljcn0"
                                    "\\levelfollow0\\levelstartat1{\\leveltext%2;}"
                                    "{\\levelnumbers%3;}\\fi-360\\li%4}")
                         .arg(numberFormat)
                         .arg(text)
                         .arg(numberFormat == 23 ? QString() : QStringLiteral("\\'01"))
                         .arg(360 * (level + 1));
        }
        table += QStringLiteral("\\listid%1}").arg(id);
        overrides += QStringLiteral("{\\listoverride\\listid%1\\listoverridecount0\\ls%1}").arg(id);
    }
    return table + QStringLiteral("}\r\n") + overrides + QStringLiteral("}\r\n");
}
