// The unmeasured-machines report window: a day to search from, the machines of the database (or
// of the active route filter) not measured since, and their list printed in the print preview.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class LockedReads;
class ReportDocument;

class frmReportUnmeasured : public QDialog {
    Q_OBJECT
public:
    explicit frmReportUnmeasured(QWidget *owner = nullptr);

    // The day searched from (00:00 once the box has been read).
    double chosenDate() const { return date; }

    void cmdCalendar1_Click();
    void cmdSearch_Click();
    void CmdPrint_Click();
    // Builds the report of the grid into the document.
    void PrintRaport(ReportDocument &report) const;

    QLineEdit &txtDate() { return *dateBox; }
    QLabel &lblStart() { return *startLabel; }
    QLabel &lblResult() { return *resultLabel; }
    QTableWidget &MSFlexGrid1() { return *grid; }
    QPushButton &cmdSearch() { return *search; }
    QPushButton &cmdPrint() { return *print; }
    QPushButton &cmdCancel() { return *cancel; }
    // The body rows of the grid, as texts.
    QList<QStringList> gridRows() const;

private:
    void txtDate_Change();
    // Fills the grid with the machines not measured since `from`; the lock's sentence when
    // another program's lock refused the search, otherwise empty.
    QString SearchUnmeasured(double from);

    LockedReads *lockedReads;
    double date = 0;
    QLabel *startLabel = nullptr;
    QLabel *resultLabel = nullptr;
    QLineEdit *dateBox = nullptr;
    QTableWidget *grid = nullptr;
    QPushButton *search = nullptr;
    QPushButton *print = nullptr;
    QPushButton *cancel = nullptr;
};
