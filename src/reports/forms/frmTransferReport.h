// The transfer report window: the transfers of the active database, newest first, an alarm
// filter, the report of the selected transfer in the print preview, and the erase of a transfer
// from the list.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

class ListItemsView;
class LockedReads;
class QMenu;
class QPushButton;
class QRadioButton;
namespace modPrint {
class PointTransferReader;
}

class frmTransferReport : public QDialog {
    Q_OBJECT
public:
    // The report reads temperature and speed points through `points`, which outlives the window.
    explicit frmTransferReport(modPrint::PointTransferReader &points, QWidget *owner = nullptr);

    // Prints the report of the selected transfer with the chosen filter.
    void CmdPrint_Click();
    // Erases the selected transfer from the list, after a confirmation.
    void mnuDelete_Click();

    // One row a transfer, newest first, keyed "T" and the transfer date.
    ListItemsView &ListView1() { return *list; }
    QPushButton &cmdPrint() { return *print; }
    QPushButton &cmdCancel() { return *cancel; }
    QRadioButton &optA(int index) { return *options[size_t(index)]; }
    QMenu &mnuD1() { return *popup; }
    // The transfer dates in the list, top to bottom.
    QList<double> listedDates() const;
    // The filter chosen: 0 all, 1 above warning, 2 above danger.
    int chosenFilter() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    // Fills the list and selects the row at `position`, or the first when there is no such row.
    void fillList(int position = 0);
    // The date of the selected transfer; none while no row is selected.
    std::optional<double> selectedDate() const;

    ListItemsView *list = nullptr;
    QPushButton *print = nullptr;
    QPushButton *cancel = nullptr;
    std::array<QRadioButton *, 3> options{};
    QMenu *popup = nullptr;
    LockedReads *lockedReads;
    modPrint::PointTransferReader &points;
};
