// A rich-text document as the reader finds it, before it becomes a QTextDocument: paragraphs
// and tables in order, the lists they belong to and the pictures they show.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <variant>

namespace RtfModel {

// Document units are pixels at 96 dots an inch: 15 twips each.
constexpr double TwipsPerUnit = 15.0;
// A list indents its items by this much per level, in twips.
constexpr int ListIndentTwips = 360;
// The width given to a cell that would otherwise have none, and the widest column, in twips.
constexpr int NarrowestCellTwips = 15;
constexpr int WidestColumnTwips = 31680;
// Cell edges are read within this distance of the page's edge: wider than any table the
// columns above make, so that a table that was written reads back with its own edges.
constexpr int MaxTableEdgeTwips = 4000000;

// A run of text in one format, or one picture (then `picture` names it and `size` is its
// shown size in document units).
struct Run {
    QString text;
    QTextCharFormat format;
    QString picture;
    QSizeF size;
};

struct Paragraph {
    QTextBlockFormat format;
    // The format of the paragraph mark: what an empty paragraph shows, and what typing at its
    // end continues with.
    QTextCharFormat markFormat;
    QList<Run> runs;
    int list = -1;   // index into Document::lists, -1 for none
    bool empty() const { return runs.isEmpty(); }
};

// A cell of a table row: its right edge in twips and how it merges with its neighbours.
struct Cell {
    int right = 0;
    bool mergeDownStart = false;   // the first cell of a vertical merge
    bool mergedFromAbove = false;  // continues the cell above
    bool mergedFromLeft = false;   // continues the cell to its left
    QColor background;             // the cell's fill; invalid for none
    QList<Paragraph> paragraphs;
};

struct Row {
    int left = 0;   // the left edge of the first cell, in twips
    QList<Cell> cells;
};

struct Table {
    QList<Row> rows;
};

using Item = std::variant<Paragraph, Table>;

struct List {
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int indent = 1;
};

struct Document {
    QList<Item> items;
    QList<List> lists;
    QHash<QString, QByteArray> pictures;   // name -> encoded picture (PNG or JPEG)
    QString defaultFamily;                 // the font the text names by default
};

} // namespace RtfModel
