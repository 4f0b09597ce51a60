// The route-settings panel: how the instrument collects one direction on a route (highest
// spectrum frequency, bearing condition and its high-pass filter, envelope).
#pragma once

#include "hierarchy/forms/direction_setting_panel.h"
#include "measurements/direction_settings.h"
#include "routes/route_collection.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class DatabaseEditContributions;
class MainWindowServices;

// A child window of the main window that its openers place: the database editor and the route
// editor. Openers set DirectionID, call UpdateControls and show it. A pending change is stored
// when the panel moves to another direction, on Save and when it closes; one the database
// refuses then stays, with the panel on its direction, unless the user drops it.
class frmRouteSetting : public DirectionSettingPanel {
    Q_OBJECT
public:
    // `mainWindow` shows the alarm status after a save.
    explicit frmRouteSetting(MainWindowServices &mainWindow, QWidget *parent = nullptr);
    ~frmRouteSetting() override;

    // Reads the path and the settings of the held direction and counts the panel as unchanged.
    // Settings that could not be read are none: the panel says why, shows no choice and takes no
    // change or save until the user's next action in it reads them.
    void UpdateControls() override;
    // Stores the shown settings for the held direction, or every direction of its machine,
    // when something was changed; marks and refreshes the alarm status. A store the database
    // refuses (the settings or the mark) is told with the engine's reason; nothing is stored
    // and the panel stays changed. Closing or moving on after such a refusal asks whether to go
    // without the change; No, the default, keeps the panel with it.
    void SaveControls(bool wholeMachine);
    // Gives the Fmax entries the selected frequency unit and stores the choice of unit.
    void ChangeRPM();

    // Registers this panel as the database editor's route-settings panel of a direction.
    static void AddToDatabaseEditor(DatabaseEditContributions &contributions);

    // The choice the controls hold.
    RouteCollection::Choice shownChoice() const;

    void cmdCopy_Click() override;
    void cmdPaste_Click() override;
    void Command3_Click() override;

    QComboBox *cmbFmax;
    QLabel *lblRPM1;
    QCheckBox *CheckBC;
    QComboBox *Combo1;   // the bearing-condition high-pass filter
    QLabel *Label10;
    QCheckBox *CheckEnv;
    std::array<QRadioButton *, 2> Option1{};   // 0 Hz, 1 RPM

protected:
    void closeEvent(QCloseEvent *event) override;
    PendingStore storePending(QString &refusal) override { return save(false, refusal); }

private:
    MainWindowServices &m_mainWindow;
    void buildControls();
    void translateTexts();
    // SaveControls without telling a refusal: the caller tells it.
    PendingStore save(bool wholeMachine, QString &refusal);
    void fitLabels();
    void ShowSettings(const DirectionSettings &record);
    void enableUnitChoice(bool enabled);
    int frequencyFactor() const;

    DirectionSettings settings;
    bool loading = false;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label9 = nullptr;
};
