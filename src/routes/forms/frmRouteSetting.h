// The route-settings panel: how the instrument collects one direction on a route (highest
// spectrum frequency, bearing condition and its high-pass filter, envelope).
#pragma once

#include "hierarchy/forms/setting_panel.h"
#include "measurements/direction_settings.h"
#include "routes/route_collection.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class MainWindowServices;

// A child window of the main window that its openers place: the database editor and the route
// editor. Openers set DirectionID, call UpdateControls and show it. A pending change is stored
// when the panel moves to another direction, on Save and when it closes.
class frmRouteSetting : public QWidget, public SettingPanel {
    Q_OBJECT
public:
    // `mainWindow` (may be null) shows the alarm status after a save.
    explicit frmRouteSetting(MainWindowServices *mainWindow = nullptr, QWidget *parent = nullptr);
    ~frmRouteSetting() override;

    qint32 DirectionID() const { return directionId; }
    // A new direction first stores the pending change of the one held, for it alone. Loads
    // nothing: the opener calls UpdateControls.
    void setDirectionID(qint32 id);

    // Reads the path and the settings of the held direction and counts the panel as unchanged.
    void UpdateControls() override;
    // Stores the shown settings for the held direction, or every direction of its machine,
    // when something was changed; marks and refreshes the alarm status.
    void SaveControls(bool wholeMachine);
    // Gives the Fmax entries the selected frequency unit and stores the choice of unit.
    void ChangeRPM();

    QWidget *panelWindow() override { return this; }
    void setItemId(std::int32_t id) override { setDirectionID(id); }
    // Makes the database editor open this panel for its route-settings command.
    static void InstallInDatabaseEditor();

    bool isChanged() const { return changed; }
    // The choice the controls hold.
    RouteCollection::Choice shownChoice() const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdPaste_Click();
    void Command3_Click();

    QComboBox *cmbFmax;
    QLabel *lblRPM1;
    QCheckBox *CheckBC;
    QComboBox *Combo1;   // the bearing-condition high-pass filter
    QLabel *Label10;
    QCheckBox *CheckEnv;
    std::array<QRadioButton *, 2> Option1{};   // 0 Hz, 1 RPM
    QPushButton *cmdCopy;
    QPushButton *cmdPaste;
    QPushButton *Command3;   // apply to the whole machine
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QStatusBar *StatusBar1;
    QLabel *StatusPanel1;   // the direction's path

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MainWindowServices *m_mainWindow = nullptr;
    void buildControls();
    void translateTexts();
    void fitLabels();
    void ShowSettings(const DirectionSettings &record);
    void MarkChanged();
    void EnableSave();
    int frequencyFactor() const;

    qint32 directionId = 0;
    DirectionSettings settings;
    bool changed = false;
    bool loading = false;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label9 = nullptr;
};
