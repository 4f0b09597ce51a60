/*
 * Builds the unmeasured machines window: it finds machines with no measurement since a chosen date
 * and prints them as a report. The date is typed in the box or picked in a calendar.
 * txtDate_Change turns it into the whole-day member date, and Search is enabled only while the
 * date is valid. Search runs SearchUnmeasured through LockedReads and fills a four-column grid,
 * merging neighbouring cells with the same department. Print reads the grid back through gridRows,
 * and it is enabled only after a search that found rows.
 */
#include "reports/forms/frmReportUnmeasured.h"

#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "reports/forms/report_output.h"
#include "reports/report_header.h"
#include "reports/unmeasured_machines.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/locked_reads.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/typed_date.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

using ModShare::TranslateMessage;

namespace {

QPushButton *button(QWidget *parent, const char *name, const char *icon, const QString &text)
{
    auto *b = new QPushButton(IconTheme::icon(QString::fromLatin1(icon)), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, focusing one of these buttons does not make it the button that Enter
    // presses; Cancel is made the default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmReportUnmeasured::frmReportUnmeasured(QWidget *owner)
    : QDialog(owner), lockedReads(new LockedReads(*this))
{
    setObjectName(QStringLiteral("frmReportUnmeasured"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Unmeasured machines report"), 62));

    auto *title = new QLabel(TranslateMessage(QStringLiteral("Search from"), 308), this);
    startLabel = new QLabel(this);
    startLabel->setTextFormat(Qt::PlainText);
    dateBox = new QLineEdit(this);
    dateBox->setAlignment(Qt::AlignRight);
    auto *calendar = button(this, "cmdCalendar1", "view-calendar", QStringLiteral("..."));
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid->setHorizontalHeaderLabels({TranslateMessage(QStringLiteral("Nos"), 164),
                                     TranslateMessage(QStringLiteral("Departments"), 309),
                                     TranslateMessage(QStringLiteral("Machines"), 310),
                                     TranslateMessage(QStringLiteral("Latest measurement"), 311)});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The designed widths, or the headers' where wider; the grid shows every column whole.
    const int widths[] = {500, 2500, 2500, 1700};
    // The starting width counts both frame sides and one scroll bar, so the columns still show
    // whole when the vertical scroll bar appears.
    int gridWidth = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < 4; ++c) {
        // When a translated header needs more pixels than its converted design width, the header's
        // width is used, and the grid's minimum width grows by the same amount.
        const int width = std::max(Twips::pixelsX(widths[c]), grid->horizontalHeader()->sectionSizeHint(c));
        grid->setColumnWidth(c, width);
        gridWidth += width;
    }
    grid->setMinimumWidth(gridWidth);
    search = button(this, "cmdSearch", "edit-find", TranslateMessage(QStringLiteral("Search"), 71));
    resultLabel = new QLabel(this);
    resultLabel->setTextFormat(Qt::PlainText);
    QFont resultFont(QStringLiteral("Tahoma"));
    resultFont.setPointSize(12);
    resultLabel->setFont(resultFont);
    print = button(this, "cmdPrint", "document-print", TranslateMessage(QStringLiteral("Print"), 189));
    cancel = button(this, "cmdCancel", "dialog-cancel", TranslateMessage(QStringLiteral("Cancel"), 92));
    cancel->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0);
    layout->addWidget(dateBox, 0, 2);
    layout->addWidget(calendar, 0, 3);
    layout->addWidget(startLabel, 1, 0, 1, 4);
    layout->addWidget(grid, 2, 0, 1, 4);
    layout->addWidget(search, 3, 0);
    layout->addWidget(resultLabel, 3, 1);
    layout->addWidget(print, 3, 2);
    layout->addWidget(cancel, 3, 3);
    layout->setColumnStretch(1, 1);
    // A fixed dialog border: the window keeps the size its controls need, the grid at least as
    // high as designed, and the desktop draws no resize handle under it.
    grid->setMinimumHeight(Twips::pixelsY(3555));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(dateBox, &QLineEdit::textChanged, this, &frmReportUnmeasured::txtDate_Change);
    connect(calendar, &QPushButton::clicked, this, &frmReportUnmeasured::cmdCalendar1_Click);
    connect(search, &QPushButton::clicked, this, &frmReportUnmeasured::cmdSearch_Click);
    connect(print, &QPushButton::clicked, this, &frmReportUnmeasured::CmdPrint_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving reads nothing, and Search searches itself.
    lockedReads->passOver(cancel);
    lockedReads->passOver(search);

    // The default start is 30 days before today; floor drops any time of day, so the date is a
    // whole day.
    date = std::floor(VB::today()) - 30;
    dateBox->setText(VB::formatDate(date, QStringLiteral("Short Date")));
    txtDate_Change();
    // Print waits for a search that finds rows.
    print->setEnabled(false);
}

void frmReportUnmeasured::txtDate_Change()
{
    const std::optional<double> read = TypedDate::DateFromText(dateBox->text());
    // Text that does not parse shows "Invalid date" and disables Search; date keeps its last valid
    // value.
    if (!read) {
        startLabel->setText(TranslateMessage(QStringLiteral("Invalid date"), 298));
        search->setEnabled(false);
        return;
    }
    // Whole days only, so a time typed with the date is dropped.
    date = std::floor(*read);
    startLabel->setText(VB::formatDate(date, QStringLiteral("Long Date")));
    search->setEnabled(true);
}

void frmReportUnmeasured::cmdCalendar1_Click()
{
    frmCalendar calendar(this);
    calendar.setValDate(date);
    // The calendar opens at the dialog's top-right corner, in screen coordinates.
    calendar.move(mapToGlobal(QPoint(width(), 0)));
    calendar.exec();
    // Writing the picked date into the box lets txtDate_Change parse it like typed text.
    dateBox->setText(VB::formatDate(calendar.ValDate(), QStringLiteral("Short Date")));
}

void frmReportUnmeasured::cmdSearch_Click()
{
    // A search the lock refused says so over the grid, where an empty grid would read as "no
    // unmeasured machine", and searches again at the user's next click or key in the window.
    const double from = date;
    lockedReads->run(QStringLiteral("machines"), [this, from] { return SearchUnmeasured(from); }, grid);
}

QString frmReportUnmeasured::SearchUnmeasured(double from)
{
    // The old result, rows and spans are cleared first, so a refused or failed search leaves
    // nothing stale in the grid; Search stays disabled during the read.
    resultLabel->clear();
    search->setEnabled(false);
    grid->clearSpans();
    grid->setRowCount(0);
    Connection *connection = globals().MainConnection.get();
    // Without a connection no query is made, and the result is empty.
    const auto machines = connection
                              ? Reports::SearchUnmeasured(*connection, from, globals().ActiveFilterID)
                              : std::nullopt;
    // A non-empty refusal is returned to the caller with Print disabled and Search enabled again;
    // an empty one lets the grid be filled.
    if (const QString refusal = LockedReads::Refusal(connection, machines.has_value()); !refusal.isEmpty()) {
        print->setEnabled(false);
        search->setEnabled(true);
        return refusal;
    }
    // An absent result is treated as no machines.
    const QList<QStringList> rows = Reports::UnmeasuredGridRows(machines.value_or(QList<Reports::UnmeasuredMachine>()));
    grid->setRowCount(int(rows.size()));
    int spanStart = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(rows[r].value(c));
            // The department column is top-aligned, so a merged cell shows its name at the top of
            // its span.
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignTop
                                          : Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
        // Equal neighbouring plant names show once.
        if (r > 0 && rows[r][1] != rows[r - 1][1]) {
            if (r - spanStart > 1)
                grid->setSpan(spanStart, 1, r - spanStart, 1);
            spanStart = r;
        }
    }
    if (rows.size() - spanStart > 1)
        grid->setSpan(spanStart, 1, int(rows.size()) - spanStart, 1);
    print->setEnabled(!rows.isEmpty());
    search->setEnabled(true);
    // A connection that returned no result means the database read failed; the error is shown, and
    // the count label stays empty.
    if (connection && !machines) {
        // A search that could not read the database found nothing to count: the user learns
        // why instead of reading "0 machine(s) found".
        prompter().message(connection->lastError(), MsgButtons::OK, MsgIcon::Exclamation, 1,
                           windowTitle());
        return {};
    }
    // For example, three rows give "3 machine(s) found".
    resultLabel->setText(QString::number(rows.size()) + ' '
                         + TranslateMessage(QStringLiteral("machine(s) found"), 306));
    return {};
}

QList<QStringList> frmReportUnmeasured::gridRows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows.append(row);
    }
    return rows;
}

void frmReportUnmeasured::PrintRaport(ReportDocument &report) const
{
    // A design the registry could not give makes no report (this throws).
    const QString header = Reports::MachineHeader(Reports::UnmeasuredDesign, 0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The rows come from the grid as shown, not from a new query, and the wait cursor covers the
    // build.
    Reports::BuildUnmeasuredReport(report, header, date, gridRows());
    QGuiApplication::restoreOverrideCursor();
}

void frmReportUnmeasured::CmdPrint_Click()
{
    // The preview is given the dialog's parent as its owner, and the builder calls back into this
    // dialog for the report.
    Reports::ShowInPreview(parentWidget(),
                           [this](ReportDocument &report) { PrintRaport(report); });
}
