// The alarm-limit panel: the overall, bearing-condition and envelope limits of one direction.
#pragma once

#include "hierarchy/forms/setting_panel_parts.h"
#include "hierarchy/forms/direction_setting_panel.h"
#include "measurements/direction_settings.h"

#include <QWidget>

class DatabaseEditContributions;
class MainWindowServices;

// One panel for the whole program, an MDI child that its openers place. Openers set
// DirectionID, call UpdateControls and show it. Pending edits are stored when the panel moves
// to another direction, on Save and when it closes; selecting the direction shown again keeps
// them. While a box holds text that is not a number nothing is stored: the user is told and
// taken to the box, and the panel does not close. Edits the database refuses as the panel
// closes or moves on stay, with the panel on its direction, unless the user drops them.
class frmAlarmSetting : public DirectionSettingPanel, public AlarmLimitControls {
    Q_OBJECT
public:
    // A save refreshes the alarm band of `mainWindow`.
    explicit frmAlarmSetting(MainWindowServices &mainWindow, QWidget *parent = nullptr);
    ~frmAlarmSetting() override;

    // Reads the unit system, the lists, the path and the limits of the held direction anew and
    // counts the panel as unchanged. When the panel holds unsaved edits of that same direction
    // (its opener selected it again) only the path is read again and the edits stay. Limits that
    // could not be read are none: the panel says why, holds no limits and takes no edit or save
    // until the user's next action in it reads them.
    void UpdateControls() override;
    // Stores the shown limits for the held direction, or every direction of its machine, when
    // something was changed; marks and refreshes the alarm status. True when they are stored (or
    // nothing was changed). False when a box holds text that is not a number, or the database
    // refused the store (the limits or the mark): the user is told why (a refusal with the
    // engine's reason), nothing is stored and the panel stays changed. Closing or moving on
    // after such a refusal asks whether to go without the edits; No, the default, keeps the
    // panel with them.
    [[nodiscard]] bool SaveControls(bool wholeMachine);

    // Registers this panel as the database editor's alarm-limit panel of a direction.
    static void AddToDatabaseEditor(DatabaseEditContributions &contributions);

    bool isImperial() const { return imperial; }

    void cmdCopy_Click() override;
    void cmdPaste_Click() override;
    void Command3_Click() override;
    // Shows the severity reference window beside the panel; nothing comes back.
    void Command1_Click();
    // Lets the user place the bearing-condition limits on their chart; OK takes the limits that
    // were given to it back into their boxes, shown with two decimals.
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    PendingStore storePending(QString &refusal) override { return save(false, refusal); }

private:
    void buildControls();
    void translateTexts();
    // SaveControls without telling a refusal: the caller tells it.
    PendingStore save(bool wholeMachine, QString &refusal);
    void showValues(const DirectionSettings &values);
    // The direction could not be read for `reason`: the panel holds no limits until it is.
    void showNothingRead(const QString &reason);
    // False, after telling the user and selecting the box, when a box holds no number.
    bool boxesReadable(AlarmLimitFields::Refused refused);
    void showPath();
    void readUnitSystem();

    MainWindowServices &services;
    DirectionSettings settings;
    bool imperial = false;
};
