#include "manualentry/forms/frmInputData.h"

#include "hierarchy/bearing_chart.h"
#include "hierarchy/forms/frmBearing.h"
#include "hierarchy/forms/frmISO.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/direction_info.h"
#include "measurements/direction_settings.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/forms/colour_square.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/busy_pointer.h"
#include "shared/data_changes.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/main_window_services.h"
#include "shared/forms/numeric_text_box.h"
#include "shared/globals.h"
#include "shared/numeric_key.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

using ModShare::TranslateMessage;
namespace Fields = AlarmLimitFields;
namespace Limits = VibrationLimits;
using VibrationInput::Kind;

namespace {

QLabel *inputDataSquare(QWidget *frame, double left, double top, const QColor &colour)
{
    QLabel *square = makeColourSquare(frame, colour);
    Twips::place(square, left, top + 45, 180, 180);
    return square;
}

void paintBlue(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Text, Qt::blue);
    widget->setPalette(palette);
}

} // namespace

frmInputData::frmInputData(MainWindowServices &mainWindow, QWidget *parent)
    : QDialog(parent ? parent : &mainWindow.ownerWindow(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      services(mainWindow)
{
    setObjectName(QStringLiteral("frmInputData"));
    Forms::add(this, QStringLiteral("frmInputData"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::pixelsX(4620), Twips::pixelsY(6600));
    buildLimitSide();
    buildValueSide();
    buildButtons();

    // Load.
    pending = false;
    UpdateSaveButton();
    translateTexts();
    cmdPaste->setEnabled(!Fields::clipboardIsEmpty(globals().AlarmClipboard));
    UpdateControls();
}

frmInputData::~frmInputData() = default;

QLineEdit *frmInputData::limitBox(QWidget *frame, double left, double top)
{
    auto *box = new QLineEdit(frame);
    box->setAlignment(Qt::AlignRight);
    Twips::place(box, left, top, 1110, 264);
    modGeneral::MakeNumericTextBox(box);
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!filling)
            markPending();
    });
    return box;
}

QLineEdit *frmInputData::valueBox(double left, double top, double width)
{
    auto *box = Twips::placed<QLineEdit>(this, left, top, width, 285);
    box->setText(QStringLiteral("0"));
    paintBlue(box);
    // Only what the user types makes the window changed; the fill of a row does not.
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!filling)
            markPending();
    });
    return box;
}

void frmInputData::buildLimitSide()
{
    Frame1 = Twips::placed<QGroupBox>(this, 60, 60, 4500, 1900);
    Frame4 = Twips::placed<QGroupBox>(this, 60, 2000, 4500, 950);
    Frame2 = Twips::placed<QGroupBox>(this, 60, 2990, 4500, 950);

    Label11 = Twips::placed<QLabel>(Frame1, 120, 330, 1250, 240);
    Combo1 = Twips::placed<QComboBox>(Frame1, 1320, 290, 1155, 315);
    Combo2 = Twips::placed<QComboBox>(Frame1, 1320, 700, 1455, 315);
    for (QComboBox *list : {Combo1, Combo2})
        connect(list, &QComboBox::currentIndexChanged, this, &frmInputData::unitOrDetectorChosen);
    Command1 = Twips::placed<QPushButton>(Frame1, 3200, 290, 1180, 400);

    txtWarning = limitBox(Frame1, 1320, 1140);
    txtDanger = limitBox(Frame1, 1320, 1500);
    txtWarningG = limitBox(Frame4, 1320, 240);
    txtDangerG = limitBox(Frame4, 1320, 600);
    Command2 = Twips::placed<QPushButton>(Frame4, 3200, 300, 1180, 400);
    txtW_EN = limitBox(Frame2, 1320, 240);
    txtD_EN = limitBox(Frame2, 1320, 600);

    const std::array<std::pair<QWidget *, int>, 6> unitPlaces = {
        {{Frame4, 240}, {Frame4, 600}, {Frame1, 1500}, {Frame1, 1140}, {Frame2, 240}, {Frame2, 600}}};
    for (size_t i = 0; i < unitPlaces.size(); ++i) {
        const auto &[frame, top] = unitPlaces[i];
        Label3[i] = Twips::placed<QLabel>(frame, 2700, top + 20, 1700, 240);
    }
    Label3[4]->setText(QStringLiteral("gE"));
    Label3[5]->setText(QStringLiteral("gE"));
    const std::array<std::pair<QGroupBox *, int>, 3> rows = {
        {{Frame1, 1140}, {Frame4, 240}, {Frame2, 240}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &[frame, top] = rows[i];
        warningLabels[i] = Twips::placed<QLabel>(frame, 120, top + 20, 950, 240);
        inputDataSquare(frame, 1080, top, Qt::yellow);
        dangerLabels[i] = Twips::placed<QLabel>(frame, 120, top + 380, 950, 240);
        inputDataSquare(frame, 1080, top + 360, Qt::red);
        for (QLabel *label : {warningLabels[i], dangerLabels[i]}) {
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
        }
    }
    connect(Command1, &QPushButton::clicked, this, &frmInputData::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmInputData::Command2_Click);
}

void frmInputData::buildValueSide()
{
    Label8 = Twips::placed<QLabel>(this, 120, 4060, 1300, 240);
    Text1 = valueBox(1440, 4020, 1300);
    cmdCalendar1 = Twips::placed<QPushButton>(this, 2790, 4020, 330, 285);
    cmdCalendar1->setText(QStringLiteral("..."));
    Label9 = Twips::placed<QLabel>(this, 120, 4420, 1300, 240);
    Text5 = valueBox(1440, 4380, 1300);
    Label12 = Twips::placed<QLabel>(this, 120, 4860, 1300, 240);
    Text2 = valueBox(1440, 4820, 1300);
    Label14 = Twips::placed<QLabel>(this, 2800, 4860, 1700, 240);
    Label13 = Twips::placed<QLabel>(this, 120, 5220, 1300, 240);
    Text3 = valueBox(1440, 5180, 1300);
    Label15 = Twips::placed<QLabel>(this, 2800, 5220, 400, 240);
    for (QLabel *label : {Label8, Label9, Label12, Label13, Label14, Label15})
        paintBlue(label);
    Label8->setText(QStringLiteral("Date"));
    Label9->setText(QStringLiteral("Hour"));
    Label12->setText(QStringLiteral("Vibration value"));
    Label13->setText(QStringLiteral("BC value"));
    Label15->setText(QStringLiteral("g"));

    Command4 = Twips::placed<QPushButton>(this, 3300, 4000, 1200, 330);
    Command4->setText(QStringLiteral("Add new"));
    Command5 = Twips::placed<QPushButton>(this, 3300, 4380, 1200, 330);
    Command5->setText(QStringLiteral("Del sel"));
    connect(Command4, &QPushButton::clicked, this, &frmInputData::AddData);
    connect(Command5, &QPushButton::clicked, this, &frmInputData::DelData);
    connect(cmdCalendar1, &QPushButton::clicked, this, &frmInputData::cmdCalendar1_Click);
}

void frmInputData::buildButtons()
{
    const SettingPanels::Buttons buttons = SettingPanels::MakeButtons(this, 1800);
    cmdCopy = buttons.copy;
    cmdPaste = buttons.paste;
    Command3 = buttons.apply;
    cmdOK = buttons.save;
    cmdCancel = buttons.exit;
    const std::array<std::pair<QPushButton *, int>, 5> places = {
        {{cmdCopy, 60}, {cmdPaste, 660}, {Command3, 1800}, {cmdOK, 3360}, {cmdCancel, 3960}}};
    for (const auto &[button, left] : places) {
        button->setAutoDefault(false);
        button->setDefault(false);
        Twips::place(button, left, 5700, 525, 495);
    }
    Command5->setDefault(true);
    connect(cmdCopy, &QPushButton::clicked, this, &frmInputData::cmdCopy_Click);
    connect(cmdPaste, &QPushButton::clicked, this, &frmInputData::cmdPaste_Click);
    connect(Command3, &QPushButton::clicked, this, &frmInputData::Command3_Click);
    connect(cmdOK, &QPushButton::clicked, this, [this] { SaveControls(false); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    const SettingPanels::StatusBar status = SettingPanels::MakeStatusBar(this);
    StatusBar1 = status.bar;
    StatusPanel1 = status.pane;
    StatusBar1->setGeometry(Twips::toPixels(0, 6270, 4620, 330));
}

void frmInputData::translateTexts()
{
    setWindowTitle(QStringLiteral("Input data for vibration points"));
    Command3->setToolTip(TranslateMessage(
        QStringLiteral("Apply the alarm settings to whole measuring points of this machine"), 8053));
    cmdCopy->setToolTip(TranslateMessage(QStringLiteral("Copy"), 41));
    cmdPaste->setToolTip(TranslateMessage(QStringLiteral("Paste"), 97));
    cmdCancel->setToolTip(TranslateMessage(QStringLiteral("Exit"), 16));
    cmdOK->setToolTip(TranslateMessage(QStringLiteral("Save"), 131));
    for (QLabel *label : warningLabels)
        label->setText(TranslateMessage(QStringLiteral("Warning"), 132));
    for (QLabel *label : dangerLabels)
        label->setText(TranslateMessage(QStringLiteral("Danger"), 133));
    Label11->setText(TranslateMessage(QStringLiteral("Unit"), 134));
    Frame1->setTitle(TranslateMessage(QStringLiteral("Overall alarms"), 135));
    Frame4->setTitle(TranslateMessage(QStringLiteral("Bearing condition alarms"), 136));
    Frame2->setTitle(TranslateMessage(QStringLiteral("Envelope alarms"), 137));
    Label3[0]->setText(TranslateMessage(QStringLiteral("g"), 80));
    Label3[1]->setText(Label3[0]->text());
    Command1->setText(TranslateMessage(QStringLiteral("ISO 10816"), 138));
    Command2->setText(TranslateMessage(QStringLiteral("BC Value"), 139));
}

void frmInputData::markPending()
{
    pending = true;
    UpdateSaveButton();
}

void frmInputData::UpdateSaveButton() { cmdOK->setEnabled(pending); }

bool frmInputData::setDirectionID(const QVariant &id)
{
    const std::optional<qint32> value = VibrationInput::IdOf(id);
    if (!value)
        return false;
    if (*value == directionId)
        return true;
    // Pending edits belong to the direction held: stored for it, or the window stays on it.
    if (directionId != 0 && !storePending())
        return false;
    directionId = *value;
    return true;
}

// ---- Limit side ----------------------------------------------------------------------------

bool frmInputData::storePending() { return SaveControls(false) && !pending; }

void frmInputData::UpdateControls()
{
    // Edits that could not be stored stay shown rather than being read over.
    if (pending && !storePending())
        return;
    filling = true;
    imperial = !ModShare::MetricUnits();
    Combo1->clear();
    Combo1->addItems(Fields::unitItems(imperial));
    Combo2->clear();
    Combo2->addItems(Fields::detectorItems());
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    filling = false;

    showPath();
    if (Connection *connection = openMainConnection())
        modDatabase::ReadDirectionSettings(*connection, directionId, limits);
    storedLimits = limits;
    showLimits(limits);
    pending = false;
    UpdateSaveButton();
}

void frmInputData::showPath()
{
    QString plant, machine, point, direction;
    directionSpeed = 0;
    if (Connection *connection = openMainConnection()) {
        if (const auto info = modDatabase::GetDirectionInfo(*connection, directionId)) {
            plant = info->plantName;
            machine = info->machineName;
            point = info->pointName;
            direction = info->directionName;
            directionSpeed = info->speed;
        }
    }
    StatusPanel1->setText(QStringList{plant, machine, point, direction}.join(QLatin1Char('\\')));
}

void frmInputData::showLimits(const DirectionSettings &record)
{
    const Limits::Boxes boxes = Limits::Show(record, imperial);
    filling = true;
    if (boxes.unitIndex >= 0)
        Combo1->setCurrentIndex(boxes.unitIndex);
    if (boxes.detectorIndex >= 0)
        Combo2->setCurrentIndex(boxes.detectorIndex);
    // A unit without an item (a paste of one) leaves the list as it was: the overall limits are
    // shown in the unit the list names.
    lastUnitIndex = Combo1->currentIndex();
    txtWarning->setText(Limits::OverallText(record.OverallW, lastUnitIndex, imperial));
    txtDanger->setText(Limits::OverallText(record.OverallD, lastUnitIndex, imperial));
    txtWarningG->setText(boxes.warningG);
    txtDangerG->setText(boxes.dangerG);
    txtW_EN->setText(boxes.warningEnv);
    txtD_EN->setText(boxes.dangerEnv);
    filling = false;
    shownLimits = shownBoxes();
    relabelOverallUnits();
}

Limits::Boxes frmInputData::shownBoxes() const
{
    Limits::Boxes boxes;
    boxes.unitIndex = Combo1->currentIndex();
    boxes.detectorIndex = Combo2->currentIndex();
    boxes.warning = txtWarning->text();
    boxes.danger = txtDanger->text();
    boxes.warningG = txtWarningG->text();
    boxes.dangerG = txtDangerG->text();
    boxes.warningEnv = txtW_EN->text();
    boxes.dangerEnv = txtD_EN->text();
    return boxes;
}

void frmInputData::relabelOverallUnits()
{
    const QString label = Fields::overallUnitLabel(Combo1->currentText(), Combo2->currentText());
    Label3[2]->setText(label);
    Label3[3]->setText(label);
}

void frmInputData::unitOrDetectorChosen()
{
    if (filling)
        return;
    markPending();
    // An overall limit the user did not type follows the unit: shown in inch units or not.
    Limits::Boxes boxes = shownBoxes();
    Limits::FollowUnit(boxes, shownLimits, limits, lastUnitIndex, imperial);
    lastUnitIndex = boxes.unitIndex;
    filling = true;
    txtWarning->setText(boxes.warning);
    txtDanger->setText(boxes.danger);
    filling = false;
    relabelOverallUnits();
    // The value of the shown row follows the unit and detector unless the user typed one.
    if (shownRow && currentKind != Kind::Envelope && Text2->text() == shownValue) {
        if (const auto shown = VibrationInput::ShownOverall(*shownRow, valueUnit())) {
            shownUnit = valueUnit();
            shownValue = VibrationInput::NumberText(*shown);
            filling = true;
            Text2->setText(shownValue);
            filling = false;
            Label14->setText(relabelValueUnit());
        }
    }
}

QLineEdit *frmInputData::limitBoxOf(Fields::LimitBox which) const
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

bool frmInputData::limitBoxesReadable(Fields::Refused refused)
{
    const Limits::Boxes boxes = shownBoxes();
    const std::optional<Fields::LimitBox> unreadable = Limits::UnreadableBox(boxes, imperial);
    if (!unreadable)
        return true;
    prompter().message(Fields::unreadableMessage(*unreadable, Fields::boxText(boxes, *unreadable),
                                                 refused),
                       MsgButtons::OK, MsgIcon::Exclamation, 1);
    QLineEdit *offending = limitBoxOf(*unreadable);
    offending->setFocus();
    offending->selectAll();
    return false;
}

bool frmInputData::SaveControls(bool MustApply2ALL)
{
    if (!pending)
        return true;
    if (!limitBoxesReadable(Fields::Refused::Save))
        return false;
    const std::optional<VibrationInput::RowEdit> row = rowEdit();
    if (!row)
        return false;

    VibrationInput::SaveRequest request;
    request.directionId = directionId;
    request.wholeMachine = MustApply2ALL;
    request.limits = limits;
    const Limits::Boxes boxes = shownBoxes();
    Limits::Take(boxes, shownLimits, imperial, request.limits);
    request.writeLimits = MustApply2ALL || !(request.limits == storedLimits);
    request.row = *row;
    if (!request.writeLimits && request.row.empty()) {
        pending = false;
        UpdateSaveButton();
        return true;
    }

    Connection *connection = openMainConnection();
    if (!connection)
        return true;
    const VibrationInput::SaveOutcome outcome = [&] {
        const BusyPointer busy;
        return VibrationInput::Save(*connection, request);
    }();
    if (!outcome.saved) {
        // Nothing was stored; the edits stay pending so that Save can try again.
        ModShare::ReportRefusedChange(outcome.error, windowTitle());
        return true;
    }
    limits = request.limits;
    storedLimits = limits;
    showLimits(limits);
    if (shownRow && !outcome.rowGone) {
        if (request.row.measDate)
            shownRow->measDate = *request.row.measDate;
        if (request.row.total) {
            const QString &column = request.row.total->column;
            double &total = column == QLatin1String("TotalRMSD")   ? shownRow->totalRMSD
                            : column == QLatin1String("TotalRMSV") ? shownRow->totalRMSV
                                                                   : shownRow->totalRMSA;
            total = request.row.total->value;
        }
        if (request.row.bc)
            shownRow->bc = *request.row.bc;
        showRow();
    }
    pending = false;
    UpdateSaveButton();
    modONLINE::RefreshAlarmStatus(services.commandBar(), connection);
    SettingPanels::RefreshEditorDirectionList();
    announceStored();
    // The limits are stored; the value had no row left to go into.
    if (outcome.rowGone && !request.row.empty())
        prompter().message(TranslateMessage(QStringLiteral("No data"), 161), MsgButtons::OK,
                           MsgIcon::Exclamation, 1);
    return true;
}

void frmInputData::announceStored()
{
    // The database editor's list and the trend windows of the direction read it again.
    emit dataChanges().directionDataChanged(directionId);
    emit dataChanges().directionLimitsChanged(directionId);
}

void frmInputData::cmdCopy_Click()
{
    if (!limitBoxesReadable(Fields::Refused::Copy))
        return;
    DirectionSettings copied = limits;
    Limits::Take(shownBoxes(), shownLimits, imperial, copied);
    Fields::copyAlarmPart(copied, globals().AlarmClipboard);
    cmdPaste->setEnabled(true);
}

void frmInputData::cmdPaste_Click()
{
    // The pasted limits are what the window holds now; they reach the database on a save.
    Fields::copyAlarmPart(globals().AlarmClipboard, limits);
    showLimits(limits);
    markPending();
}

void frmInputData::Command1_Click() { frmISO::ShowChart(*this); }

void frmInputData::Command2_Click()
{
    const float warning = Fields::typedLimit(txtWarningG->text()).value_or(0);
    const float danger = Fields::typedLimit(txtDangerG->text()).value_or(0);
    const BearingChart::GivenLimits given = BearingChart::limitsForChart(warning, danger);

    frmBearing chart(this);
    chart.War = given.warning;
    chart.Dang = given.danger;
    chart.CurValue = 0;
    chart.SpeedRef = double(directionSpeed) * 60;   // revolutions per second to RPM
    chart.exec();

    if (given.warningGiven)
        txtWarningG->setText(Fields::limitText(float(chart.War)));
    if (given.dangerGiven)
        txtDangerG->setText(Fields::limitText(float(chart.Dang)));
    for (QLineEdit *box : {txtWarningG, txtDangerG})
        if (const std::optional<float> limit = Fields::typedLimit(box->text()))
            box->setText(Fields::limitText(*limit));
}

void frmInputData::Command3_Click()
{
    if (!limitBoxesReadable(Fields::Refused::Save))
        return;
    const QString question =
        TranslateMessage(QStringLiteral("Old alarm settings for this machine will be changed"), 8050)
        + QStringLiteral("\r\n\r\n") + TranslateMessage(QStringLiteral("Will you continue?"), 8052);
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
        return;
    markPending();
    SaveControls(true);
}

void frmInputData::closeEvent(QCloseEvent *event)
{
    // Closing stores what was edited; a box that cannot be stored keeps the window open.
    if (!SaveControls(false)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmInputData::reject() { close(); }
