// The manual vibration input window: one stored measurement of a direction (date, time,
// vibration and bearing-condition value) to change, add or delete, and the direction's alarm
// limits (overall, bearing condition, envelope) above it.
#pragma once

#include "hierarchy/forms/setting_panel_parts.h"
#include "manualentry/vibration_input.h"
#include "manualentry/vibration_limits.h"
#include "shared/direction_settings_record.h"

#include <QDialog>
#include <QVariant>

class Connection;
class MainWindowServices;
class NextActionWatch;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// No command opens the window: its caller sets DirectionID, calls UpdateControls, shows it and
// calls UpdateData with the row the user is to edit. Pending edits (a typed value or limit, a
// chosen list item, a paste) are stored by Save, before the window moves to another direction
// or row, and when it closes. While a box holds text that cannot be stored the user is told,
// nothing is stored and the window stays open with the box selected.
class frmInputData : public QDialog, public AlarmLimitControls {
    Q_OBJECT
public:
    explicit frmInputData(MainWindowServices &mainWindow, QWidget *parent = nullptr);
    ~frmInputData() override;

    // The direction edited: a whole number of 32 bits, as a number or numeric text (anything
    // else is refused and changes nothing). A new direction first stores the pending edits of
    // the one held; when they cannot be stored the window stays on it (false). Loads nothing:
    // the caller calls UpdateControls.
    qint32 DirectionID() const { return directionId; }
    [[nodiscard]] bool setDirectionID(const QVariant &id);
    // Shows the row `inDataID` of kind `tipVib_BC_Env` (1 overall, 2 bearing condition, 3
    // envelope) after storing the pending edits. False, showing nothing new, for an id that is
    // no 32-bit whole number, a kind other than 1 to 3, edits that could not be stored or a row
    // that is not there (the user is told of the last two). A failed read is false too: the
    // window then shows no row, says why in its status line and reads the row again at the
    // user's next action.
    [[nodiscard]] bool UpdateData(const QVariant &inDataID, int tipVib_BC_Env);
    // Adds a row of the shown kind to the direction with placeholder values; the window keeps
    // showing its row. Nothing before a row is shown.
    void AddData();
    // Deletes the shown row once the user agreed; its values stay in the boxes.
    void DelData();
    // Stores the pending edits: the limits of the direction, or with MustApply2ALL of every
    // direction of its machine, and the changed boxes of the shown row, in one transaction with
    // the mark of the alarm status. False when a box holds text that cannot be stored (nothing
    // is stored). A store the database refuses is told; the edits stay pending.
    [[nodiscard]] bool SaveControls(bool MustApply2ALL);
    // Reads the unit system, the lists, the path and the limits of the direction anew, once the
    // pending edits are stored; edits that cannot be stored stay shown.
    void UpdateControls();

    bool PendingChanges() const { return pending; }
    qint32 CurrentDataID() const { return currentDataId; }
    VibrationInput::Kind CurrentKind() const { return currentKind; }
    const DirectionSettings &DirectionLimits() const { return limits; }
    // Why the limits of the direction could not be read (another program's lock): the status
    // line says it in place of the path, the boxes are empty and take nothing, nothing is
    // stored, and the user's next click or key in the window reads again. Empty once read.
    const QString &unreadReason() const { return unread; }

    // Limit side, besides the alarm-limit controls: their frames and the apply button.
    QGroupBox *Frame1 = nullptr;   // overall
    QGroupBox *Frame4 = nullptr;   // bearing condition
    QGroupBox *Frame2 = nullptr;   // envelope
    QPushButton *Command3 = nullptr;    // apply to the whole machine
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdPaste = nullptr;

    // Value side.
    QLineEdit *Text1 = nullptr;   // date
    QPushButton *cmdCalendar1 = nullptr;
    QLineEdit *Text5 = nullptr;   // time
    QLineEdit *Text2 = nullptr;   // vibration or envelope value
    QLineEdit *Text3 = nullptr;   // bearing-condition value
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    QLabel *Label14 = nullptr;    // unit of Text2
    QLabel *Label15 = nullptr;    // "g"
    QPushButton *Command4 = nullptr;   // Add new
    QPushButton *Command5 = nullptr;   // Del sel

    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window the way its close box does.
    void reject() override;

private:
    void buildLimitSide();
    void buildValueSide();
    void buildButtons();
    void translateTexts();
    QLineEdit *valueBox(double left, double top, double width);

    // Stores the pending edits; false when some are still pending (a box that cannot be stored,
    // a store the database refused).
    [[nodiscard]] bool storePending();
    void markPending();
    void UpdateSaveButton();
    void unitOrDetectorChosen();
    void showLimits(const DirectionSettings &record);
    // False, after telling the user and selecting the box, when a limit box cannot be stored.
    bool limitsReadable(AlarmLimitFields::Refused refused);
    VibrationInput::ValueUnit valueUnit() const;
    // The unit of the value box: the unit and detector the shown row is in, or "gE".
    QString relabelValueUnit() const;
    void showRow();
    // The edit of the shown row; nullopt (after telling the user) when a changed box cannot be
    // read.
    std::optional<VibrationInput::RowEdit> rowEdit();
    void refuseValueBox(QLineEdit *box, const QString &message);
    // The path of the direction in the status line; false when it could not be read.
    [[nodiscard]] bool showPath();
    // Shows the limits as not read (a non-empty reason) or read, and enables the window's
    // editing accordingly.
    void showUnread(const QString &reason, bool pathShown);
    // At the user's next action after a refused read: the limits, then the row asked for.
    void readAgain();
    // Forgets the shown row and empties its boxes.
    void clearShownRow();
    // After a store: the alarm band, the database editor's list and the windows that show the
    // direction learn of it.
    void announceStored(Connection *connection);

    void cmdCopy_Click();
    void cmdPaste_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdCalendar1_Click();

    MainWindowServices &services;
    qint32 directionId = 0;
    qint32 currentDataId = 0;
    VibrationInput::Kind currentKind = VibrationInput::Kind::None;
    bool pending = false;
    bool imperial = false;
    float directionSpeed = 0;
    DirectionSettings limits;
    // The limits as the database holds them, as last read or stored: a save writes the limits
    // only when they differ (a paste changes `limits` alone).
    DirectionSettings storedLimits;
    // What the limit boxes showed for `limits`, to know which boxes were edited.
    VibrationLimits::Boxes shownLimits;
    // The row shown, the unit it is shown in and the texts of its boxes as filled.
    std::optional<VibrationInput::StoredRow> shownRow;
    VibrationInput::ValueUnit shownUnit;
    QString shownDate, shownTime, shownValue, shownBC;
    // Set while the window fills its own boxes and lists.
    bool filling = false;
    QString unread;
    // The row the caller asked for whose read was refused: read again with the limits.
    std::optional<std::pair<qint32, VibrationInput::Kind>> unreadRow;
    NextActionWatch *readAgainWatch = nullptr;
    int lastUnitIndex = -1;
};
