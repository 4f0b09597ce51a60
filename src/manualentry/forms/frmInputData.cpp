#include "manualentry/forms/frmInputData.h"

#include "hierarchy/forms/frmISO.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/direction_info.h"
#include "measurements/direction_settings.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/busy_pointer.h"
#include "shared/data_changes.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/main_window_services.h"
#include "shared/forms/next_action_watch.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <tuple>
#include <utility>

using ModShare::TranslateMessage;
namespace Fields = AlarmLimitFields;
namespace Limits = VibrationLimits;
using VibrationInput::Kind;

namespace {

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

    // What a lock kept from the window is read again at the user's next action in it.
    readAgainWatch = new NextActionWatch(*this, [this] { readAgain(); }, this);
    readAgainWatch->passOver(cmdCancel);

    // Load.
    pending = false;
    UpdateSaveButton();
    translateTexts();
    cmdPaste->setEnabled(!Fields::clipboardIsEmpty(globals().AlarmClipboard));
    UpdateControls();
}

frmInputData::~frmInputData() = default;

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
    static constexpr Layout layout{.frameWidth = 4500,
                                   .frameTops = {60, 2000, 2990},
                                   .frameHeights = {1900, 950, 950},
                                   .boxLeft = 1320,
                                   .overallBoxWidth = 1110,
                                   .overallRowTop = 1140,
                                   .unitTop = 290,
                                   .detectorTop = 700,
                                   .detectorWidth = 1455,
                                   .chartLeft = 3200,
                                   .chartWidth = 1180,
                                   .isoTop = 290,
                                   .bearingChartTop = 300,
                                   .rowLabelWidth = 950,
                                   .squareLeft = 1080,
                                   .underlinedRowLabels = true};
    buildLimitControls(this, layout);
    Frame1 = limitFrames[0];
    Frame4 = limitFrames[1];
    Frame2 = limitFrames[2];
    for (QComboBox *list : {Combo1, Combo2})
        connect(list, &QComboBox::currentIndexChanged, this, &frmInputData::unitOrDetectorChosen);
    for (const Fields::LimitBox which : Fields::LimitBoxes) {
        connect(limitBox(which), &QLineEdit::textChanged, this, [this] {
            if (!filling)
                markPending();
        });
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
    // A store that failed was told, and the edits stay pending for the next try.
    connect(cmdOK, &QPushButton::clicked, this, [this] { std::ignore = SaveControls(false); });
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
    SettingPanels::TranslateButtonTips(cmdCopy, cmdPaste, cmdOK, cmdCancel);
    translateLimitTexts();
}

void frmInputData::markPending()
{
    pending = true;
    UpdateSaveButton();
}

void frmInputData::UpdateSaveButton() { cmdOK->setEnabled(pending && unread.isEmpty()); }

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
    // The row shown belongs to the direction left: nothing of it is shown or stored for this one.
    clearShownRow();
    unreadRow.reset();
    return true;
}

void frmInputData::clearShownRow()
{
    if (!shownRow)
        return;
    shownRow.reset();
    currentKind = Kind::None;
    currentDataId = 0;
    filling = true;
    for (QLineEdit *box : {Text1, Text5, Text2, Text3})
        box->clear();
    Label14->clear();
    filling = false;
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
    fillLimitLists(imperial);
    filling = false;

    const bool pathShown = showPath();
    QString error;
    Connection *connection = openMainConnection();
    if (directionId == 0) {
        // No direction: the blank window of a new entry, with the limits of none.
        limits = DirectionSettings{};
    } else if (connection
               && !modDatabase::ReadDirectionSettings(*connection, directionId, limits, &error)) {
        // Limits that were not read are not the direction's: no other direction's and no
        // defaults stand in the boxes, and nothing is stored over the ones kept.
        showUnread(error.isEmpty() ? TranslateMessage(QStringLiteral("No data"), 161) : error,
                   pathShown);
        return;
    }
    storedLimits = limits;
    showLimits(limits);
    pending = false;
    showUnread({}, pathShown);
}

void frmInputData::readAgain()
{
    UpdateControls();
    // The row the caller asked for is read once the limits are.
    if (unread.isEmpty() && unreadRow) {
        const auto [dataId, kind] = *std::exchange(unreadRow, std::nullopt);
        // A row that cannot be shown is told, or its read's failure stands in the status line.
        std::ignore = UpdateData(dataId, int(kind));
    }
}

bool frmInputData::showPath()
{
    const auto info = SettingPanels::ShowDirectionPath(StatusPanel1, directionId);
    directionSpeed = info ? info->speed : 0;
    return info.has_value();
}

void frmInputData::showUnread(const QString &reason, bool pathShown)
{
    unread = reason;
    const bool read = reason.isEmpty();
    if (!read) {
        limits = DirectionSettings{};
        storedLimits = limits;
        pending = false;
        filling = true;
        for (const Fields::LimitBox which : Fields::LimitBoxes)
            limitBox(which)->clear();
        filling = false;
        shownLimits = limitValues();
        StatusPanel1->setText(pathShown ? StatusPanel1->text() + QStringLiteral(": ") + reason
                                        : reason);
    }
    for (QWidget *part : std::initializer_list<QWidget *>{
             Frame1, Frame4, Frame2, Command3, cmdCopy, Text1, Text5, Text3, cmdCalendar1, Command4,
             Command5})
        part->setEnabled(read);
    cmdPaste->setEnabled(read && !Fields::clipboardIsEmpty(globals().AlarmClipboard));
    Text2->setEnabled(read);
    if (read)
        showRow();   // the value box follows the unit of the shown row again
    UpdateSaveButton();
    readAgainWatch->setArmed(!read);
}

void frmInputData::showLimits(const DirectionSettings &record)
{
    Limits::Boxes boxes = Limits::Show(record, imperial);
    // A unit without an item (a paste of one) leaves the list as it was: the overall limits are
    // shown in the unit the list names.
    lastUnitIndex = boxes.unitIndex >= 0 ? boxes.unitIndex : Combo1->currentIndex();
    boxes.warning = Limits::OverallText(record.OverallW, lastUnitIndex, imperial);
    boxes.danger = Limits::OverallText(record.OverallD, lastUnitIndex, imperial);
    filling = true;
    showLimitValues(boxes);
    filling = false;
    shownLimits = limitValues();
}

void frmInputData::unitOrDetectorChosen()
{
    if (filling)
        return;
    markPending();
    // An overall limit the user did not type follows the unit: shown in inch units or not.
    Limits::Boxes boxes = limitValues();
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

bool frmInputData::limitsReadable(Fields::Refused refused)
{
    return limitBoxesReadable(refused, Limits::InchUnit(Combo1->currentIndex(), imperial));
}

bool frmInputData::SaveControls(bool MustApply2ALL)
{
    // Limits that were not read are never written; the window took no edit while they were not.
    if (!pending || !unread.isEmpty())
        return true;
    if (!limitsReadable(Fields::Refused::Save))
        return false;
    const std::optional<VibrationInput::RowEdit> row = rowEdit();
    if (!row)
        return false;

    VibrationInput::SaveRequest request;
    request.directionId = directionId;
    request.wholeMachine = MustApply2ALL;
    request.limits = limits;
    Limits::Take(limitValues(), shownLimits, imperial, request.limits);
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
    announceStored(connection);
    // The limits are stored; the value had no row left to go into.
    if (outcome.rowGone && !request.row.empty())
        prompter().message(TranslateMessage(QStringLiteral("No data"), 161), MsgButtons::OK,
                           MsgIcon::Exclamation, 1);
    return true;
}

void frmInputData::announceStored(Connection *connection)
{
    // A band that a lock kept from its record says "Not read" until its next refresh reads it.
    std::ignore = modONLINE::RefreshAlarmStatus(services.commandBar(), connection);
    // The database editor's list and the trend windows of the direction read it again.
    SettingPanels::RefreshEditorDirectionList();
    emit dataChanges().directionDataChanged(directionId);
    emit dataChanges().directionLimitsChanged(directionId);
}

void frmInputData::cmdCopy_Click()
{
    if (!limitsReadable(Fields::Refused::Copy))
        return;
    DirectionSettings copied = limits;
    Limits::Take(limitValues(), shownLimits, imperial, copied);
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
    placeBearingLimits(this, double(directionSpeed) * 60);   // revolutions per second to RPM
}

void frmInputData::Command3_Click()
{
    if (!limitsReadable(Fields::Refused::Save))
        return;
    const QString question =
        TranslateMessage(QStringLiteral("Old alarm settings for this machine will be changed"), 8050)
        + QStringLiteral("\r\n\r\n") + TranslateMessage(QStringLiteral("Will you continue?"), 8052);
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, 2) != MsgResult::Yes)
        return;
    markPending();
    // A store that failed was told, and the edits stay pending for the next try.
    std::ignore = SaveControls(true);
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
