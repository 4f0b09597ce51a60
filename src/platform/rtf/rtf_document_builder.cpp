/*
 * Builds a QTextDocument from the reader's model by walking its items in order with one cursor. A
 * paragraph either fills the block the cursor stands in, while that block is still unused, or
 * opens a new block. A table is first laid out on a grid of every cell edge its rows name; edges
 * that part no cell are then joined, and its cells are filled through the same paragraph path.
 * Lists are created on the first paragraph that names them, and later paragraphs join them.
 * Pictures are registered as image resources before any run refers to them.
 */
#include "platform/rtf/rtf_document_builder.h"

#include "platform/rtf/rtf_limits.h"

#include <QFont>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <set>

namespace {

// Whether the cells merged into another one bring text of their own; an empty continuation
// cell adds no empty paragraph to the merged cell.
bool holdsSomething(const QList<RtfModel::Paragraph> &paragraphs)
{
    for (const RtfModel::Paragraph &p : paragraphs)
        if (!p.empty())
            return true;
    return false;
}

// Holds the cursor and the state that paragraphs share: whether the cursor's block is still
// unused, whether that block is a cell's first, and the lists made so far.
class Builder {
public:
    Builder(const RtfModel::Document &model, QTextDocument &document)
        : model(model), cursor(&document)
    {
    }

    void items(const QList<RtfModel::Item> &items)
    {
        for (const RtfModel::Item &item : items) {
            if (const auto *paragraph = std::get_if<RtfModel::Paragraph>(&item))
                this->paragraph(*paragraph);
            else
                table(std::get<RtfModel::Table>(item));
        }
    }

private:
    void paragraph(const RtfModel::Paragraph &p)
    {
        // An unused block takes this paragraph's formats instead of a new block, so no empty
        // paragraph is left before it. The document's first block, a cell's first block and the
        // block after a table are unused in this sense.
        if (blockFresh) {
            cursor.setBlockFormat(p.format);
            // Merged, not set: in the first block of a table cell this format also carries
            // the cell's own properties, its spans among them, and its background is the
            // cell's fill: a shaded paragraph mark does not fill the cell.
            QTextCharFormat mark = p.markFormat;
            if (inCell)
                mark.clearBackground();
            cursor.mergeBlockCharFormat(mark);
        } else {
            cursor.insertBlock(p.format, p.markFormat);
        }
        blockFresh = false;
        // A list index outside the model's lists leaves the paragraph out of any list. The first
        // paragraph with a given index creates the list from the model's style and indent. Each
        // later one joins that list, even when other paragraphs lie between them.
        if (p.list >= 0 && p.list < model.lists.size()) {
            if (QTextList *list = lists.value(p.list)) {
                list->add(cursor.block());
            } else {
                QTextListFormat format;
                format.setStyle(model.lists[p.list].style);
                format.setIndent(model.lists[p.list].indent);
                lists.insert(p.list, cursor.createList(format));
            }
        }
        for (const RtfModel::Run &run : p.runs) {
            // A run with no picture name is text. Otherwise the run's format is kept under the
            // picture, whose name refers to a resource that build registers and whose size is in
            // document units.
            if (run.picture.isEmpty()) {
                cursor.insertText(run.text, run.format);
                continue;
            }
            QTextImageFormat image;
            image.merge(run.format);
            image.setName(run.picture);
            image.setWidth(run.size.width());
            image.setHeight(run.size.height());
            cursor.insertImage(image);
        }
    }

    void paragraphs(const QList<RtfModel::Paragraph> &list)
    {
        for (const RtfModel::Paragraph &p : list)
            paragraph(p);
    }

    // One cell as placed on the grid of all edges. `content` points at the paragraphs of the
    // model's cell and of each cell merged into it, so the model must outlive the building.
    struct Placement {
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        QColor background;
        QList<const QList<RtfModel::Paragraph> *> content;
    };

    void table(const RtfModel::Table &t)
    {
        // The columns: every edge that a cell of any row has, so that rows of different
        // cells keep their widths.
        std::set<int> edgeSet;
        for (const RtfModel::Row &row : t.rows) {
            edgeSet.insert(row.left);
            for (const RtfModel::Cell &cell : row.cells)
                edgeSet.insert(cell.right);
        }
        std::vector<int> edges(edgeSet.begin(), edgeSet.end());
        if (edges.size() > size_t(RtfLimits::MaxTableColumns) + 1)
            edges.resize(size_t(RtfLimits::MaxTableColumns) + 1);
        const int columns = int(edges.size()) - 1;
        const int rows = int(t.rows.size());
        if (columns < 1 || rows < 1)
            return;
        // Finds the grid column at which an edge stands. With edges 0, 1440 and 2880, edge 1440
        // gives 1, and edge 5000, past the last edge, gives 2, which is held to `columns`.
        auto column = [&edges, columns](int edge) {
            const auto at = std::lower_bound(edges.begin(), edges.end(), edge);
            return std::min(int(at - edges.begin()), columns);
        };

        QList<Placement> placements;
        QHash<int, int> mergingDown;   // first column -> placement continued by cells below
        for (int r = 0; r < rows; ++r) {
            const RtfModel::Row &row = t.rows[r];
            int left = row.left;
            int previous = -1;
            for (const RtfModel::Cell &cell : row.cells) {
                // A cell spans from its left edge (the previous cell's right edge) to its own
                // right edge, and covers at least one column. A right edge at or before the left
                // edge still takes one column.
                const int first = std::min(column(left), columns - 1);
                const int last = std::max(first + 1, column(cell.right));
                left = cell.right;
                // A cell merged from the left with no placed cell before it in this row falls
                // through and becomes a cell of its own.
                if (cell.mergedFromLeft && previous >= 0) {
                    Placement &p = placements[previous];
                    p.columnSpan = std::max(p.columnSpan, last - p.column);
                    if (holdsSomething(cell.paragraphs))
                        p.content.append(&cell.paragraphs);
                    continue;
                }
                if (cell.mergedFromAbove) {
                    const auto above = mergingDown.constFind(first);
                    if (above != mergingDown.constEnd()) {
                        Placement &p = placements[*above];
                        // The cell joins the merge above only when it covers the same columns and
                        // that merge reaches the previous row. For example, a placement at row 0
                        // covering columns 1 to 3 grows to two rows when row 1 continues it at
                        // columns 1 to 3.
                        if (p.column + p.columnSpan == last && p.row + p.rowSpan == r) {
                            ++p.rowSpan;
                            if (holdsSomething(cell.paragraphs))
                                p.content.append(&cell.paragraphs);
                            continue;
                        }
                    }
                }
                Placement p;
                p.row = r;
                p.column = first;
                p.columnSpan = last - first;
                p.background = cell.background;
                p.content.append(&cell.paragraphs);
                placements.append(p);
                previous = int(placements.size() - 1);
                // A cell of its own at this column either starts a merge downward or ends the
                // merge pending there. Continuing cells leave the entry alone, so a merge can run
                // through many rows.
                if (cell.mergeDownStart)
                    mergingDown.insert(first, previous);
                else
                    mergingDown.remove(first);
            }
        }

        // Merges first, on the grid of all edges; a merge that would overlap another is dropped.
        std::vector<bool> taken(size_t(rows) * columns, false);
        QList<Placement> placed;
        // Placements come row by row, left to right. One whose top-left grid cell is already
        // covered is dropped together with its content. One that overlaps only further in keeps
        // just its top-left grid cell.
        for (Placement p : placements) {
            p.rowSpan = std::min(p.rowSpan, rows - p.row);
            p.columnSpan = std::min(p.columnSpan, columns - p.column);
            bool free = true;
            for (int r = p.row; r < p.row + p.rowSpan && free; ++r)
                for (int c = p.column; c < p.column + p.columnSpan && free; ++c)
                    free = !taken[size_t(r) * columns + c];
            if (!free) {
                if (taken[size_t(p.row) * columns + p.column])
                    continue;
                p.rowSpan = p.columnSpan = 1;
            }
            for (int r = p.row; r < p.row + p.rowSpan; ++r)
                for (int c = p.column; c < p.column + p.columnSpan; ++c)
                    taken[size_t(r) * columns + c] = true;
            placed.append(p);
        }

        // An edge that no cell of any row ends at parts no cells: the columns on either side of
        // it are one column. A table written again then has the columns it had when read.
        std::vector<bool> parts(size_t(columns) + 1, false);
        // The table's outer edges and the edges of every placed cell part columns, and so do both
        // edges of each grid cell that is left uncovered.
        parts.front() = parts.back() = true;
        for (const Placement &p : placed)
            parts[size_t(p.column)] = parts[size_t(p.column + p.columnSpan)] = true;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (!taken[size_t(r) * columns + c])   // an empty cell of its own
                    parts[size_t(c)] = parts[size_t(c) + 1] = true;
        std::vector<int> joined(size_t(columns) + 1, 0);   // grid edge -> column edge
        std::vector<int> kept;                             // the grid edges kept
        // The kept edges become the table's columns. With four grid edges where the second parts
        // nothing, `kept` holds three, `joined` is 0, 0, 1, 2, and a cell over grid columns 0 to 2
        // then spans table column 0 alone.
        for (int c = 0; c <= columns; ++c) {
            if (parts[size_t(c)])
                kept.push_back(edges[size_t(c)]);
            joined[size_t(c)] = int(kept.size()) - 1;
        }
        const int tableColumns = int(kept.size()) - 1;

        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setAlignment(Qt::AlignLeft);
        QList<QTextLength> widths;
        // A column's width is the distance between its kept edges, held within the narrowest and
        // widest limits and turned into document units: 1440 twips gives 96.
        for (int c = 0; c < tableColumns; ++c)
            widths.append(QTextLength(
                QTextLength::FixedLength,
                std::clamp(kept[size_t(c) + 1] - kept[size_t(c)], RtfModel::NarrowestCellTwips,
                           RtfModel::WidestColumnTwips)
                    / RtfModel::TwipsPerUnit));
        format.setColumnWidthConstraints(widths);
        QTextTable *table = cursor.insertTable(rows, tableColumns, format);
        for (Placement &p : placed) {
            const int last = joined[size_t(p.column + p.columnSpan)];
            p.column = joined[size_t(p.column)];
            p.columnSpan = last - p.column;
            if (p.rowSpan > 1 || p.columnSpan > 1)
                table->mergeCells(p.row, p.column, p.rowSpan, p.columnSpan);
        }
        // The cursor moves into each cell's first block, marked unused so the first paragraph
        // fills it. The paragraphs of the cells merged into this one follow in the order they were
        // met.
        for (const Placement &p : placed) {
            QTextTableCell cell = table->cellAt(p.row, p.column);
            cursor = cell.firstCursorPosition();
            blockFresh = true;
            inCell = true;
            for (const QList<RtfModel::Paragraph> *content : p.content)
                paragraphs(*content);
            if (p.background.isValid()) {
                QTextTableCellFormat fill = cell.format().toTableCellFormat();
                fill.setBackground(p.background);
                cell.setFormat(fill);
            }
        }
        // The cursor leaves the table for the block after it, which the next paragraph then fills
        // as an unused block.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        blockFresh = true;
        inCell = false;
    }

    const RtfModel::Document &model;
    QTextCursor cursor;
    bool blockFresh = true;
    bool inCell = false;   // the fresh block is a table cell's first
    QHash<int, QTextList *> lists;
};

} // namespace

namespace RtfDocumentBuilder {

// Lists indent 360 twips, 24 units, per level. The pictures are added as resources before the
// items, because each picture run names its resource.
void build(const RtfModel::Document &model, QTextDocument &document)
{
    document.clear();
    document.setIndentWidth(RtfModel::ListIndentTwips / RtfModel::TwipsPerUnit);
    if (!model.defaultFamily.isEmpty()) {
        // The document's font is the one its text names by default, so that writing it again
        // names the same font first.
        QFont font = document.defaultFont();
        font.setFamilies(QStringList{model.defaultFamily});
        document.setDefaultFont(font);
    }
    for (auto picture = model.pictures.constBegin(); picture != model.pictures.constEnd();
         ++picture)
        document.addResource(QTextDocument::ImageResource, QUrl(picture.key()), picture.value());
    Builder builder(model, document);
    builder.items(model.items);
}

} // namespace RtfDocumentBuilder
