// The calendar dialog with which windows let the user pick a date.
#pragma once

#include <QDialog>

class QCalendarWidget;

// The callers write ValDate, move the dialog beside their button, show it modally and read
// ValDate after it has closed. A single click on a day takes that day; a double click takes it
// and closes the dialog; the close box keeps the date as it stands.
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget *parent = nullptr);

    QCalendarWidget *MonthView1;

    // The dialog's date as a day number. Writing it shows its day in the month view; a date
    // the month view cannot show is still kept and given back unchanged.
    double ValDate() const { return valDate_; }
    void setValDate(double dayNumber);

private:
    void takeDay(const QDate &day);

    double valDate_ = 0;
};
