/*
 * Builds the one-sheet spreadsheet of a trend window and saves it as an .xlsx file.
 * BuildTrendWorkbook turns the trend's path and its tab-separated table text into rows of cells,
 * split the way a paste would split them, and adds PNG pictures from the caller's drawing
 * function. SaveTrendWorkbook hands the book to writeXlsx, which uses libxlsxwriter: fillWorksheet
 * writes the cells, sets column widths and inserts the pictures. The output goes to a temporary
 * file first and is renamed onto the target only after the library has closed it without error.
 */
#include "trends/trend_workbook.h"

#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Trends {

using ModShare::TranslateMessage;

namespace {

const TrendRecord *workbookRecord(const QVector<TrendRecord> *records, qint32 count,
                                  qint32 position)
{
    // Positions count from 1, so index 0 of the vector is never read. The position must lie within
    // both the stated count and the vector's real size, which guards against a count larger than
    // the vector.
    if (!records || position < 1 || position > count || position >= records->size())
        return nullptr;
    return &(*records)[position];
}

QString workbookDate(double measDate)
{
    // The date and time parts are formatted separately and joined with one space.
    return VB::formatDate(measDate, QStringLiteral("Medium Date")) + ' '
           + VB::formatDate(measDate, QStringLiteral("Medium Time"));
}

QString workbookValue(float value) { return VB::format(value, QStringLiteral("0.00")); }

// Tabs separate cells and CR LF ends the line, which is the form SplitAsPasted expects.
QString tableLine(const QStringList &fields) { return fields.join('\t') + QStringLiteral("\r\n"); }

// PNG bytes of a picture, marked as 96 dots per inch so that the book shows it at its pixel
// size.
QByteArray workbookPng(QImage image)
{
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // On failure an empty array is returned, and BuildTrendWorkbook drops a picture with no bytes.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// Turns the library's error code into its own message text.
QString xlsxError(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// Fills the worksheet; the first failure's reason in `error`.
bool fillWorksheet(lxw_worksheet *sheet, const TrendWorkbook &book, QString *error)
{
    for (int row = 0; row < book.rows.size(); ++row) {
        const QStringList &cells = book.rows[row];
        for (int column = 0; column < cells.size(); ++column) {
            // Empty texts are skipped so that those cells stay blank rather than holding empty
            // strings.
            if (cells[column].isEmpty())
                continue;
            const lxw_error result = worksheet_write_string(
                sheet, lxw_row_t(row), lxw_col_t(column), cells[column].toUtf8().constData(),
                nullptr);
            if (result != LXW_NO_ERROR) {
                *error = xlsxError(result);
                return false;
            }
        }
    }
    // The columns of the tables are as wide as their longest text, so that dates and headings
    // read whole when the book opens; the path in the first row may run on over its neighbours.
    QList<int> widths;
    // Starting at row 1 leaves the path row out of the width calculation. Lengths are counted in
    // QString units, so "Measuring date" (14) gives a column width of 16 once the margin of 2 is
    // added.
    for (int row = 1; row < book.rows.size(); ++row) {
        const QStringList &cells = book.rows[row];
        for (int column = 0; column < cells.size(); ++column) {
            if (widths.size() <= column)
                widths.resize(column + 1);
            widths[column] = std::max(widths[column], int(cells[column].size()));
        }
    }
    for (int column = 0; column < widths.size(); ++column) {
        // A column with no text in any row keeps the sheet's default width.
        if (widths[column] == 0)
            continue;
        const lxw_error result = worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                                      widths[column] + 2, nullptr);
        if (result != LXW_NO_ERROR) {
            *error = xlsxError(result);
            return false;
        }
    }
    // Each picture is anchored by its top-left corner at the 0-based row and column stored with
    // it.
    for (const WorkbookPicture &picture : book.pictures) {
        const lxw_error result = worksheet_insert_image_buffer(
            sheet, lxw_row_t(picture.row), lxw_col_t(picture.column),
            reinterpret_cast<const unsigned char *>(picture.png.constData()),
            size_t(picture.png.size()));
        if (result != LXW_NO_ERROR) {
            *error = xlsxError(result);
            return false;
        }
    }
    return true;
}

// Writes the book to `file` (which the library creates or truncates).
[[nodiscard]] bool writeXlsx(const TrendWorkbook &book, const QString &file, QString *error)
{
    // The file name is encoded for the local file system because the library opens the file
    // itself.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(file).constData());
    if (!workbook) {
        *error = QStringLiteral("The book could not be started");
        return false;
    }
    bool filled = false;
    // The library can refuse the sheet name. In that case nothing is filled, but the workbook is
    // still closed below so that it is freed.
    if (lxw_worksheet *sheet = workbook_add_worksheet(workbook, book.sheetName.toUtf8().constData()))
        filled = fillWorksheet(sheet, book, error);
    else
        *error = QStringLiteral("The sheet name \"%1\" is not allowed").arg(book.sheetName);
    // Closing writes the file and frees the book, whether or not it was filled.
    const lxw_error closed = workbook_close(workbook);
    // Only a close error that follows a successful fill is reported, so the first failure's
    // message is kept. errno is cleared by the caller beforehand, so any value found here comes
    // from this write.
    if (filled && closed != LXW_NO_ERROR) {
        *error = xlsxError(closed);
        if (errno != 0)
            *error += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    return filled && closed == LXW_NO_ERROR;
}

} // namespace

QString WorkbookSheetName(qint32 directionId)
{
    return QStringLiteral("Trend ") + QString::number(directionId);
}

QString WorkbookPathText(const TrendWorkbookData &trend)
{
    // Backslashes separate the four levels. The two trailing line ends make SplitAsPasted produce
    // the path row plus one empty row.
    return trend.plant + '\\' + trend.machine + '\\' + trend.point + '\\' + trend.direction
           + QStringLiteral("\r\n\r\n");
}

QString WorkbookTableText(const TrendWorkbookData &trend)
{
    const QString nos = TranslateMessage(QStringLiteral("Nos"), 164);
    const QString date = TranslateMessage(QStringLiteral("Measuring date"), 165);
    const QString status = TranslateMessage(QStringLiteral("Alarm status"), 166);
    QString text;
    // The overall table and the envelope heading appear only when there are overall records.
    if (trend.overallCount > 0) {
        text += tableLine({nos, date, trend.unitText + ' ' + trend.detectorText, status,
                      TranslateMessage(QStringLiteral("BC"), 167), status});
        for (qint32 i = 1; i <= trend.overallCount; ++i) {
            QStringList fields{QString::number(i)};
            // When either side has no record for a number, blank fields keep the later columns in
            // line. This way the bearing value always sits in the fifth column.
            if (const TrendRecord *overall = workbookRecord(trend.overall, trend.overallCount, i))
                fields << workbookDate(overall->MeasDate) << workbookValue(overall->Value)
                       << overall->AlarmText;
            else
                fields << QString() << QString() << QString();
            if (const TrendRecord *bearing = workbookRecord(trend.bearing, trend.bearingCount, i))
                fields << workbookValue(bearing->Value) << bearing->AlarmText;
            else
                fields << QString() << QString();
            text += tableLine(fields);
        }
        text += QStringLiteral("\r\n");
        text += tableLine({nos, date,
                      TranslateMessage(QStringLiteral("Envelope"), 160) + QStringLiteral(" (")
                          + trend.envelopeUnit + ')',
                      status});
    }
    for (qint32 i = 1; i <= trend.envelopeCount; ++i) {
        const TrendRecord *envelope = workbookRecord(trend.envelope, trend.envelopeCount, i);
        // An envelope position with no record produces no line, so numbers can skip. Overall rows
        // behave differently and are padded with blanks.
        if (!envelope)
            continue;
        text += tableLine({QString::number(i), workbookDate(envelope->MeasDate),
                      workbookValue(envelope->Value), envelope->AlarmText});
    }
    return text;
}

QList<QStringList> SplitAsPasted(const QString &text)
{
    // Handles CR LF, lone CR and lone LF. CR LF is listed first so that it is not counted as two
    // line ends.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // Only the one trailing empty line is dropped. For example "a\tb\r\n" gives [["a","b"]], while
    // an empty text gives no rows at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> rows;
    for (const QString &each : lines)
        rows.append(each.split('\t'));
    return rows;
}

TrendWorkbook BuildTrendWorkbook(const TrendWorkbookData &trend,
                                 const WorkbookPictureSource &picture)
{
    TrendWorkbook book;
    book.sheetName = WorkbookSheetName(trend.directionId);
    // A1 and A10 receive their texts as a paste would put them: the path's line ends only
    // close its row, and the table's lines and tabs open rows and cells.
    book.rows.append(SplitAsPasted(WorkbookPathText(trend)));
    // The path gives 2 rows, and this loop pads with blank rows up to 9. The first table line
    // therefore lands at row index 9, which is A10.
    while (book.rows.size() < TableRow)
        book.rows.append(QStringList{});
    book.rows.append(SplitAsPasted(WorkbookTableText(trend)));

    const auto add = [&](quint8 measure, int row) {
        // Without a drawing function the book has no pictures.
        if (!picture)
            return;
        const QByteArray png = workbookPng(picture(measure));
        if (!png.isEmpty())
            book.pictures.append(WorkbookPicture{row, PictureColumn, png});
    };
    // The bearing-condition values come from the overall rows, so its picture goes with them.
    if (trend.overallCount > 0) {
        // Measures 1 and 2 are drawn only when there are overall records, because the bearing
        // values come from those rows.
        add(1, OverallPictureRow);
        add(2, BearingPictureRow);
    }
    if (trend.envelopeCount > 0)
        add(3, EnvelopePictureRow);
    return book;
}

bool SaveTrendWorkbook(const TrendWorkbook &book, const QString &path, QString *error)
{
    QString reason;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A unique name beside the target: the rename into place stays within one file system.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    // The file must survive close() below, because the library reopens it by name.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(QStringLiteral("%1: %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                             temporary.errorString()));
    const QString written = temporary.fileName();
    // Closed before writing so that the library is the only writer of the file.
    temporary.close();

    // Cleared so that a non-zero errno after workbook_close belongs to this save.
    errno = 0;
    if (!writeXlsx(book, written, &reason)) {
        // Removing the partial file on failure ensures nothing is left behind.
        QFile::remove(written);
        return fail(reason);
    }
    // Runs only after the write is complete and closed, so the target either keeps its old content
    // or receives a whole book.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData())
        != 0) {
        // strerror is read here, before QFile::remove can change errno.
        reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(written);
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    return true;
}

} // namespace Trends
