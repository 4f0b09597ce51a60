/*
 * The settings window of one manual-entry point: danger and warning limits, the range, the unit
 * and, for a temperature point, an emissivity factor. setPointID first stores the pending edits of
 * the point shown before, asking the user when the database refuses them, and UpdateControls then
 * reads the new point. That read either fills the controls by the point's kind, shows the defaults
 * of a point with no row, or shows nothing and hands the reason to the unread panel. Edits set
 * `changed` through markChanged, except while `filling` is set by code that writes the controls
 * itself. store writes the edits and the alarm-status mark in one transaction, then reads the
 * point back and refreshes the alarm status and the database editor's list.
 */
#include "manualentry/forms/frmMESetting.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "hierarchy/forms/unread_panel.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/sql/connection.h"
#include "platform/windows/forms/colour_square.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_numeric_text.h"
#include "shared/forms/numeric_text_box.h"
#include "shared/forms/main_window_services.h"
#include "shared/program_help.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using ModShare::TranslateMessage;
using namespace modManualEntry;
namespace MEFields = MESettingFields;

namespace {
namespace meSettingLayout {

const QString WindowName = QStringLiteral("frmMESetting");

// Sizes of the window's inner area in twips: one without and one with the infra-red frame.
constexpr double InnerWidth = 4725;
// showLook picks this height for every kind but temperature, whose infra-red frame needs the
// taller one.
constexpr double InnerHeightPlain = 4530;
constexpr double InnerHeightTemperature = 5900;
// placeButtons stacks the status bar and the buttons up from the bottom of the inner area with
// these heights.
constexpr double StatusHeight = 330;
constexpr double ButtonHeight = 495;
constexpr double BoxHeight = 300;
constexpr double ComboHeight = 345;

// Each caption label is 255 twips high; only its place and width vary.
QLabel *label(QWidget *parent, double left, double top, double width)
{
    auto *made = new QLabel(parent);
    Twips::place(made, left, top, width, 255);
    return made;
}

// The square is 180 twips high against a 300-twip box, so 60 twips down centres it: (300 - 180) /
// 2 = 60.
QLabel *limitSquare(QWidget *frame, double top, const QColor &colour)
{
    QLabel *square = makeColourSquare(frame, colour);
    Twips::place(square, 1200, top + 60, 180, 180);
    return square;
}

// The caption of a window that shows no point's kind: its point has no row, or was not read
// (`unread`), when it names no kind it did not read.
QString noKindTitle(bool unread, bool locked)
{
    const QString title = TranslateMessage(QStringLiteral("Settings"), 22);
    // For example, an unread point in a locked database gets "Settings (not read: the database is
    // locked)" in the user's language.
    if (!unread)
        return title;
    return title + QLatin1Char(' ')
           + (locked ? TranslateMessage(QStringLiteral("(not read: the database is locked)"), 10160)
                     : QStringLiteral("(not read)"));
}

} // namespace meSettingLayout
} // namespace

using namespace meSettingLayout;

// buildControls must run before the unread panel is made, because the panel is given the frames
// and buttons it disables; its retry calls UpdateControls.
frmMESetting::frmMESetting(MainWindowServices &mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow)
{
    setObjectName(WindowName);
    buildControls();
    Forms::add(this, WindowName);
    unread = new UnreadPanel(*this, [this] { UpdateControls(); });
    unread->setValueControls({Frame1, Frame4, Frame2});
    unread->setButtons({cmdCopy, cmdPaste, cmdOK});
    // Leaving the window reads nothing.
    unread->passOver(cmdCancel);

    // Form_Load.
    translateTexts();
    // FillControls and cmdPaste set these boxes by index, so the order matters: Celsius at 0 and
    // Fahrenheit at 1, RPM at 0 and Hz at 1.
    Combo2->addItems({UnitCelsius, UnitFahrenheit});
    Combo3->addItems({UnitRPM, UnitHz});
    Frame2->hide();
    setFixedSize(Twips::pixelsX(InnerWidth), Twips::pixelsY(InnerHeightPlain));
    placeButtons();
    // A freshly loaded window has nothing to store until the user edits something.
    changed = false;
    cmdOK->setEnabled(false);
}

// Every limit and range box sits 1440 twips from the left and is 1170 twips wide; any change of
// its text goes to markChanged, which ignores changes made while `filling` is set.
QLineEdit *frmMESetting::valueBox(QWidget *frame, double top)
{
    auto *made = new QLineEdit(frame);
    made->setAlignment(Qt::AlignRight);
    Twips::place(made, 1440, top, 1170, BoxHeight);
    modGeneral::MakeNumericTextBox(made);
    connect(made, &QLineEdit::textChanged, this, [this] { markChanged(); });
    return made;
}

void frmMESetting::buildControls()
{
    Frame1 = new QGroupBox(this);
    Twips::place(Frame1, 60, 60, 4605, 1800);
    // The rows are 360 twips apart, leaving 60 twips between boxes that are 300 twips high.
    const std::array<double, 4> rows = {330, 690, 1050, 1410};
    txtAHiD = valueBox(Frame1, rows[0]);
    txtAHiW = valueBox(Frame1, rows[1]);
    txtALoW = valueBox(Frame1, rows[2]);
    txtALoD = valueBox(Frame1, rows[3]);
    // The captions sit 30 twips below their box's top so that the texts line up.
    lblAHiD = label(Frame1, 120, rows[0] + 30, 1050);
    lblAHiW = label(Frame1, 120, rows[1] + 30, 1050);
    lblALoW = label(Frame1, 120, rows[2] + 30, 1050);
    lblALoD = label(Frame1, 120, rows[3] + 30, 1050);
    // The danger rows get red squares and the warning rows yellow ones.
    limitSquare(Frame1, rows[0], QColor(255, 0, 0));
    limitSquare(Frame1, rows[1], QColor(255, 255, 0));
    limitSquare(Frame1, rows[2], QColor(255, 255, 0));
    limitSquare(Frame1, rows[3], QColor(255, 0, 0));
    for (QLabel *caption : {lblAHiD, lblAHiW, lblALoW, lblALoD}) {
        QFont font = caption->font();
        font.setUnderline(true);
        caption->setFont(font);
    }

    Frame4 = new QGroupBox(this);
    Twips::place(Frame4, 60, 1920, 4605, 1500);
    Label11 = label(Frame4, 120, 360, 1200);
    Combo1 = new QComboBox(Frame4);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // The unit column holds 25 characters.
    Combo1->lineEdit()->setMaxLength(UnitTextLimit);
    // The filter keeps a blank unit from being left and selects the whole unit when the box gets
    // the focus.
    Combo1->lineEdit()->installEventFilter(this);
    Combo2 = new QComboBox(Frame4);
    Combo3 = new QComboBox(Frame4);
    // The three unit boxes share one place.
    for (QComboBox *unitBox : {Combo1, Combo2, Combo3})
        Twips::place(unitBox, 1440, 300, 1635, ComboHeight);
    // Text written while filling is left alone; a typed unit is copied to every unit label at
    // once.
    connect(Combo1, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (filling)
            return;
        showUnit(text);
        markChanged();
    });
    // activated is emitted only on the user's choice, not on setCurrentIndex, so loading a point
    // never converts its values.
    for (QComboBox *unitBox : {Combo2, Combo3})
        connect(unitBox, &QComboBox::activated, this, [this, unitBox] { unitChosen(unitBox); });
    txtRangeHI = valueBox(Frame4, 780);
    txtRangeLO = valueBox(Frame4, 1140);
    lblRangeHI = label(Frame4, 120, 810, 1250);
    lblRangeLO = label(Frame4, 120, 1170, 1250);

    // Unit labels behind range high, range low, warning high, danger high, warning low and
    // danger low.
    const std::array<std::pair<QWidget *, double>, 6> unitPlaces = {
        {{Frame4, 780}, {Frame4, 1140}, {Frame1, rows[1]}, {Frame1, rows[0]}, {Frame1, rows[2]}, {Frame1, rows[3]}}};
    for (size_t i = 0; i < unitPlaces.size(); ++i) {
        // At 2700 twips the labels start just right of the value boxes, which end at 1440 + 1170 =
        // 2610.
        lblUnit[i] = label(unitPlaces[i].first, 2700, unitPlaces[i].second + 30, 1800);
        lblUnit[i]->setTextFormat(Qt::PlainText);
    }

    Frame2 = new QGroupBox(this);
    Twips::place(Frame2, 60, 3480, 4605, 1380);
    Label1 = label(Frame2, 120, 345, 1800);
    Text1 = new QLineEdit(Frame2);
    // The factor cannot be typed; the arrows change it in steps of one hundredth.
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    Twips::place(Text1, 1980, 300, 700, BoxHeight);
    upButton = new QToolButton(Frame2);
    upButton->setArrowType(Qt::UpArrow);
    Twips::place(upButton, 2700, 285, 300, 165);
    downButton = new QToolButton(Frame2);
    downButton->setArrowType(Qt::DownArrow);
    Twips::place(downButton, 2700, 450, 300, 165);
    // setEmissivityPosition clamps the position to 80 through 100, so the factor stays between
    // 0.80 and 1.00.
    connect(upButton, &QToolButton::clicked, this, [this] { setEmissivityPosition(upDownPosition + 1); });
    connect(downButton, &QToolButton::clicked, this, [this] { setEmissivityPosition(upDownPosition - 1); });
    auto *separator = new QFrame(Frame2);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    Twips::place(separator, 120, 720, 4365, 30);
    Image1 = new QLabel(Frame2);
    Image1->setPixmap(IconTheme::icon(QStringLiteral("help-contextual")).pixmap(Twips::pixelsX(480)));
    Twips::place(Image1, 120, 810, 480, 480);
    lbl_Emys_Info = new QLabel(Frame2);
    lbl_Emys_Info->setWordWrap(true);
    lbl_Emys_Info->setStyleSheet(QStringLiteral("color: #0000C0;"));
    Twips::place(lbl_Emys_Info, 720, 780, 3765, 540);
    // A click on the help picture or its text is caught in eventFilter and opens the help.
    for (QLabel *help : {Image1, lbl_Emys_Info}) {
        help->setCursor(Qt::WhatsThisCursor);
        help->installEventFilter(this);
    }

    // Buttons are made at the top; placeButtons moves them to the bottom once the window's height
    // is known.
    const auto pictureButton = [this](double left, const char *iconName) {
        auto *button = new QPushButton(this);
        button->setIcon(IconTheme::icon(QString::fromLatin1(iconName)));
        button->setIconSize(QSize(Twips::pixelsX(330), Twips::pixelsY(330)));
        Twips::place(button, left, 0, 525, ButtonHeight);
        return button;
    };
    cmdCopy = pictureButton(60, "edit-copy");
    cmdPaste = pictureButton(660, "edit-paste");
    cmdOK = pictureButton(3420, "document-save");
    cmdCancel = pictureButton(4020, "window-close");
    cmdOK->setDefault(true);
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // FillControls enables pasting only when the copied settings are of the shown point's kind.
    cmdPaste->setEnabled(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new ElidedLabel(StatusBar1);
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(StatusPanel1, 1);
}

void frmMESetting::translateTexts()
{
    Label1->setText(TranslateMessage(QStringLiteral("Emissivity factor"), 500));
    lbl_Emys_Info->setText(TranslateMessage(
        QStringLiteral("Incorrect setting of the emissivity factor can lead to considerable errors."), 501));
    Frame2->setTitle(TranslateMessage(QStringLiteral("Infra-red sensor settings"), 502));
    lblAHiD->setText(TranslateMessage(QStringLiteral("Danger HI"), 287));
    lblAHiW->setText(TranslateMessage(QStringLiteral("Warning HI"), 288));
    lblALoW->setText(TranslateMessage(QStringLiteral("Warning LO"), 289));
    lblALoD->setText(TranslateMessage(QStringLiteral("Danger LO"), 290));
    lblRangeHI->setText(TranslateMessage(QStringLiteral("Range HI"), 291));
    lblRangeLO->setText(TranslateMessage(QStringLiteral("Range LO"), 292));
    Label11->setText(TranslateMessage(QStringLiteral("Unit"), 134));
    Frame1->setTitle(TranslateMessage(QStringLiteral("Alarm"), 293));
    Frame4->setTitle(TranslateMessage(QStringLiteral("Range"), 294));
    SettingPanels::TranslateButtonTips(cmdCopy, cmdPaste, cmdOK, cmdCancel);
}

void frmMESetting::placeButtons()
{
    // The fixed height is turned back to twips; for the plain size the buttons go to 4530 - 330 -
    // 495 - 110 = 3595 twips and the status bar to 4200.
    const double inner = height() * Twips::perPixelY();
    const double top = inner - StatusHeight - ButtonHeight - 110;
    // Only the vertical place changes; each button keeps its left position from buildControls.
    for (QPushButton *button : {cmdCopy, cmdPaste, cmdOK, cmdCancel})
        button->move(button->x(), Twips::pixelsY(top));
    Twips::place(StatusBar1, 0, inner - StatusHeight, InnerWidth, StatusHeight);
}

bool frmMESetting::setPointID(qint32 id)
{
    // The same point again keeps its pending edits without storing them.
    if (id == pointId)
        return true;
    QString refusal;
    // Id 0 means no point has been shown yet, so there is nothing to store.
    if (pointId != 0 && !store(refusal)) {
        // When the user chooses to keep the refused edits, the old point stays selected and the
        // caller is told the switch did not happen.
        if (ModShare::KeepRefusedChange(refusal,
                                             QStringLiteral("Show the other point without it?"),
                                             QStringLiteral("SaveControls")))
            return false;
        // Dropped by the user's word.
        changed = false;
        cmdOK->setEnabled(false);
    }
    // Setting the id reads nothing; the controls keep the old point until UpdateControls runs.
    pointId = id;
    return true;
}

void frmMESetting::UpDateStatusBar(const QString &text) { StatusPanel1->setText(text); }

void frmMESetting::UpdateControls()
{
    // Refilling the unit list changes Combo1's edit text, which must not count as an edit; the
    // typed unit is put back afterwards.
    filling = true;
    Connection *connection = openMainConnection();
    const QString typed = Combo1->currentText();
    Combo1->clear();
    if (connection)
        Combo1->addItems(MEUnitList(*connection));
    Combo1->setEditText(typed);
    ManualEntryPointSettings read;
    const bool found = connection && GetMEPointSettings(*connection, pointId, read);
    filling = false;
    // False without an error is a point whose row is missing: it shows the defaults of one.
    if (!found && (!connection || !connection->lastError().isEmpty())) {
        showNothingRead(connection);
        return;
    }
    // The read settings stay as the base for unit changes and for working out the change that
    // store writes.
    loaded = read;
    loadedFound = found;
    unread->clear();
    if (loadedFound) {
        FillControls();
    } else {
        // No kind was read: the caption and the size are no other point's.
        showLook(noKindTitle(false, false), false);
        // A point with no row shows a manual-entry point in Celsius with limits of 0 and a range
        // from 0 to 100.
        filling = true;
        for (QLineEdit *limit : {txtAHiD, txtAHiW, txtALoW, txtALoD, txtRangeLO})
            limit->setText(QStringLiteral("0"));
        txtRangeHI->setText(QStringLiteral("100"));
        Combo1->show();
        Combo2->hide();
        Combo3->hide();
        Combo1->setEditText(UnitCelsius);
        showUnit(UnitCelsius);
        filling = false;
    }
    changed = false;
    cmdOK->setEnabled(false);
}

void frmMESetting::showNothingRead(const Connection *connection)
{
    // No value, kind, caption or size of another point, and no default, stands for what was not
    // read; nothing is stored until the point is read.
    filling = true;
    // Emptying `loaded` keeps a later unit change from showing the previous point's values.
    loaded = ManualEntryPointSettings();
    loadedFound = false;
    for (int i = 0; i < MEFields::BoxCount; ++i)
        box(MEFields::Box(i))->clear();
    Combo1->show();
    Combo2->hide();
    Combo3->hide();
    Combo1->setEditText(QString());
    Text1->clear();
    showUnit(QString());
    filling = false;
    changed = false;
    showLook(noKindTitle(true, connection && connection->lastErrorIsLocked()), false);
    // The panel receives the reason and the status line's current text, and it disables the value
    // controls and buttons until a retry reads the point.
    unread->show(UnreadPanel::Reason(connection), StatusPanel1->text());
}

void frmMESetting::showLook(const QString &title, bool temperature)
{
    Frame2->setVisible(temperature);
    setWindowTitle(title);
    // Inside the main window the MDI frame carries the caption and has to fit the new fixed size,
    // so it is resized after setFixedSize.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame)
        frame->setWindowTitle(title);
    setFixedSize(Twips::pixelsX(InnerWidth),
                 Twips::pixelsY(temperature ? InnerHeightTemperature : InnerHeightPlain));
    if (frame)
        frame->adjustSize();
    placeButtons();
}

bool frmMESetting::isUnread() const { return unread->unread(); }

QString frmMESetting::unreadText() const { return unread->text(); }

void frmMESetting::FillControls()
{
    // A kind other than these three leaves the controls as they were, with `filling` never set.
    const QString &kind = loaded.FlagKey;
    if (kind != KindManualEntry && kind != KindTemperature && kind != KindSpeed)
        return;
    filling = true;
    const QString unit = loaded.UnitStr;
    Combo1->setVisible(kind == KindManualEntry);
    Combo2->setVisible(kind == KindTemperature);
    Combo3->setVisible(kind == KindSpeed);
    QString title;
    if (kind == KindManualEntry) {
        Combo1->setEditText(unit);
        title = TranslateMessage(QStringLiteral("Manual entry"), 36);
    } else if (kind == KindTemperature) {
        // Any unit but Fahrenheit shows as Celsius, and likewise any unit but Hz shows as RPM.
        Combo2->setCurrentIndex(unit == UnitFahrenheit ? 1 : 0);
        title = TranslateMessage(QStringLiteral("Dravon temperature"), 295);
        upDownPosition = MEFields::emissivityPosition(loaded.Z1);
        Text1->setText(MEFields::emissivityText(loaded.Z1));
    } else {
        Combo3->setCurrentIndex(unit == UnitHz ? 1 : 0);
        title = TranslateMessage(QStringLiteral("Dravon speed"), 296);
    }
    // The box texts are made for the unit chosen just above, so the unit boxes must be set first.
    showBoxes(MEFields::shownTexts(loaded, kind, chosenUnit()));
    showUnit(chosenUnit());
    helpContext = kind == KindTemperature ? 130 : 129;
    showLook(title, kind == KindTemperature);
    const MEFields::Clipboard &copied = MEFields::clipboard();
    // Pasting is only offered for settings copied from a point of the same kind.
    cmdPaste->setEnabled(copied.IsFilled && copied.FlagKey == kind);
    filling = false;
}

void frmMESetting::showBoxes(const MEFields::BoxTexts &texts)
{
    for (int i = 0; i < MEFields::BoxCount; ++i)
        box(MEFields::Box(i))->setText(texts[size_t(i)]);
}

QLineEdit *frmMESetting::box(MEFields::Box which) const
{
    // RangeLow, and any value outside the listed ones, gives the low range box.
    switch (which) {
    case MEFields::DangerHigh: return txtAHiD;
    case MEFields::WarningHigh: return txtAHiW;
    case MEFields::WarningLow: return txtALoW;
    case MEFields::DangerLow: return txtALoD;
    case MEFields::RangeHigh: return txtRangeHI;
    case MEFields::RangeLow: break;
    }
    return txtRangeLO;
}

QComboBox *frmMESetting::visibleUnitBox() const
{
    // isHidden is checked rather than isVisible because it tells the choice correctly even before
    // the window itself is shown.
    if (!Combo3->isHidden())
        return Combo3;
    if (!Combo2->isHidden())
        return Combo2;
    return Combo1;
}

QString frmMESetting::chosenUnit() const { return visibleUnitBox()->currentText(); }

void frmMESetting::showUnit(const QString &unit)
{
    for (QLabel *unitLabel : lblUnit)
        unitLabel->setText(unit);
}

void frmMESetting::markChanged()
{
    if (filling)
        return;
    changed = true;
    cmdOK->setEnabled(true);
}

// The boxes are refilled with the values from `loaded` as shownTexts gives them for the new unit,
// and the unit change itself then counts as an edit.
void frmMESetting::unitChosen(QComboBox *unitBox)
{
    // The loaded values in the new unit replace what was typed since the load.
    filling = true;
    showUnit(unitBox->currentText());
    showBoxes(MEFields::shownTexts(loaded, loaded.FlagKey, unitBox->currentText()));
    filling = false;
    markChanged();
}

void frmMESetting::setEmissivityPosition(int position)
{
    // For example, an up step from 100 gives 101, which is clamped back to 100, equals the current
    // position, and changes nothing; position 95 shows the factor 0.95.
    position = std::clamp(position, 80, 100);
    if (position == upDownPosition)
        return;
    upDownPosition = position;
    Text1->setText(MEFields::emissivityText(float(position) / 100));
    markChanged();
}

bool frmMESetting::SaveControls()
{
    QString refusal;
    if (store(refusal))
        return true;
    // A failed store keeps the edits and tells the user why in a message box.
    prompter().message(refusal, MsgButtons::OK, MsgIcon::Critical, 1, QStringLiteral("SaveControls"));
    return false;
}

bool frmMESetting::store(QString &refusal)
{
    // With no edits, or with a point that was never read, there is nothing to write, and that
    // counts as success.
    if (!changed || unread->unread())
        return true;
    Connection *connection = openMainConnection();
    if (!connection) {
        refusal = UnreadPanel::Reason(connection);
        return false;
    }
    MEFields::Edited edited;
    for (int i = 0; i < MEFields::BoxCount; ++i)
        edited.boxes[size_t(i)] = box(MEFields::Box(i))->text();
    edited.unit = chosenUnit();
    // The factor is written only for a point loaded as temperature whose temperature unit box is
    // shown.
    if (loaded.FlagKey == KindTemperature && !Combo2->isHidden())
        edited.emissivity = upDownPosition;
    // The settings and the mark of the alarm status go in one transaction: a mark the database
    // refuses takes the settings back with it.
    StoreResult result = StoreResult::Failed;
    QString refused;
    // A false from the step leaves the transaction uncommitted, so neither the settings nor the
    // mark are kept.
    const bool committed = inTransaction(*connection, [&] {
        result = WriteMEPointSettings(*connection, pointId, MEFields::changeOf(loaded, edited));
        if (result == StoreResult::UnitTooLong)
            return false;
        if (result == StoreResult::Failed) {
            refused = connection->lastError();
            return false;
        }
        if (!modONLINE::SetAlarmStatusMustUpdate(*connection)) {
            refused = modONLINE::AlarmStatusRefusal(*connection);
            return false;
        }
        return true;
    });
    if (!committed) {
        // The edits stay in the window, so that nothing typed is lost. What the database refused
        // is told as every window tells it; a unit too long never reached the database.
        if (result == StoreResult::UnitTooLong)
            refusal = QStringLiteral("The unit may be at most %1 characters long.").arg(UnitTextLimit);
        else
            refusal = ModShare::RefusedChangeText(!refused.isEmpty() ? refused : connection->lastError());
        return false;
    }
    bool readBack = true;
    // Only a Stored result reads the point back and announces the new limits to listeners of
    // pointLimitsChanged.
    if (result == StoreResult::Stored) {
        ManualEntryPointSettings stored;
        readBack = GetMEPointSettings(*connection, pointId, stored);
        if (readBack)
            loaded = stored;
        emit dataChanges().pointLimitsChanged(pointId);
    }
    changed = false;
    cmdOK->setEnabled(false);
    // A band that a lock kept from its record says "Not read" until its next refresh reads it.
    std::ignore = modONLINE::RefreshAlarmStatus(m_mainWindow.commandBar(), connection);
    refreshEditorList();
    // A unit change shows the stored values anew: until they are read again the window holds none.
    if (!readBack)
        showNothingRead(connection);
    return true;
}

void frmMESetting::refreshEditorList()
{
    // The database editor's value-point list is refilled only when that editor is loaded.
    if (frmDatabaseEdit *editor = frmDatabaseEdit::loaded())
        editor->RefillList(DatabaseEdit::Level::ValuePoint);
}

void frmMESetting::cmdCancel_Click()
{
    // Pending edits are dropped; in the main window the frame closes, and with it the window.
    changed = false;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void frmMESetting::cmdCopy_Click()
{
    if (unread->unread())
        return;
    MEFields::Clipboard &copied = MEFields::clipboard();
    // A box whose text is not a number leaves that slot of the clipboard as it was, and so does a
    // factor that is not a number.
    for (int i = 0; i < MEFields::BoxCount; ++i)
        if (const auto number = VB::numberFromText(box(MEFields::Box(i))->text()))
            copied.values[size_t(i)] = float(*number);
    copied.UnitStr = Combo1->currentText();
    copied.TempUnitIndex = Combo2->currentIndex();
    copied.SpeedUnitIndex = Combo3->currentIndex();
    // The copied kind comes from the unit box on show, tested in the same order as visibleUnitBox.
    copied.FlagKey = !Combo3->isHidden() ? KindSpeed : !Combo2->isHidden() ? KindTemperature : KindManualEntry;
    if (const auto factor = VB::numberFromText(Text1->text()))
        copied.Z1 = float(*factor);
    copied.IsFilled = true;
}

void frmMESetting::cmdPaste_Click()
{
    const MEFields::Clipboard &copied = MEFields::clipboard();
    if (!copied.IsFilled || unread->unread())
        return;
    // These texts change the boxes outside `filling`, so each one marks the window as changed.
    for (int i = 0; i < MEFields::BoxCount; ++i)
        box(MEFields::Box(i))->setText(MEFields::pastedText(copied.values[size_t(i)]));
    // Choosing the pasted unit keeps the pasted values in the boxes.
    filling = true;
    Combo1->setVisible(copied.FlagKey == KindManualEntry);
    Combo2->setVisible(copied.FlagKey == KindTemperature);
    Combo3->setVisible(copied.FlagKey == KindSpeed);
    if (copied.FlagKey == KindManualEntry)
        Combo1->setEditText(copied.UnitStr);
    else if (copied.FlagKey == KindTemperature)
        Combo2->setCurrentIndex(copied.TempUnitIndex);
    else
        Combo3->setCurrentIndex(copied.SpeedUnitIndex);
    showUnit(chosenUnit());
    filling = false;
    // The pasted factor is used only when the point shown was loaded as temperature;
    // setEmissivityPosition then clamps it to 80 through 100.
    if (loaded.FlagKey == KindTemperature) {
        const int position = MEFields::emissivityPosition(copied.Z1);
        if (position != upDownPosition)
            setEmissivityPosition(position);
    }
    markChanged();
}

void frmMESetting::openHelp()
{
    // The help viewer has no topics to open; the help file opens at its start.
    Q_UNUSED(helpContext);
    ProgramHelp::ShowHelp(globals().HelpFilePath, windowTitle());
}

void frmMESetting::changeEvent(QEvent *event)
{
    SettingPanels::KeepWhole(this, event);
    QWidget::changeEvent(event);
}

bool frmMESetting::eventFilter(QObject *watched, QEvent *event)
{
    // The click is consumed here, so the labels do nothing else with it.
    if ((watched == Image1 || watched == lbl_Emys_Info) && event->type() == QEvent::MouseButtonRelease) {
        openHelp();
        return true;
    }
    // A unit box emptied because nothing was read is no blank unit.
    if (watched == Combo1->lineEdit() && event->type() == QEvent::FocusOut && !unread->unread()
        && Combo1->currentText().trimmed().isEmpty()) {
        // A blank unit cannot be left.
        filling = true;
        // The text is written under `filling` so that the guard itself is no edit.
        Combo1->setEditText(QStringLiteral("  "));
        filling = false;
        Combo1->lineEdit()->selectAll();
        QApplication::beep();
        // The focus is given back on the next turn of the event loop, after the focus change in
        // progress has finished.
        QTimer::singleShot(0, Combo1, [box = Combo1] { box->setFocus(); });
    }
    if (watched == Combo1->lineEdit() && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Combo1, [box = Combo1] { box->lineEdit()->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void frmMESetting::AddToDatabaseEditor(DatabaseEditContributions &contributions)
{
    // The database editor gets a factory that makes a new settings window for each panel it shows.
    contributions.addPanel(DatabaseEdit::PanelKind::ManualEntrySettings,
                           DatabaseEdit::panelMadeBy([](MainWindowServices &mainWindow) -> SettingPanel * {
                               return new frmMESetting(mainWindow);
                           }));
}
