// The settings window of a manual-entry, temperature or speed point: its unit, four alarm
// limits, the range of its value axis and (temperature points) the emissivity factor.
#pragma once

#include "hierarchy/forms/setting_panel.h"
#include "manualentry/me_setting_fields.h"
#include "manualentry/me_settings.h"

#include <QWidget>
#include <array>
#include <tuple>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class Connection;
class DatabaseEditContributions;
class MainWindowServices;
class UnreadPanel;

// One window for the whole program, an MDI child that the database editor places beside
// itself. Callers set PointID, may call UpDateStatusBar, call UpdateControls and show it. Edits
// are stored by OK and when the window moves to another point; Cancel, the close box and the
// editor's close (and with it the program's end) drop them without a question and touch no
// database. A store that fails is reported and the edits stay pending; one that fails as the window
// moves to another point asks whether to go without them, and No (the default) keeps the window
// on its point with them. Its caption, size and infra-red frame are those of the kind of point
// read, or say that the point was not read.
class frmMESetting : public QWidget, public SettingPanel {
    Q_OBJECT
public:
    // `mainWindow` shows the alarm status after a store.
    explicit frmMESetting(MainWindowServices &mainWindow, QWidget *parent = nullptr);

    qint32 PointID() const { return pointId; }
    // Another point first stores the pending edits of the one held. When the store fails, the
    // user is told why and asked whether to go on without them; No, the default, keeps the
    // window on its point with the edits: false, and nothing else changes. Loads nothing.
    [[nodiscard]] bool setPointID(qint32 id);
    void UpDateStatusBar(const QString &text) override;
    // Loads and shows the held point's settings and counts the window as unchanged. Settings
    // that could not be read are none: the window says why, holds no values and takes no edit or
    // save until the user's next action in it reads them.
    void UpdateControls() override;
    // Shows the loaded settings by the point's kind.
    void FillControls();
    // Stores what was changed; false (edits kept pending) when the store failed.
    [[nodiscard]] bool SaveControls();

    QWidget *panelWindow() override { return this; }
    bool setItemId(std::int32_t id) override { return setPointID(id); }
    std::int32_t itemId() const override { return pointId; }
    // Registers this panel as the database editor's settings panel of a manual-entry point.
    static void AddToDatabaseEditor(DatabaseEditContributions &contributions);

    bool isChanged() const { return changed; }
    // The held point could not be read: the window says why in place of its values.
    bool isUnread() const;
    // What it says then (the reason and the point's path); empty while the point is read.
    QString unreadText() const;
    // The emissivity stepper's position, 80 to 100.
    int emissivityPosition() const { return upDownPosition; }
    void setEmissivityPosition(int position);

    // A store that failed was told, and the edits stay pending for the next try.
    void cmdOK_Click() { std::ignore = SaveControls(); }
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    // An item picked in the temperature or speed unit box.
    void unitChosen(QComboBox *box);

    QLineEdit *txtAHiD, *txtAHiW, *txtALoW, *txtALoD, *txtRangeHI, *txtRangeLO;
    QComboBox *Combo1, *Combo2, *Combo3;
    std::array<QLabel *, 6> lblUnit{};
    QGroupBox *Frame1, *Frame2, *Frame4;
    QLineEdit *Text1;
    QToolButton *upButton, *downButton;
    QLabel *Image1, *lbl_Emys_Info;
    QPushButton *cmdCopy, *cmdPaste, *cmdOK, *cmdCancel;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MainWindowServices &m_mainWindow;

    void buildControls();
    void translateTexts();
    QLineEdit *valueBox(QWidget *frame, double top);
    void markChanged();
    // Stores what was changed; false, with what went wrong in `refusal`, when the store failed.
    [[nodiscard]] bool store(QString &refusal);
    // The point could not be read on `connection` (null: no database is open).
    void showNothingRead(const Connection *connection);
    // The window's caption, its size and whether the infra-red frame shows: those of the kind of
    // point read (a temperature point's with the frame), or the plain ones of a window whose
    // point gives no kind.
    void showLook(const QString &title, bool temperature);
    void showUnit(const QString &unit);
    void showBoxes(const MESettingFields::BoxTexts &texts);
    QLineEdit *box(MESettingFields::Box which) const;
    QComboBox *visibleUnitBox() const;
    QString chosenUnit() const;
    void placeButtons();
    void refreshEditorList();
    void openHelp();

    qint32 pointId = 0;
    bool changed = false;
    bool filling = false;
    // As read at the last load; the unit shown may differ after a unit change.
    modManualEntry::ManualEntryPointSettings loaded;
    bool loadedFound = false;
    UnreadPanel *unread = nullptr;
    int upDownPosition = 98;
    int helpContext = 129;
    QLabel *lblAHiD = nullptr, *lblAHiW = nullptr, *lblALoW = nullptr, *lblALoD = nullptr;
    QLabel *lblRangeHI = nullptr, *lblRangeLO = nullptr, *Label11 = nullptr, *Label1 = nullptr;
};
