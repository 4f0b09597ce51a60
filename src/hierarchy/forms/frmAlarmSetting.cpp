#include "hierarchy/forms/frmAlarmSetting.h"

#include "database/schema/busy_pointer.h"
#include "hierarchy/alarm_limits_save.h"
#include "hierarchy/direction_info.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/forms_registry.h"
#include "platform/prompter.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/vb_numbers.h"
#include "platform/vb_numeric_text.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/numeric_text_box.h"
#include "shell/globals.h"
#include "shell/translation.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ModShare::TranslateMessage;
namespace Fields = AlarmLimitFields;

namespace {

const QString App = QStringLiteral("Tavrel");

void placeTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(Twips::toPixels(left, top, width, height));
}

QLabel *colourSquare(QWidget *frame, double top, const QColor &colour)
{
    auto *square = new QLabel(frame);
    square->setFrameShape(QFrame::Box);
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colour);
    square->setPalette(palette);
    placeTwips(square, 1200, top + 45, 180, 180);
    return square;
}

} // namespace

frmAlarmSetting::frmAlarmSetting(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAlarmSetting"));
    buildControls();
    Forms::add(this, QStringLiteral("frmAlarmSetting"));

    // Form_Load.
    changed = false;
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
    placeTwips(box, left, top, width, 264);
    modGeneral::MakeNumericTextBox(box);
    connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
    return box;
}

void frmAlarmSetting::buildControls()
{
    frameOverall = new QGroupBox(this);
    placeTwips(frameOverall, 60, 60, 4515, 2235);
    frameBearing = new QGroupBox(this);
    placeTwips(frameBearing, 60, 2400, 4515, 1095);
    frameEnvelope = new QGroupBox(this);
    placeTwips(frameEnvelope, 60, 3660, 4515, 1095);

    Combo1 = new QComboBox(frameOverall);
    placeTwips(Combo1, 1440, 360, 1155, 315);
    Label11 = new QLabel(frameOverall);
    placeTwips(Label11, 120, 400, 1250, 240);
    Combo2 = new QComboBox(frameOverall);
    placeTwips(Combo2, 1440, 840, 1635, 315);
    for (QComboBox *list : {Combo1, Combo2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            relabelOverallUnits();
            markChanged();
        });
    }
    Command1 = new QPushButton(frameOverall);
    placeTwips(Command1, 3300, 300, 1100, 400);

    txtWarning = limitBox(frameOverall, 1440, 1320, 1170);
    txtDanger = limitBox(frameOverall, 1440, 1680, 1170);
    txtWarningG = limitBox(frameBearing, 1440, 240, 1110);
    txtDangerG = limitBox(frameBearing, 1440, 600, 1110);
    Command2 = new QPushButton(frameBearing);
    placeTwips(Command2, 3300, 360, 1100, 400);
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
        Label3[i] = new QLabel(unitPlaces[i].first);
        placeTwips(Label3[i], 2700, unitPlaces[i].second + 20, 1700, 240);
    }
    Label3[4]->setText(QStringLiteral("gE"));
    Label3[5]->setText(QStringLiteral("gE"));
    const std::array<std::pair<QGroupBox *, int>, 3> rows = {
        {{frameOverall, 1320}, {frameBearing, 240}, {frameEnvelope, 240}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        warningLabels[i] = new QLabel(rows[i].first);
        placeTwips(warningLabels[i], 120, rows[i].second + 20, 1050, 240);
        colourSquare(rows[i].first, rows[i].second, Qt::yellow);
        dangerLabels[i] = new QLabel(rows[i].first);
        placeTwips(dangerLabels[i], 120, rows[i].second + 380, 1050, 240);
        colourSquare(rows[i].first, rows[i].second + 360, Qt::red);
    }

    const SettingPanels::Buttons buttons = SettingPanels::MakeButtons(this, 1440);
    cmdCopy = buttons.copy;
    cmdPaste = buttons.paste;
    Command3 = buttons.apply;
    cmdOK = buttons.save;
    cmdCancel = buttons.exit;
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The ISO and bearing-condition charts are not part of the program yet.
    Command1->setEnabled(false);
    Command2->setEnabled(false);

    const SettingPanels::StatusBar status = SettingPanels::MakeStatusBar(this);
    StatusBar1 = status.bar;
    StatusPanel1 = status.pane;
}

void frmAlarmSetting::translateTexts()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Alarm settings"), 103));
    Command3->setToolTip(
        TranslateMessage(QStringLiteral("Apply these alarm settings for all machine direction"), 469));
    cmdCopy->setToolTip(TranslateMessage(QStringLiteral("Copy"), 41));
    cmdPaste->setToolTip(TranslateMessage(QStringLiteral("Paste"), 97));
    cmdCancel->setToolTip(TranslateMessage(QStringLiteral("Exit"), 16));
    cmdOK->setToolTip(TranslateMessage(QStringLiteral("Save"), 131));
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

void frmAlarmSetting::setDirectionID(qint32 id)
{
    if (id == directionId)
        return;
    if (directionId != 0)
        SaveControls(false);
    directionId = id;
}

void frmAlarmSetting::readUnitSystem()
{
    const QString unit = Settings::GetSetting(App, QStringLiteral("Settings"), QStringLiteral("Unit"),
                                              QStringLiteral("0"));
    // A value that is no number leaves the unit system as it was.
    if (const auto number = VB::numberFromText(unit, QLocale::c()))
        imperial = VB::roundHalfEven(*number) != 0;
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
    {
        const BusyPointer busy;
        AlarmLimits::SaveAlarmPart(*connection, directionId, settings, wholeMachine);
    }
    if (MainForm)
        modONLINE::RefreshAlarmStatus(MainForm->ABar2(), connection);
    SettingPanels::RefreshEditorDirectionList();
    return true;
}

void frmAlarmSetting::markChanged()
{
    changed = true;
    EnableSave();
}

void frmAlarmSetting::EnableSave() { cmdOK->setEnabled(changed); }

void frmAlarmSetting::relabelOverallUnits()
{
    const QString label = Fields::overallUnitLabel(Combo1->currentText(), Combo2->currentText());
    Label3[2]->setText(label);
    Label3[3]->setText(label);
}

void frmAlarmSetting::cmdOK_Click() { SaveControls(false); }

void frmAlarmSetting::cmdCancel_Click()
{
    // In the main window the frame closes, and with it the panel.
    SettingPanels::ClosePanel(this);
}

void frmAlarmSetting::changeEvent(QEvent *event)
{
    SettingPanels::FollowFrame(this, event);
    QWidget::changeEvent(event);
}

void frmAlarmSetting::InstallInDatabaseEditor()
{
    // One panel for the whole program: the one another window opened, or a new one.
    frmDatabaseEdit::panelFactories().alarmLimits = []() -> SettingPanel * {
        for (QObject *loaded : Forms::byName(QStringLiteral("frmAlarmSetting")))
            if (auto *open = qobject_cast<frmAlarmSetting *>(loaded))
                return open;
        return new frmAlarmSetting;
    };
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
    const QString question =
        TranslateMessage(QStringLiteral("Old alarm settings for this machine will be changed"), 8050)
        + QStringLiteral("\r\n\r\n") + TranslateMessage(QStringLiteral("Will you continue?"), 8052);
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
        return;
    markChanged();
    SaveControls(true);
}
