/*
 * Lets the user store manual-entry values one at a time. The user picks a point in a plant tree,
 * sets the measurement date and time, and types a value into Readout with the on-screen keypad or
 * the keyboard. Enter then stores the value and the alarm-status mark in one transaction.
 * ShowManualEntry keeps a single window in globals().KeypadWindow, placed in the main window's
 * child area. Tree clicks fill deeper levels, turn the keypad on for points and read the point's
 * unit; a read that fails is kept in `unread` and retried at the user's next action. Closing marks
 * the alarm status for update when any value was stored, and closes the trend window.
 */
#include "manualentry/forms/frmKeypad.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/tree_loading.h"
#include "manualentry/forms/frmMETrend.h"
#include "manualentry/keypad_input.h"
#include "manualentry/me_settings.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/sql/connection.h"
#include "shared/forms/next_action_watch.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/numeric_text_box.h"
#include "shared/forms/main_window_services.h"
#include "shared/date_range.h"
#include "shared/typed_date.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

namespace {

// Used both as the widget's object name and as its name in the Forms registry.
const QString KeypadWindowName = QStringLiteral("frmKeypad");
// The sizes are in twips; buildControls turns them into pixels through Twips.
constexpr double KeypadWidth = 7320;
constexpr double KeypadHeight = 5055;

QString keypadMsg(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// Every text of the window uses Tahoma; only the size and the bold flag change.
QFont keypadFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Null when the global holds no keypad, in which case ShowManualEntry builds a new one.
frmKeypad *keypadWindow()
{
    return qobject_cast<frmKeypad *>(globals().KeypadWindow.data());
}

} // namespace

// The controls are built first, because the watch refers to cmdTerminare. Form_Load comes last and
// fills the tree.
frmKeypad::frmKeypad(MainWindowServices &mainWindow, QWidget *parent)
    : QWidget(parent), m_mainWindow(mainWindow)
{
    setObjectName(KeypadWindowName);
    buildControls();
    // The settings a lock kept from the keypad are read again at the user's next action in it.
    readAgainWatch = new NextActionWatch(*this, [this] {
        if (!unread.isEmpty())
            tvTreeView_NodeClick();
    }, this);
    readAgainWatch->passOver(cmdTerminare);
    Forms::add(this, KeypadWindowName);
    Form_Load();
}

// An existing keypad is reused. A new one goes into its own subwindow, which is fixed in size and
// deleted on close. The subwindow is centred and clamped to the top-left corner: a 500-wide
// subwindow in an 800-wide viewport gets x 150, and in a 400-wide viewport gets x 0.
frmKeypad *frmKeypad::ShowManualEntry(MainWindowServices &main)
{
    frmKeypad *window = keypadWindow();
    if (!window) {
        window = new frmKeypad(main);
        globals().KeypadWindow = window;
        QMdiArea &area = main.childArea();
        QMdiSubWindow *sub = area.addSubWindow(
            window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setFixedSize(sub->sizeHint());
        // Centred in the child area.
        const QSize room = area.viewport()->size();
        sub->move(std::max(0, (room.width() - sub->width()) / 2),
                  std::max(0, (room.height() - sub->height()) / 2));
    }
    window->show();
    // Inside a subwindow it is the frame that is raised and made active; otherwise the widget
    // raises itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->show();
        sub->raise();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        window->raise();
    }
    return window;
}

void frmKeypad::buildControls()
{
    // The window has no layout: every control is placed by hand in twips, so a change of size
    // means moving the geometries too.
    setFixedSize(Twips::pixelsX(KeypadWidth), Twips::pixelsY(KeypadHeight));
    setFont(keypadFont(8.25));
    const QString readoutStyle = QStringLiteral("background-color: #80FF80;");

    lblStart = new QLabel(QStringLiteral("Label1"), this);
    lblStart->setFont(keypadFont(12));
    lblStart->setGeometry(Twips::toPixels(300, 60, 6900, 330));
    txtDate = new QLineEdit(this);
    txtDate->setFont(keypadFont(12));
    txtDate->setAlignment(Qt::AlignRight);
    txtDate->setGeometry(Twips::toPixels(300, 420, 2412, 315));
    cmdCalendar1 = new QPushButton(QStringLiteral("..."), this);
    cmdCalendar1->setGeometry(Twips::toPixels(2760, 420, 315, 315));
    txtOra = new QLineEdit(this);
    txtOra->setFont(keypadFont(12));
    txtOra->setAlignment(Qt::AlignRight);
    txtOra->setGeometry(Twips::toPixels(1440, 840, 1272, 315));

    // The keypad, in the place of its frame.
    const double fx = 180, fy = 1500;
    Readout = new QLineEdit(QStringLiteral("0"), this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setFont(keypadFont(12, true));
    Readout->setAlignment(Qt::AlignRight);
    Readout->setStyleSheet(readoutStyle);
    Readout->setGeometry(Twips::toPixels(fx + 120, fy + 240, 1692, 372));
    lblUnit = new QLabel(QStringLiteral("grd"), this);
    lblUnit->setFont(keypadFont(12, true));
    lblUnit->setFrameShape(QFrame::Box);
    lblUnit->setAlignment(Qt::AlignCenter);
    lblUnit->setAutoFillBackground(true);
    lblUnit->setStyleSheet(readoutStyle);
    lblUnit->setGeometry(Twips::toPixels(fx + 1860, fy + 240, 912, 372));
    // Indexed by (digit - 1) / 3, so the row of 7 8 9 is on top. For example, digit 5 gives row 1
    // and column 1, which places it at left fx + 720 and top fy + 1332.
    const int rowTops[] = {1932, 1332, 732};   // 1 2 3, 4 5 6, 7 8 9
    for (int digit = 0; digit <= 9; ++digit) {
        auto *button = new QPushButton(QString::number(digit), this);
        button->setObjectName(QStringLiteral("Number%1").arg(digit));
        button->setFont(keypadFont(9.75, true));
        // The keys never take keyboard focus, so typing keeps going to Readout.
        button->setFocusPolicy(Qt::NoFocus);
        if (digit == 0) {
            button->setGeometry(Twips::toPixels(fx + 120, fy + 2532, 1080, 480));
        } else {
            const int row = (digit - 1) / 3;
            const int column = (digit - 1) % 3;
            button->setGeometry(
                Twips::toPixels(fx + 120 + 600 * column, fy + rowTops[row], 480, 480));
        }
        connect(button, &QPushButton::clicked, this, [this, digit] { Number_Click(digit); });
        // Number is indexed by the digit itself; ActivateCalc walks it to turn the keys on and
        // off.
        Number[size_t(digit)] = button;
    }
    // Every key is 480 twips wide. The Enter key is 1080 high, so it spans two rows.
    const auto key = [&](const QString &text, double left, double top, double height) {
        auto *button = new QPushButton(text, this);
        button->setFont(keypadFont(9.75, true));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(Twips::toPixels(fx + left, fy + top, 480, height));
        return button;
    };
    Decimal = key(QStringLiteral("."), 1320, 2532, 480);
    Cancel = key(QStringLiteral("C"), 2100, 732, 480);
    CancelEntry = key(QStringLiteral("CE"), 2100, 1320, 480);
    cmdEnter = key(QStringLiteral("->"), 2100, 1920, 1080);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    connect(Decimal, &QPushButton::clicked, this, &frmKeypad::Decimal_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmKeypad::Cancel_Click);
    connect(CancelEntry, &QPushButton::clicked, this, &frmKeypad::CancelEntry_Click);
    connect(cmdEnter, &QPushButton::clicked, this, &frmKeypad::cmdEnter_Click);

    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setGeometry(Twips::toPixels(3240, 420, 3912, 3552));
    cmdShowTrend = new QPushButton(QIcon::fromTheme(QStringLiteral("view-statistics")), QString(), this);
    cmdShowTrend->setGeometry(Twips::toPixels(3240, 4080, 672, 552));
    cmdShowTrend->setIconSize(QSize(Twips::pixelsX(400), Twips::pixelsY(400)));
    Check1 = new QCheckBox(this);
    Check1->setGeometry(Twips::toPixels(3990, 4320, 2300, 285));
    cmdTerminare = new QPushButton(QIcon::fromTheme(QStringLiteral("application-exit")), QString(), this);
    cmdTerminare->setGeometry(Twips::toPixels(6360, 4080, 768, 552));
    cmdTerminare->setIconSize(QSize(Twips::pixelsX(400), Twips::pixelsY(400)));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new ElidedLabel(StatusBar1);
    StatusPanel1->setCutQuotedNameFirst(true);
    StatusBar1->addWidget(StatusPanel1, 1);
    const int barHeight = StatusBar1->sizeHint().height();
    // Without a layout the status bar is pinned to the bottom by hand, using its own preferred
    // height.
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);

    connect(cmdCalendar1, &QPushButton::clicked, this, &frmKeypad::cmdCalendar1_Click);
    connect(cmdShowTrend, &QPushButton::clicked, this, &frmKeypad::cmdShowTrend_Click);
    // The exit button closes the widget, so its unload runs through closeEvent.
    connect(cmdTerminare, &QPushButton::clicked, this, &QWidget::close);
    connect(txtDate, &QLineEdit::textChanged, this, &frmKeypad::txtDate_Change);
    connect(txtOra, &QLineEdit::textChanged, this, &frmKeypad::txtOra_Change);
    // A click, an expand and a collapse all re-evaluate the selected node, because expanding also
    // changes the selection to fill.
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    // The event filter handles Enter in these four widgets and filters the keys typed into
    // Readout.
    for (QWidget *w : std::initializer_list<QWidget *>{Readout, txtDate, txtOra, tvTreeView})
        w->installEventFilter(this);
}

// `stored` counts the values stored since opening. The current time is split into a whole day and
// its fraction: 45000.75 gives chosenDate 45000 and chosenTime 0.75. Setting the two boxes fires
// their change handlers, which check them.
void frmKeypad::Form_Load()
{
    stored = 0;
    Check1->setText(keypadMsg("Update alarms status", 32));
    setWindowTitle(keypadMsg("Manual entry transfer", 297));
    cmdEnter->setToolTip(keypadMsg("Save", 131));
    cmdCalendar1->setToolTip(keypadMsg("Change", 27));
    cmdTerminare->setToolTip(keypadMsg("Exit", 16));
    cmdShowTrend->setToolTip(keypadMsg("Show", 96));

    transDate = VB::now();
    chosenDate = std::floor(transDate);
    chosenTime = transDate - chosenDate;
    txtDate->setText(VB::formatDate(chosenDate, QStringLiteral("Short Date")));
    txtOra->setText(VB::formatDate(transDate, QStringLiteral("hh:nn")));
    Readout->clear();

    Globals &g = globals();
    // Without a connection the tree stays empty.
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePlants(*connection, tvTreeView->tree(), g.ActiveDatabaseName,
                                    g.ActiveFilterID, g.ActiveFilterName, {});
    // The plants show under the open root.
    tvTreeView->tree().setExpanded(QStringLiteral("R"), true);
    // The trend button stays off until a point is selected.
    cmdShowTrend->setEnabled(false);
}

// Turning the keypad off also empties the readout and the unit, so a value typed for another point
// cannot be stored.
void frmKeypad::ActivateCalc(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Decimal, Cancel, CancelEntry, cmdEnter,
                                                       lblUnit, Readout})
        w->setEnabled(on);
    for (QPushButton *n : Number)
        n->setEnabled(on);
    if (!on) {
        Readout->clear();
        lblUnit->clear();
    }
}

// The id is parsed from the selected node's key; its first letter says what kind of node it is.
std::int32_t frmKeypad::selectedPointId() const
{
    return DatabaseEdit::parseNodeKey(tvTreeView->tree().selectedKey()).id;
}

// A failed read gives the connection's error, or "No data" when there is none. The reason is
// appended to the path already in the status line, and the watch is armed so the read is retried.
// A successful read disarms the watch and shows the unit. The trend window follows the point only
// while it is visible.
void frmKeypad::UpdateMEControls()
{
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const std::int32_t pointId = selectedPointId();
    modManualEntry::ManualEntryPointSettings settings;
    if (!modManualEntry::GetMEPointSettings(*connection, pointId, settings)) {
        // No other point's unit stands beside the readout, and no value is taken for a point
        // whose unit is not known.
        unread = connection->lastError().isEmpty()
                     ? keypadMsg("No data", 161)
                     : connection->lastError();
        ActivateCalc(false);
        showStatus(StatusPanel1->text() + QStringLiteral(": ") + unread);
        readAgainWatch->setArmed(true);
        return;
    }
    unread.clear();
    readAgainWatch->setArmed(false);
    lblUnit->setText(settings.UnitStr);
    if (trendWindow && trendWindow->isVisible()) {
        trendWindow->setPointID(pointId);
        trendWindow->RefreshDraw();
    }
}

void frmKeypad::tvTreeView_NodeClick()
{
    unread.clear();
    readAgainWatch->setArmed(false);
    const QString key = tvTreeView->tree().selectedKey();
    const QChar letter = key.isEmpty() ? QChar() : key.front();
    const std::int32_t id = DatabaseEdit::parseNodeKey(key).id;
    Connection *connection = openMainConnection();
    const auto selectPoint = [this] {
        showStatus(keypadMsg("Select a manual entry point!", 299));
        cmdShowTrend->setEnabled(false);
        ActivateCalc(false);
    };
    if (letter == QLatin1Char('M') || letter == QLatin1Char('I')) {
        selectPoint();
        if (connection) {
            if (letter == QLatin1Char('M'))
                modDatabase::FillTreePoints(*connection, tvTreeView->tree(), id,
                                            globals().ActiveFilterID);
            else
                modDatabase::FillTreeMachines(*connection, tvTreeView->tree(), id,
                                              globals().ActiveFilterID);
        }
    } else if (letter == QLatin1Char('H')
               || ((letter == QLatin1Char('T') || letter == QLatin1Char('Z'))
                   && globals().HiddenEditMode)) {
        cmdShowTrend->setEnabled(true);
        const KeyedTreeNode node = tvTreeView->tree().node(key);
        const KeyedTreeNode machine = node.parent();
        // The status line shows the path as grandparent\parent\node.
        showStatus(machine.parent().text() + QLatin1Char('\\') + machine.text() + QLatin1Char('\\')
                   + node.text());
        ActivateCalc(true);
        // The keypad is turned on before the read, and UpdateMEControls turns it off again when
        // the point's settings cannot be read.
        UpdateMEControls();
    } else if (letter == QLatin1Char('T') || letter == QLatin1Char('Z')) {
        // Temperature and speed values come from the instrument.
    } else {
        selectPoint();
    }
}

void frmKeypad::showStatus(const QString &line)
{
    StatusPanel1->setText(line);
    StatusPanel1->setToolTip(line);
}

// The cursor goes to the end with no selection, so keyboard typing carries on after what the keys
// built.
void frmKeypad::FocusReadout()
{
    Readout->setFocus();
    Readout->setCursorPosition(int(Readout->text().size()));
    Readout->deselect();
}

// Keypad::PressDigit builds the new text from the old one; the keypad buttons only replace the
// whole text.
void frmKeypad::Number_Click(int digit)
{
    Readout->setText(Keypad::PressDigit(Readout->text(), digit));
    FocusReadout();
}

void frmKeypad::Decimal_Click()
{
    Readout->setText(Keypad::PressDecimal(Readout->text()));
    FocusReadout();
}

void frmKeypad::Cancel_Click()
{
    Readout->setText(Keypad::PressBack(Readout->text()));
    FocusReadout();
}

void frmKeypad::CancelEntry_Click()
{
    Readout->clear();
    FocusReadout();
}

// The enabled check is needed because Enter in Readout calls this directly. Only H nodes are
// stored here: a T or Z node in hidden edit mode turns the keypad on but stores nothing. The date
// is checked again, since Enter does not pass through txtDate_Change.
void frmKeypad::cmdEnter_Click()
{
    if (!cmdEnter->isEnabled())
        return;
    const QString key = tvTreeView->tree().selectedKey();
    if (!key.startsWith(QLatin1Char('H')))
        return;
    if (!dateAccepted()) {
        refuseDate();
        return;
    }
    const std::optional<float> value = Keypad::ReadoutValue(Readout->text());
    if (!value) {
        // The box is named, with what it holds, below the fixed text.
        prompter().message(QStringLiteral("Invalid numeric entry\r\n\r\n")
                               + keypadMsg("Value", 359) + QStringLiteral(": \"")
                               + Readout->text() + QLatin1Char('"'),
                           MsgButtons::OK, MsgIcon::None, 1, QStringLiteral("Tavrel"));
        modGeneral::SelectAllText(Readout);
        Readout->setFocus();
        return;
    }
    Connection *connection = openMainConnection();
    // The value and the mark of the alarm status go in one transaction: a mark the database
    // refuses takes the value back with it, so that no stored value is left unjudged.
    QString refusal;
    const bool saved = connection && inTransaction(*connection, [&] {
        if (!modManualEntry::SaveMEValue(*connection, selectedPointId(), *value,
                                         measurementDate(), transDate)) {
            refusal = connection->lastError();
            return false;
        }
        if (!modONLINE::WriteAlarmStatusUpdated(*connection, true)) {
            refusal = modONLINE::AlarmStatusRefusal(*connection);
            return false;
        }
        return true;
    });
    if (!saved) {
        // Nothing was stored: nothing is counted and the alarm status is not marked.
        if (refusal.isEmpty() && connection)
            refusal = connection->lastError();
        prompter().message(refusal, MsgButtons::OK, MsgIcon::Critical, 1,
                           QStringLiteral("SaveMEValue"));
        return;
    }
    // The count tells Form_Unload whether the alarm status must be marked on close.
    ++stored;
    // Other views showing this point learn that its data changed.
    emit dataChanges().pointDataChanged(selectedPointId());
    UpdateMEControls();
    // A band that a lock kept from its record says "Not read" until its next refresh reads it.
    std::ignore = modONLINE::RefreshAlarmStatus(m_mainWindow.commandBar(), connection);
    // Focus goes back to the tree, ready for the next point.
    tvTreeView->setFocus();
}

void frmKeypad::showMeasurementDate()
{
    lblStart->setText(VB::formatDate(measurementDate(), QStringLiteral("Long Date"))
                      + QStringLiteral(" - ")
                      + VB::formatDate(measurementDate(), QStringLiteral("hh:nn:ss")));
}

// The date is accepted only when it can be read and lies within DateRange.
bool frmKeypad::dateAccepted() const
{
    const std::optional<double> date = TypedDate::DateFromText(txtDate->text());
    return date && DateRange::contains(*date);
}

// Only a readable date that is out of range is told to the user. An unreadable one is just
// selected, since lblStart already says it is invalid.
void frmKeypad::refuseDate()
{
    const QString typed = txtDate->text();
    if (TypedDate::DateFromText(typed))
        prompter().message(DateRange::outsideMessage(typed), MsgButtons::OK, MsgIcon::Exclamation,
                           1, QStringLiteral("Tavrel"));
    txtDate->setFocus();
    txtDate->selectAll();
}

// On a refused date, chosenDate keeps its previous value and the keypad goes off until the box
// holds an accepted date.
void frmKeypad::txtDate_Change()
{
    const std::optional<double> date = TypedDate::DateFromText(txtDate->text());
    if (!date) {
        lblStart->setText(keypadMsg("Invalid date", 298) + QStringLiteral(" - ")
                          + VB::formatDate(chosenTime, QStringLiteral("hh:nn:ss")));
        ActivateCalc(false);
        return;
    }
    // A date the program's formats cannot show is kept in the box, but nothing is stored for it.
    if (!DateRange::contains(*date)) {
        lblStart->setText(DateRange::outsideMessage(txtDate->text()));
        ActivateCalc(false);
        return;
    }
    chosenDate = *date;
    showMeasurementDate();
    ActivateCalc(true);
}

// On an unreadable time, chosenTime keeps its previous value; the label shows the chosen date with
// the invalid-date text.
void frmKeypad::txtOra_Change()
{
    const std::optional<double> time = TypedDate::TimeFromText(txtOra->text());
    if (!time) {
        lblStart->setText(VB::formatDate(chosenDate, QStringLiteral("Long Date"))
                          + QStringLiteral(" - ") + keypadMsg("Invalid date", 298));
        ActivateCalc(false);
        return;
    }
    chosenTime = *time;
    // The date box may still hold a date that is refused: it keeps its message.
    if (!dateAccepted()) {
        txtDate_Change();
        return;
    }
    showMeasurementDate();
    ActivateCalc(true);
}

// The calendar opens on chosenDate. Setting the date box runs txtDate_Change, which checks the
// date and updates chosenDate.
void frmKeypad::cmdCalendar1_Click()
{
    frmCalendar calendar(&m_mainWindow.ownerWindow());
    calendar.setValDate(chosenDate);
    const QPoint below = cmdCalendar1->mapToGlobal(QPoint(cmdCalendar1->width(), 0));
    calendar.move(below);
    calendar.exec();
    txtDate->setText(VB::formatDate(calendar.ValDate(), QStringLiteral("Short Date")));
}

// The trend window is opened once and kept in trendWindow. When it sits inside a frame, that frame
// is shown too.
void frmKeypad::showTrendWindow()
{
    if (!trendWindow) {
        trendWindow = METrendWindows::OpenMETrendWindow(&m_mainWindow, 0);
        // The value just typed is the one to look at: the newest.
        trendWindow->setCursorOnNewest(true);
    }
    QWidget *frame = trendWindow->parentWidget() ? trendWindow->parentWidget() : trendWindow.data();
    frame->show();
    trendWindow->show();
}

void frmKeypad::cmdShowTrend_Click()
{
    showTrendWindow();
    // Now that the trend window is visible, UpdateMEControls points it at the selected point and
    // redraws it.
    UpdateMEControls();
}

// Only key presses are handled. In Readout, Enter stores the value, and a printable key that
// FilterNumericKey turns into 0 is swallowed. In the other widgets, Enter moves focus from tree to
// date, then time, then readout. The key is still passed on, except when the date is readable but
// out of range.
bool frmKeypad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == Readout) {
        if (enter) {
            cmdEnter_Click();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text.front().unicode() >= 32) {
            int ascii = text.front().unicode();
            modGeneral::FilterNumericKey(ascii);
            return ascii == 0;
        }
        return false;
    }
    if (!enter)
        return false;
    if (watched == txtDate && TypedDate::DateFromText(txtDate->text()) && !dateAccepted()) {
        refuseDate();
        return true;
    }
    QLineEdit *next = nullptr;
    if (watched == tvTreeView && tvTreeView->tree().selectedKey().startsWith(QLatin1Char('H')))
        next = txtDate;
    else if (watched == txtDate)
        next = txtOra;
    else if (watched == txtOra)
        next = Readout;
    if (next) {
        next->setFocus();
        next->selectAll();
    }
    return false;
}

// closeOnce uses `unloaded` so Form_Unload runs a single time.
void frmKeypad::closeEvent(QCloseEvent *event)
{
    ChildFrame::closeOnce(this, event, unloaded, [this] {
        Form_Unload();
        return true;
    });
}

void frmKeypad::Form_Unload()
{
    // Each stored value committed with its own mark already; this one only asks again at the
    // end of the entry, so a refusal here leaves no value unjudged and is not told.
    if (stored > 0) {
        if (Connection *connection = openMainConnection()) {
            std::ignore = modONLINE::SetAlarmStatusMustUpdate(*connection);
            std::ignore = modONLINE::RefreshAlarmStatus(m_mainWindow.commandBar(), connection);
        }
    }
    // The trend window opened from the keypad closes with it.
    if (trendWindow)
        trendWindow->close();
}
