#include "hierarchy/forms/frmAlarmSetting.h"

#include "shared/busy_pointer.h"
#include "hierarchy/alarm_limits_save.h"
#include "measurements/direction_info.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/frmISO.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "shared/tree_node_key.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/vb/vb_numeric_text.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/units.h"
#include "shared/refused_change.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

using ModShare::TranslateMessage;
namespace Fields = AlarmLimitFields;

frmAlarmSetting::frmAlarmSetting(MainWindowServices &mainWindow, QWidget *parent)
    : DirectionSettingPanel(QStringLiteral("frmAlarmSetting"), parent), services(mainWindow)
{
    buildControls();

    // Form_Load.
    EnableSave();
    setFixedSize(Twips::pixelsX(4725), Twips::pixelsY(6300));
    translateTexts();
    cmdPaste->setEnabled(!Fields::clipboardIsEmpty(globals().AlarmClipboard));
    UpdateControls();
}

frmAlarmSetting::~frmAlarmSetting() = default;

void frmAlarmSetting::buildControls()
{
    static constexpr Layout layout{.frameWidth = 4515,
                                   .frameTops = {60, 2400, 3660},
                                   .frameHeights = {2235, 1095, 1095},
                                   .boxLeft = 1440,
                                   .overallBoxWidth = 1170,
                                   .overallRowTop = 1320,
                                   .unitTop = 360,
                                   .detectorTop = 840,
                                   .detectorWidth = 1635,
                                   .chartLeft = 3300,
                                   .chartWidth = 1100,
                                   .isoTop = 300,
                                   .bearingChartTop = 360,
                                   .rowLabelWidth = 1050,
                                   .squareLeft = 1200,
                                   .underlinedRowLabels = false};
    buildLimitControls(this, layout);
    for (QComboBox *list : {Combo1, Combo2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            relabelOverallUnits();
            markChanged();
        });
    }
    for (const Fields::LimitBox which : Fields::LimitBoxes)
        connect(limitBox(which), &QLineEdit::textChanged, this, [this] { markChanged(); });

    makeButtonsAndStatusBar(1440);
    setValueControls({limitFrames.begin(), limitFrames.end()});
    connect(Command1, &QPushButton::clicked, this, &frmAlarmSetting::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAlarmSetting::Command2_Click);
}

void frmAlarmSetting::translateTexts()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Alarm settings"), 103));
    translateButtonTips(
        TranslateMessage(QStringLiteral("Apply these alarm settings for all machine direction"), 469));
    translateLimitTexts();
}

void frmAlarmSetting::readUnitSystem()
{
    imperial = !ModShare::MetricUnits();
}

void frmAlarmSetting::UpdateControls()
{
    if (keepsTypedEdits()) {
        showPath();
        return;
    }
    readUnitSystem();
    fillLimitLists(imperial);

    showPath();
    const QString unreadReason = readSettings(settings);
    if (!unreadReason.isEmpty()) {
        showNothingRead(unreadReason);
        return;
    }
    showRead();
    showValues(settings);
    changed = false;
    EnableSave();
}

void frmAlarmSetting::showNothingRead(const QString &reason)
{
    // No value of another direction, and none that was not read, stays behind: nothing here can
    // be stored until the direction is read.
    settings = DirectionSettings{};
    for (const Fields::LimitBox which : Fields::LimitBoxes)
        limitBox(which)->clear();
    relabelOverallUnits();
    showUnread(reason);
}

void frmAlarmSetting::showPath()
{
    // The pane names the direction however the read went; a failed read of the limits is told by
    // that read.
    std::ignore = SettingPanels::ShowDirectionPath(StatusPanel1, directionId, treePath);
}

void frmAlarmSetting::showValues(const DirectionSettings &values)
{
    showLimitValues(Fields::show(values, imperial));
}

bool frmAlarmSetting::boxesReadable(Fields::Refused refused)
{
    // This panel shows the overall limits in an inch unit whenever the system is imperial.
    return limitBoxesReadable(refused, imperial);
}

bool frmAlarmSetting::SaveControls(bool wholeMachine)
{
    QString refusal;
    const PendingStore stored = save(wholeMachine, refusal);
    if (stored == PendingStore::Refused)
        ModShare::ReportRefusedChange(refusal, windowTitle());
    return stored == PendingStore::Done;
}

DirectionSettingPanel::PendingStore frmAlarmSetting::save(bool wholeMachine, QString &refusal)
{
    if (!changed || isUnread())
        return PendingStore::Done;
    if (!boxesReadable(Fields::Refused::Save))
        return PendingStore::Stay;
    Fields::take(limitValues(), imperial, settings);
    changed = false;
    EnableSave();

    Connection *connection = openMainConnection();
    if (!connection)
        return PendingStore::Done;
    const AlarmLimits::SaveOutcome outcome = [&] {
        const BusyPointer busy;
        return AlarmLimits::SaveAlarmPart(*connection, directionId, settings, wholeMachine);
    }();
    if (!outcome.saved) {
        // Nothing was stored and the alarm status is as it was; the edits stay shown and
        // changed, so that Save, a move or a close can try again.
        changed = true;
        EnableSave();
        refusal = outcome.error;
        return PendingStore::Refused;
    }
    // A band that a lock kept from its record says "Not read" until its next refresh reads it.
    std::ignore = modONLINE::RefreshAlarmStatus(services.commandBar(), connection);
    SettingPanels::RefreshEditorDirectionList();
    return PendingStore::Done;
}

void frmAlarmSetting::AddToDatabaseEditor(DatabaseEditContributions &contributions)
{
    // One panel for the whole program: the one another window opened, or a new one.
    contributions.addPanel(DatabaseEdit::PanelKind::AlarmLimits,
                           DatabaseEdit::panelMadeBy([](MainWindowServices &mainWindow) -> SettingPanel * {
                               if (auto *open = Forms::firstLoaded<frmAlarmSetting>(
                                       QStringLiteral("frmAlarmSetting")))
                                   return open;
                               return new frmAlarmSetting(mainWindow);
                           }));
}

void frmAlarmSetting::closeEvent(QCloseEvent *event)
{
    // Closing stores what was edited; a box that holds no number keeps the panel open, and so
    // does the user's No when the database refuses the edits.
    if (!storedBeforeLeaving(Leaving::Close)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmAlarmSetting::cmdCopy_Click()
{
    if (isUnread())
        return;
    if (!boxesReadable(Fields::Refused::Copy))
        return;
    Fields::take(limitValues(), imperial, globals().AlarmClipboard);
    cmdPaste->setEnabled(true);
}

void frmAlarmSetting::cmdPaste_Click()
{
    if (isUnread())
        return;
    markChanged();
    DirectionSettings pasted = settings;
    Fields::copyAlarmPart(globals().AlarmClipboard, pasted);
    showValues(pasted);
}

void frmAlarmSetting::Command3_Click()
{
    if (isUnread())
        return;
    // A box that holds no number is named before the question, not after it.
    if (!boxesReadable(Fields::Refused::Save))
        return;
    const QString oldChanged =
        TranslateMessage(QStringLiteral("Old alarm settings for this machine will be changed"), 8050);
    if (!confirmWholeMachine(oldChanged))
        return;
    markChanged();
    // A store that failed was told, and the edits stay for the next Save, move or close.
    std::ignore = SaveControls(true);
}

void frmAlarmSetting::Command1_Click()
{
    frmISO::ShowChart(services.ownerWindow());
}

void frmAlarmSetting::Command2_Click()
{
    double speedRpm = 0;
    if (Connection *connection = openMainConnection()) {
        QString error;
        const auto info = modDatabase::GetDirectionInfo(*connection, directionId, &error);
        if (!info && !error.isEmpty()) {
            // A chart drawn for a speed that was not read would place the limits wrongly.
            prompter().message(error, MsgButtons::OK, MsgIcon::Exclamation, 1);
            return;
        }
        if (info)
            speedRpm = double(info->speed) * 60;   // revolutions per second to RPM
    }
    placeBearingLimits(&services.ownerWindow(), speedRpm);
}
