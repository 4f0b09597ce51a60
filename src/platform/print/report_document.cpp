/*
 * Holds a report as a list of blocks kept in the order they are added. StartDoc empties the list
 * and resets the current font, and addParagraph and addTable copy that font into each new block.
 * EndDoc marks the document complete and, when an export path is set, writes it as RTF through
 * ReportRendering. Tables grow as their cells are addressed, and plainText flattens every block to
 * lines of text.
 */
#include "platform/print/report_document.h"

#include "platform/print/report_rendering.h"
#include "platform/rtf/rich_text.h"

#include <QTextDocument>
#include <algorithm>

ReportAlign reportAlignOfCode(int code)
{
    switch (code) {
    case 7: return ReportAlign::Centre;
    case 2:
    case 8: return ReportAlign::Right;
    default: return ReportAlign::Left;
    }
}

// Example: "+1440|2880|x|-5" gives 1440, 2880, 0, 0. An empty format still gives one column of
// width 0, since splitting an empty string yields one empty part.
QList<double> ReportTable::widthsOfFormat(const QString &format)
{
    QString text = format.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    QList<double> widths;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        bool ok = false;
        const double width = part.trimmed().toDouble(&ok);
        widths.append(ok ? std::max(width, 0.0) : 0.0);
    }
    return widths;
}

void ReportTable::setRowCount(int count)
{
    // Shrinking drops rows from the end. Every kept or new row is padded to one cell per column
    // but never cut, so cells that cell() added beyond the widths stay.
    count = std::max(count, 0);
    rows.resize(count);
    for (QList<ReportCell> &row : rows)
        row.resize(std::max<qsizetype>(row.size(), widths.size()));
}

ReportCell &ReportTable::cell(int row, int column)
{
    // Rows added here are padded to the column count through setRowCount; a column past that count
    // extends only this row.
    if (row >= rows.size())
        setRowCount(row + 1);
    QList<ReportCell> &cells = rows[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    return cells[column];
}

double ReportDocument::printableWidth() const
{
    // Clamped at 0 when the margins exceed the page. The default A4 page gives 11906 - 1440 - 1440
    // = 9026.
    return std::max(0.0, pageLayout.width - pageLayout.leftMargin - pageLayout.rightMargin);
}

void ReportDocument::StartDoc()
{
    // The page layout and export path are kept from one document to the next.
    content.clear();
    current = ReportFont{};
    error.clear();
    ended = false;
}

bool ReportDocument::EndDoc()
{
    // The document counts as ended even when the export fails. Clearing the error first keeps an
    // earlier failure from being reported again.
    ended = true;
    error.clear();
    if (exportPath.isEmpty())
        return true;
    return ReportRendering::writeRtf(*this, exportPath, &error);
}

void ReportDocument::addParagraph(const QString &text)
{
    content.append(ReportParagraph{text, current});
}

void ReportDocument::addRichText(const QString &rtf)
{
    content.append(ReportRichText{rtf});
}

void ReportDocument::addPicture(const QImage &image, double widthTwips, double heightTwips)
{
    content.append(ReportPicture{image, widthTwips, heightTwips});
}

ReportTable &ReportDocument::addTable(const QList<double> &widths, const QStringList &header,
                                      std::optional<QColor> headerShade)
{
    ReportTable table;
    table.widths = widths;
    table.header = header;
    table.headerShade = headerShade;
    table.font = current;
    // The reference points into `content`, so fill the table before adding the next block, which
    // can move the list's storage.
    content.append(table);
    return std::get<ReportTable>(content.last());
}

QString ReportDocument::plainText() const
{
    QStringList lines;
    for (const ReportBlock &block : content) {
        if (const auto *paragraph = std::get_if<ReportParagraph>(&block)) {
            lines.append(paragraph->text);
        } else if (const auto *rich = std::get_if<ReportRichText>(&block)) {
            // Each RTF block is decoded into a temporary document every time, only to get its
            // text.
            QTextDocument doc;
            RichText::setRtf(doc, rich->rtf);
            lines.append(doc.toPlainText());
        } else if (std::holds_alternative<ReportPicture>(block)) {
            // A picture shows as U+FFFC, the object replacement character.
            lines.append(QString(QChar::ObjectReplacementCharacter));
        } else if (const auto *table = std::get_if<ReportTable>(&block)) {
            if (!table->header.isEmpty())
                lines.append(table->header.join(QLatin1Char('\t')));
            // A table with no header and no rows adds no line; an empty row adds an empty line.
            for (const QList<ReportCell> &row : table->rows) {
                QStringList cells;
                for (const ReportCell &cell : row)
                    cells.append(cell.text);
                lines.append(cells.join(QLatin1Char('\t')));
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}
