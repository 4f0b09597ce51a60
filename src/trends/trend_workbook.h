// The spreadsheet book of a trend: one worksheet with the direction's path, the overall and
// bearing-condition table, the envelope table and a picture of each measure, written as .xlsx.
#pragma once

#include "measurements/trend_data.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Trends {

// What the book shows of a trend window.
struct TrendWorkbookData {
    qint32 directionId = 0;
    QString plant, machine, point, direction;
    const QVector<TrendRecord> *overall = nullptr;   // positions 1 to the count, 1 the oldest
    qint32 overallCount = 0;
    const QVector<TrendRecord> *bearing = nullptr;   // the same rows as the overall records
    qint32 bearingCount = 0;
    const QVector<TrendRecord> *envelope = nullptr;
    qint32 envelopeCount = 0;
    QString unitText, detectorText;   // of the overall values
    QString envelopeUnit;             // the unit word of envelope values
};

// A picture and the cell its top-left corner sits on (row and column from 0).
struct WorkbookPicture {
    int row = 0;
    int column = 0;
    QByteArray png;
};

// The content of the book's one worksheet: cell texts by row and column from 0 (an empty text
// is a blank cell) and the pictures.
struct TrendWorkbook {
    QString sheetName;
    QList<QStringList> rows;
    QList<WorkbookPicture> pictures;
};

// The first row of the table (A10), from 0.
constexpr int TableRow = 9;
// The picture cells (K1, K10, K20), from 0.
constexpr int PictureColumn = 10;
constexpr int OverallPictureRow = 0, BearingPictureRow = 9, EnvelopePictureRow = 19;

// "Trend " and the direction id.
QString WorkbookSheetName(qint32 directionId);
// Plant\Machine\Point\Direction followed by two line ends: the text put at A1.
QString WorkbookPathText(const TrendWorkbookData &trend);
// The table text: tab-separated fields, each line ended by CR LF. With overall records, their
// heading and lines with the bearing-condition values of the same rows, an empty line and the
// envelope heading; then the envelope lines (without a heading when there are no overall
// records). Values with two decimals, as text.
QString WorkbookTableText(const TrendWorkbookData &trend);
// A text split into rows and cells as a paste does it: one row per line, one cell per field
// between tabs; the line end after the last line opens no row.
QList<QStringList> SplitAsPasted(const QString &text);

// Draws measure 1 (overall), 2 (bearing condition) or 3 (envelope) at the window's size.
using WorkbookPictureSource = std::function<QImage(quint8 measure)>;

// The book of a trend: the path and the table split as a paste splits them, from A1 and from
// A10, and the pictures at K1 (overall) and
// K10 (bearing condition) when there are overall records, K20 (envelope) when there are
// envelope records. A picture that comes back empty is left out.
TrendWorkbook BuildTrendWorkbook(const TrendWorkbookData &trend,
                                 const WorkbookPictureSource &picture);

// Writes the book to `path` as .xlsx. The book is written to a temporary file beside `path` and
// renamed into place once complete, so `path` never holds part of a book; on failure nothing
// is left behind and `error` (when given) says why.
[[nodiscard]] bool SaveTrendWorkbook(const TrendWorkbook &book, const QString &path, QString *error = nullptr);

} // namespace Trends
