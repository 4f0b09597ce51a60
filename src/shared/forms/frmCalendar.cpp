/*
 * Shows a month view in a tool dialog and keeps the chosen date as a day number counted from
 * 1899-12-30. setValDate writes the number and selects its day, and a click rewrites it through
 * takeDay.
 */
#include "shared/forms/frmCalendar.h"

#include "platform/windows/forms_registry.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

frmCalendar::frmCalendar(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("calendar"), 483));

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    connect(MonthView1, &QCalendarWidget::clicked, this, [this](QDate day) { takeDay(day); });
    // A double click (or Enter) on a day takes it and closes the dialog.
    connect(MonthView1, &QCalendarWidget::activated, this, [this](QDate day) {
        takeDay(day);
        accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MonthView1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Forms::add(this, QStringLiteral("frmCalendar"));
}

void frmCalendar::setValDate(double dayNumber)
{
    // The number is stored before the conversion, so a value that VB::fromDayNumber cannot turn
    // into a valid date still comes back from ValDate unchanged.
    valDate_ = dayNumber;
    const QDateTime shown = VB::fromDayNumber(dayNumber);
    if (shown.isValid())
        MonthView1->setSelectedDate(shown.date());
}

// Counts whole days from 1899-12-30, so 1900-01-01 gives 2; an invalid date leaves the stored
// number as it was.
void frmCalendar::takeDay(const QDate &day)
{
    // Midnight of the day, counted from day 0 without a time zone in between.
    if (day.isValid())
        valDate_ = double(QDate(1899, 12, 30).daysTo(day));
}
