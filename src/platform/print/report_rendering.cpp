#include "platform/print/report_rendering.h"

#include "platform/print/report_document.h"
#include "platform/rtf/rich_text.h"
#include "platform/rtf/rtf_writer.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <numeric>

namespace ReportRendering {

namespace {

double pixels(double twips) { return twips / TwipsPerPixel; }

// The table's lines and the room between a cell's lines and its text, in pixels.
constexpr double Border = 1;
constexpr double Padding = 2;

Qt::Alignment alignment(ReportAlign align)
{
    switch (align) {
    case ReportAlign::Centre: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

QTextCharFormat charFormat(const ReportFont &font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.name});
    format.setFontPointSize(font.size > 0 ? font.size : 10);
    format.setForeground(font.colour);
    return format;
}

class Renderer {
public:
    explicit Renderer(QTextDocument &target) : doc(target), cursor(&target) {}

    void paragraph(const ReportParagraph &paragraph)
    {
        QTextBlockFormat block;
        block.setAlignment(alignment(paragraph.font.align));
        nextBlock(block, charFormat(paragraph.font));
        cursor.insertText(paragraph.text, charFormat(paragraph.font));
    }

    void richText(const ReportRichText &rich)
    {
        // Inserted with its pictures, which the report's document then keeps as its own.
        nextBlock(QTextBlockFormat(), QTextCharFormat());
        RichText::insertRtf(cursor, rich.rtf);
    }

    void picture(const ReportPicture &picture)
    {
        if (picture.image.isNull())
            return;
        const QUrl name(QStringLiteral("report-picture:%1").arg(++pictures));
        doc.addResource(QTextDocument::ImageResource, name, picture.image);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(pixels(picture.widthTwips > 0 ? picture.widthTwips
                                                      : picture.image.width() * TwipsPerPixel));
        format.setHeight(pixels(picture.heightTwips > 0
                                    ? picture.heightTwips
                                    : picture.image.height() * TwipsPerPixel));
        nextBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertImage(format);
    }

    void table(const ReportTable &table, double printableWidth)
    {
        const int columns = int(table.widths.size());
        const int headerRows = table.header.isEmpty() ? 0 : 1;
        const int rows = headerRows + int(table.rows.size());
        if (columns == 0 || rows == 0)
            return;
        QTextTableFormat format;
        format.setBorder(Border);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setCellPadding(Padding);
        // The cells' lines come on top of the column widths: the widths leave room for them.
        const double frame = (columns + 1) * 2 * Border * TwipsPerPixel;
        QList<QTextLength> constraints;
        const QList<double> widths = fittedWidths(table.widths, std::max(0.0, printableWidth - frame));
        for (double width : widths)
            constraints.append(QTextLength(QTextLength::FixedLength, pixels(width)));
        format.setColumnWidthConstraints(constraints);
        format.setHeaderRowCount(headerRows);
        nextBlock(QTextBlockFormat(), QTextCharFormat());
        QTextTable *grid = cursor.insertTable(rows, columns, format);
        const QTextCharFormat text = charFormat(table.font);
        for (int c = 0; c < columns && headerRows; ++c) {
            const QTextCharFormat headerText = headerFormat(text, table.header.value(c), widths.value(c));
            ReportCell cell{table.header.value(c), ReportAlign::Centre, table.headerShade};
            fillCell(grid->cellAt(0, c), cell, headerText);
        }
        for (int r = 0; r < int(table.rows.size()); ++r)
            for (int c = 0; c < columns; ++c)
                fillCell(grid->cellAt(headerRows + r, c), table.rows[r].value(c), text);
        cursor = doc.rootFrame()->lastCursorPosition();
        afterTable = true;
    }

private:
    // A header cell's text, smaller where a word of it is wider than its column (a table
    // narrowed to the page), so that header words wrap between words and are not broken inside.
    static QTextCharFormat headerFormat(QTextCharFormat text, const QString &heading, double width)
    {
        const QFontMetricsF metrics(text.font());
        // The preview and the printer lay text out at their own resolution, where it comes out a
        // little wider than these screen metrics say: a word gets some room to spare.
        constexpr double Spare = 0.85;
        const double room = (pixels(width) - 2 * Padding - 2 * Border) * Spare;
        double scale = 1;
        for (const QString &word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double needed = metrics.horizontalAdvance(word);
            if (needed > room && room > 0)
                scale = std::min(scale, room / needed);
        }
        // Past half its size the text would be too small to read: a word breaks instead.
        if (scale < 1)
            text.setFontPointSize(text.fontPointSize() * std::max(scale, 0.5));
        return text;
    }

    // Opens the paragraph the next block goes into: the document's first, empty one for the
    // first block, a new one after that.
    void nextBlock(const QTextBlockFormat &block, const QTextCharFormat &chars)
    {
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else if (afterTable) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        afterTable = false;
    }

    static void fillCell(QTextTableCell cell, const ReportCell &value, QTextCharFormat text)
    {
        if (value.colour) {
            QTextCharFormat shade = cell.format();
            shade.setBackground(*value.colour);
            cell.setFormat(shade);
            text.setBackground(*value.colour);
        }
        QTextCursor at = cell.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(alignment(value.align));
        at.setBlockFormat(block);
        at.insertText(value.text, text);
    }

    QTextDocument &doc;
    QTextCursor cursor;
    int pictures = 0;
    bool first = true;
    bool afterTable = false;
};

} // namespace

QList<double> fittedWidths(const QList<double> &widths, double printableWidth)
{
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (total <= printableWidth || total <= 0)
        return widths;
    QList<double> fitted;
    for (double width : widths)
        fitted.append(width * printableWidth / total);
    return fitted;
}

void render(const ReportDocument &report, QTextDocument &target)
{
    target.clear();
    const ReportDocument::Page &page = report.page();
    target.setPageSize(QSizeF(pixels(page.width), pixels(page.height)));
    QTextFrameFormat root = target.rootFrame()->frameFormat();
    root.setLeftMargin(pixels(page.leftMargin));
    root.setRightMargin(pixels(page.rightMargin));
    root.setTopMargin(pixels(page.topMargin));
    root.setBottomMargin(pixels(page.bottomMargin));
    target.rootFrame()->setFrameFormat(root);

    Renderer renderer(target);
    for (const ReportBlock &block : report.blocks()) {
        if (const auto *paragraph = std::get_if<ReportParagraph>(&block))
            renderer.paragraph(*paragraph);
        else if (const auto *rich = std::get_if<ReportRichText>(&block))
            renderer.richText(*rich);
        else if (const auto *picture = std::get_if<ReportPicture>(&block))
            renderer.picture(*picture);
        else if (const auto *table = std::get_if<ReportTable>(&block))
            renderer.table(*table, report.printableWidth());
    }
}

QString toRtf(const ReportDocument &report)
{
    RichText::SafeTextDocument doc;
    render(report, doc);
    return RtfWriter::write(doc);
}

bool writeRtf(const ReportDocument &report, const QString &path, QString *error)
{
    // The flush comes before the commit, which does not see a write that fails while it
    // empties the buffer and would put a cut file in place of the old one.
    QSaveFile file(path);
    const QByteArray bytes = toRtf(report).toLatin1();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writePdf(const ReportDocument &report, const QString &path, QString *error)
{
    // Written beside the file and put in its place only when whole, as the RTF export is.
    QSaveFile file(path);
    const auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    {
        QPdfWriter writer(&file);
        const ReportDocument::Page &page = report.page();
        writer.setPageSize(QPageSize(QSizeF(page.width / 20, page.height / 20), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        RichText::SafeTextDocument doc;
        render(report, doc);
        doc.print(&writer);
    }
    if (file.pos() <= 0)
        return failed(QStringLiteral("Cannot write %1").arg(path));
    if (!file.flush() || !file.commit())
        return failed(file.errorString());
    return true;
}

} // namespace ReportRendering
