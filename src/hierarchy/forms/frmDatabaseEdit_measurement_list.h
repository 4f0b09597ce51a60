// The database editor's measurement list: its fill for a direction, the buttons after a click or
// key, sorting, the baseline toggle, the delete of selected measurements and its popup.
#pragma once

#include <QObject>
#include <cstdint>

class DatabaseEditContributions;
class ListRow;
class frmDatabaseEdit;

class DatabaseEditMeasurementList : public QObject {
    Q_OBJECT
public:
    // The handlers of an editor's list, made with their event hooks on first use; they live as
    // long as the editor.
    static DatabaseEditMeasurementList &of(frmDatabaseEdit &editor);

    // Fills the list with the direction's measurements, newest first. False when they could not
    // be read (the main connection's lastError() says why, when a database is open): the list
    // then holds no row. The editor's fill of the list says so in its place.
    [[nodiscard]] bool fill(std::int32_t directionId);

    // The list's events. Button and key codes are those of the list control: the right
    // button is 2, the Delete key 46.
    void lvListView_Click();
    void lvListView_ColumnClick(int column);
    void lvListView_DblClick();
    void lvListView_KeyUp(int KeyCode, int Shift);
    void lvListView_MouseDown(int Button, int Shift);

    // The Delete command on the list pane: asks once, then deletes every selected measurement
    // that is not a baseline, from the last to the first.
    void deleteSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DatabaseEditMeasurementList(frmDatabaseEdit &editor);
    // The row the handlers read: the current row when it is selected, else the first
    // selected one; invalid when none is.
    ListRow selectedRow() const;
    bool listEmpty() const;

    frmDatabaseEdit &editor;
    std::int32_t shownDirection = 0;   // the direction of the last fill
    bool refillPending = false;
};

// Registers the list of a direction's measurements, with its delete, for the database editor.
void AddDatabaseEditMeasurementList(DatabaseEditContributions &contributions);
