#include "hierarchy/forms/frmAlarmSetting.h"

#include "shared/busy_pointer.h"
#include "hierarchy/alarm_limits_save.h"
#include "measurements/direction_info.h"
#include "hierarchy/bearing_chart.h"
#include "hierarchy/forms/frmBearing.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/frmISO.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "shared/tree_node_key.h"
#include "platform/windows/forms/colour_square.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/vb/vb_numeric_text.h"
#include "shared/forms/main_window_services.h"
#include "shared/forms/numeric_text_box.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/units.h"
#include "shared/refused_change.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ModShare::TranslateMessage;
namespace Fields = AlarmLimitFields;

namespace {

QLabel *colourSquare(QWidget *frame, double top, const QColor &colour)
{
    QLabel *square = makeColourSquare(frame, colour);
    Twips::place(square, 1200, top + 45, 180, 180);
    return square;
}

} // namespace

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

QLineEdit *frmAlarmSetting::limitBox(QWidget *frame, int left, int top, int width)
{
    auto *box = new QLineEdit(frame);
    box->setAlignment(Qt::AlignRight);
    Twips::place(box, left, top, width, 264);
    modGeneral::MakeNumericTextBox(box);
    connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
    return box;
}

void frmAlarmSetting::buildControls()
{
    frameOverall = Twips::placed<QGroupBox>(this, 60, 60, 4515, 2235);
    frameBearing = Twips::placed<QGroupBox>(this, 60, 2400, 4515, 1095);
    frameEnvelope = Twips::placed<QGroupBox>(this, 60, 3660, 4515, 1095);

    Combo1 = Twips::placed<QComboBox>(frameOverall, 1440, 360, 1155, 315);
    Label11 = Twips::placed<QLabel>(frameOverall, 120, 400, 1250, 240);
    Combo2 = Twips::placed<QComboBox>(frameOverall, 1440, 840, 1635, 315);
    for (QComboBox *list : {Combo1, Combo2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            relabelOverallUnits();
            markChanged();
        });
    }
    Command1 = Twips::placed<QPushButton>(frameOverall, 3300, 300, 1100, 400);

    txtWarning = limitBox(frameOverall, 1440, 1320, 1170);
    txtDanger = limitBox(frameOverall, 1440, 1680, 1170);
    txtWarningG = limitBox(frameBearing, 1440, 240, 1110);
    txtDangerG = limitBox(frameBearing, 1440, 600, 1110);
    Command2 = Twips::placed<QPushButton>(frameBearing, 3300, 360, 1100, 400);
    txtW_EN = limitBox(frameEnvelope, 1440, 240, 1110);
    txtD_EN = limitBox(frameEnvelope, 1440, 600, 1110);

    // Unit labels right of the boxes, and the warning and danger words left of them.
    const std::array<std::pair<QWidget *, int>, 6> unitPlaces = {{{frameBearing, 240},
                                                                  {frameBearing, 600},
                                                                  {frameOverall, 1680},
                                                                  {frameOverall, 1320},
                                                                  {frameEnvelope, 240},
                                                                  {frameEnvelope, 600}}};
    for (size_t i = 0; i < unitPlaces.size(); ++i) {
        const auto &[frame, top] = unitPlaces[i];
        Label3[i] = Twips::placed<QLabel>(frame, 2700, top + 20, 1700, 240);
    }
    Label3[4]->setText(QStringLiteral("gE"));
    Label3[5]->setText(QStringLiteral("gE"));
    const std::array<std::pair<QGroupBox *, int>, 3> rows = {
        {{frameOverall, 1320}, {frameBearing, 240}, {frameEnvelope, 240}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &[frame, top] = rows[i];
        warningLabels[i] = Twips::placed<QLabel>(frame, 120, top + 20, 1050, 240);
        colourSquare(frame, top, Qt::yellow);
        dangerLabels[i] = Twips::placed<QLabel>(frame, 120, top + 380, 1050, 240);
        colourSquare(frame, top + 360, Qt::red);
    }

    makeButtonsAndStatusBar(1440);
    connect(Command1, &QPushButton::clicked, this, &frmAlarmSetting::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAlarmSetting::Command2_Click);
}

void frmAlarmSetting::translateTexts()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Alarm settings"), 103));
    translateButtonTips(
        TranslateMessage(QStringLiteral("Apply these alarm settings for all machine direction"), 469));
    for (QLabel *label : warningLabels)
        label->setText(TranslateMessage(QStringLiteral("Warning"), 132));
    for (QLabel *label : dangerLabels)
        label->setText(TranslateMessage(QStringLiteral("Danger"), 133));
    Label11->setText(TranslateMessage(QStringLiteral("Unit"), 134));
    frameOverall->setTitle(TranslateMessage(QStringLiteral("Overall alarms"), 135));
    frameBearing->setTitle(TranslateMessage(QStringLiteral("Bearing condition alarms"), 136));
    frameEnvelope->setTitle(TranslateMessage(QStringLiteral("Envelope alarms"), 137));
    Label3[0]->setText(TranslateMessage(QStringLiteral("g"), 80));
    Label3[1]->setText(TranslateMessage(QStringLiteral("g"), 80));
    Command1->setText(TranslateMessage(QStringLiteral("ISO 10816"), 138));
    Command2->setText(TranslateMessage(QStringLiteral("BC Value"), 139));
}

void frmAlarmSetting::readUnitSystem()
{
    imperial = !ModShare::MetricUnits();
}

void frmAlarmSetting::UpdateControls()
{
    if (changed && shownDirection == directionId) {
        showPath();
        return;
    }
    readUnitSystem();
    Combo1->clear();
    Combo1->addItems(Fields::unitItems(imperial));
    Combo2->clear();
    Combo2->addItems(Fields::detectorItems());
    // A unit or detector outside the lists selects no item.
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);

    showPath();
    // A direction without a row keeps the record as it was.
    if (Connection *connection = openMainConnection())
        modDatabase::ReadDirectionSettings(*connection, directionId, settings);
    showValues(settings);
    shownDirection = directionId;
    changed = false;
    EnableSave();
}

void frmAlarmSetting::showPath()
{
    QString plant, machine, point, direction;
    if (Connection *connection = openMainConnection()) {
        if (const auto info = modDatabase::GetDirectionInfo(*connection, directionId)) {
            plant = info->plantName;
            machine = info->machineName;
            point = info->pointName;
            direction = info->directionName;
        }
    }
    StatusPanel1->setText(QStringList{plant, machine, point, direction}.join(QLatin1Char('\\')));
}

void frmAlarmSetting::showValues(const DirectionSettings &values)
{
    const Fields::PanelValues shown = Fields::show(values, imperial);
    if (shown.unitIndex >= 0)
        Combo1->setCurrentIndex(shown.unitIndex);
    if (shown.detectorIndex >= 0)
        Combo2->setCurrentIndex(shown.detectorIndex);
    relabelOverallUnits();
    txtWarning->setText(shown.warning);
    txtDanger->setText(shown.danger);
    txtWarningG->setText(shown.warningG);
    txtDangerG->setText(shown.dangerG);
    txtW_EN->setText(shown.warningEnv);
    txtD_EN->setText(shown.dangerEnv);
}

Fields::PanelValues frmAlarmSetting::shownValues() const
{
    Fields::PanelValues values;
    values.unitIndex = Combo1->currentIndex();
    values.detectorIndex = Combo2->currentIndex();
    values.warning = txtWarning->text();
    values.danger = txtDanger->text();
    values.warningG = txtWarningG->text();
    values.dangerG = txtDangerG->text();
    values.warningEnv = txtW_EN->text();
    values.dangerEnv = txtD_EN->text();
    return values;
}

QLineEdit *frmAlarmSetting::box(Fields::LimitBox which) const
{
    switch (which) {
    case Fields::LimitBox::Warning: return txtWarning;
    case Fields::LimitBox::Danger: return txtDanger;
    case Fields::LimitBox::WarningG: return txtWarningG;
    case Fields::LimitBox::DangerG: return txtDangerG;
    case Fields::LimitBox::WarningEnv: return txtW_EN;
    case Fields::LimitBox::DangerEnv: break;
    }
    return txtD_EN;
}

bool frmAlarmSetting::boxesReadable(Fields::Refused refused)
{
    const Fields::PanelValues values = shownValues();
    const std::optional<Fields::LimitBox> unreadable = Fields::unreadableBox(values, imperial);
    if (!unreadable)
        return true;
    prompter().message(Fields::unreadableMessage(*unreadable, Fields::boxText(values, *unreadable),
                                                 refused),
                       MsgButtons::OK, MsgIcon::Exclamation, 1);
    QLineEdit *offending = box(*unreadable);
    offending->setFocus();
    offending->selectAll();
    return false;
}

bool frmAlarmSetting::SaveControls(bool wholeMachine)
{
    if (!changed)
        return true;
    if (!boxesReadable(Fields::Refused::Save))
        return false;
    Fields::take(shownValues(), imperial, settings);
    changed = false;
    EnableSave();

    Connection *connection = openMainConnection();
    if (!connection)
        return true;
    const AlarmLimits::SaveOutcome outcome = [&] {
        const BusyPointer busy;
        return AlarmLimits::SaveAlarmPart(*connection, directionId, settings, wholeMachine);
    }();
    if (!outcome.saved) {
        // Nothing was stored and the alarm status is as it was; the edits stay shown and
        // changed, so that Save can try again.
        changed = true;
        EnableSave();
        ModShare::ReportRefusedChange(outcome.error, windowTitle());
        return true;
    }
    modONLINE::RefreshAlarmStatus(services.commandBar(), connection);
    SettingPanels::RefreshEditorDirectionList();
    return true;
}

void frmAlarmSetting::relabelOverallUnits()
{
    const QString label = Fields::overallUnitLabel(Combo1->currentText(), Combo2->currentText());
    Label3[2]->setText(label);
    Label3[3]->setText(label);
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
    // Closing stores what was edited; a box that holds no number keeps the panel open.
    if (!SaveControls(false)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmAlarmSetting::cmdCopy_Click()
{
    if (!boxesReadable(Fields::Refused::Copy))
        return;
    Fields::take(shownValues(), imperial, globals().AlarmClipboard);
    cmdPaste->setEnabled(true);
}

void frmAlarmSetting::cmdPaste_Click()
{
    markChanged();
    DirectionSettings pasted = settings;
    Fields::copyAlarmPart(globals().AlarmClipboard, pasted);
    showValues(pasted);
}

void frmAlarmSetting::Command3_Click()
{
    // A box that holds no number is named before the question, not after it.
    if (!boxesReadable(Fields::Refused::Save))
        return;
    const QString oldChanged =
        TranslateMessage(QStringLiteral("Old alarm settings for this machine will be changed"), 8050);
    if (!confirmWholeMachine(oldChanged))
        return;
    markChanged();
    SaveControls(true);
}

void frmAlarmSetting::Command1_Click()
{
    frmISO::ShowChart(services.ownerWindow());
}

void frmAlarmSetting::Command2_Click()
{
    // A box that holds no number gives the chart no limit and keeps its text.
    const float warning = Fields::typedLimit(txtWarningG->text()).value_or(0);
    const float danger = Fields::typedLimit(txtDangerG->text()).value_or(0);
    const BearingChart::GivenLimits given = BearingChart::limitsForChart(warning, danger);

    frmBearing chart(&services.ownerWindow());
    chart.War = given.warning;
    chart.Dang = given.danger;
    chart.CurValue = 0;
    chart.SpeedRef = 0;
    if (Connection *connection = openMainConnection())
        if (const auto info = modDatabase::GetDirectionInfo(*connection, directionId))
            chart.SpeedRef = double(info->speed) * 60;   // revolutions per second to RPM
    // The chart hands back its limits when it closes, however it was closed.
    chart.exec();

    if (given.warningGiven)
        txtWarningG->setText(Fields::limitText(float(chart.War)));
    if (given.dangerGiven)
        txtDangerG->setText(Fields::limitText(float(chart.Dang)));
    for (QLineEdit *box : {txtWarningG, txtDangerG})
        if (const std::optional<float> limit = Fields::typedLimit(box->text()))
            box->setText(Fields::limitText(*limit));
}
