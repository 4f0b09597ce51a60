/*
 * Runs deletions of old measurements, and an engine-dependent statistics update or
 * repair-and-compact, from a fixed dialog. Two options are offered, a date cut-off picked with a
 * calendar and a number of newest measurements to keep typed or stepped with a reversed scroll
 * bar, and the dialog itself keeps them mutually exclusive. Every change of option, date or run
 * state ends in RefreshCtrl, which derives all enabled states from the two radio buttons and
 * running_. A deletion goes through runDeletion, whose progress callback draws the bar and yields
 * to the event loop so Escape or Cancel can set the global AbortFlag. While running_ is set,
 * Cancel, Escape and the window's close box never close the dialog.
 */
#include "database/admin/forms/frmMaintenance.h"

#include "database/admin/database_compact.h"
#include "database/admin/maintenance_deletes.h"
#include "database/connection/open_database.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/sql/connection.h"
#include "platform/vb/vbformat.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/busy_pointer.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/progress_bar.h"
#include "shared/translation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

using ModShare::TranslateMessage;

namespace {

// The colour of every bar of the window (dark blue, as 0x00BBGGRR).
constexpr quint32 MaintenanceBarColor = 0xC00000;

// Converts the day number with VB::fromDayNumber and formats only its date in the current locale,
// so the time of day is not shown.
QString maintenanceDate(double day, QLocale::FormatType format)
{
    return QLocale().toString(VB::fromDayNumber(day).date(), format);
}

} // namespace

frmMaintenance::frmMaintenance(MainWindowServices &mainWindow)
    : QDialog(&mainWindow.ownerWindow()), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmMaintenance"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Registers the dialog with Forms under its object name, and the destructor removes it, so the
    // entry lasts exactly as long as the object.
    Forms::add(this, QStringLiteral("frmMaintenance"));

    auto *layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    auto *grid1 = new QGridLayout(Frame1);
    Option1_0 = new QRadioButton(Frame1);
    Label1 = new QLabel(Frame1);
    lblStart = new QLabel(Frame1);
    lblStart->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtStartDate = new QLineEdit(Frame1);
    txtStartDate->setReadOnly(true);
    cmdCalendar1 = new QPushButton(QStringLiteral("..."), Frame1);
    cmdCalendar1->setAutoDefault(false);
    // Sizes given in twips, the unit of the designed layout, are converted to pixels through
    // Twips.
    cmdCalendar1->setFixedWidth(Twips::pixelsX(375));
    Check1 = new QCheckBox(Frame1);
    grid1->addWidget(Option1_0, 0, 0);
    grid1->addWidget(Label1, 0, 1, 1, 3);
    grid1->addWidget(lblStart, 1, 1);
    grid1->addWidget(txtStartDate, 1, 2);
    grid1->addWidget(cmdCalendar1, 1, 3);
    grid1->addWidget(Check1, 2, 1, 1, 3);

    Frame2 = new QGroupBox(this);
    auto *grid2 = new QGridLayout(Frame2);
    Option1_1 = new QRadioButton(Frame2);
    Label2 = new QLabel(Frame2);
    Label3 = new QLabel(Frame2);
    txtNoRecords = new QLineEdit(Frame2);
    txtNoRecords->setFixedWidth(Twips::pixelsX(735));
    UpDown1 = new QScrollBar(Qt::Vertical, Frame2);
    // The up-down holds minus the count: the upper arrow of a scroll bar lowers its value, and
    // here it counts up.
    UpDown1->setRange(-1000, 0);
    // The bar is as high as the text box, so its two arrows sit beside it like an up-down control.
    UpDown1->setFixedHeight(txtNoRecords->sizeHint().height());
    Label4 = new QLabel(Frame2);
    Check2 = new QCheckBox(Frame2);
    auto *phrase = new QHBoxLayout;
    phrase->addWidget(Label3);
    phrase->addWidget(txtNoRecords);
    phrase->addWidget(UpDown1);
    phrase->addWidget(Label4);
    phrase->addStretch();
    grid2->addWidget(Option1_1, 0, 0);
    grid2->addWidget(Label2, 0, 1);
    grid2->addLayout(phrase, 1, 1);
    grid2->addWidget(Check2, 2, 1);

    picProgress = new PictureBoxWidget(this);
    picProgress->setFixedHeight(Twips::pixelsY(195));
    auto *buttons = new QHBoxLayout;
    cmdUpdate = new QPushButton(this);
    cmdUpdate->setAutoDefault(false);
    cmdOk = new QPushButton(this);
    // Enter runs the chosen deletion through OK; the other buttons are not auto-default, so
    // focusing them never takes Enter away from OK.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdUpdate, 2);
    buttons->addWidget(cmdOk, 1);
    buttons->addWidget(cmdCancel, 1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(picProgress);
    layout->addLayout(buttons);
    // A fixed dialog of the designed width, as high as its rows need.
    setMinimumWidth(Twips::pixelsX(5325));
    // SetFixedSize pins the dialog to its layout's size hint, and the minimum width above keeps
    // that hint at least the designed width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading: the texts, the defaults, then the engine's third button.
    setWindowTitle(TranslateMessage(QStringLiteral("Delete old measurement"), 151));
    cmdCalendar1->setToolTip(TranslateMessage(QStringLiteral("Change"), 27));
    Label1->setText(TranslateMessage(QStringLiteral("Delete all measurements older than"), 152));
    Label2->setText(TranslateMessage(QStringLiteral("Delete all measurements excluding"), 153));
    Label3->setText(TranslateMessage(QStringLiteral("last"), 154));
    Label4->setText(TranslateMessage(QStringLiteral("Measurements"), 155).toLower());
    Check1->setText(TranslateMessage(QStringLiteral("Delete associated notes"), 156));
    Check2->setText(Check1->text());
    cmdOk->setText(TranslateMessage(QStringLiteral("Ok"), 91));
    cmdCancel->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
    cmdUpdate->setText(TranslateMessage(QStringLiteral("Update statistics"), 157));
    // The two radio buttons have different parents, so Qt's exclusivity would not link them;
    // chooseOption does it instead, and both may start unchecked.
    Option1_0->setAutoExclusive(false);
    Option1_1->setAutoExclusive(false);
    txtNoRecords->setText(QStringLiteral("30"));
    // The bar holds minus the count, so a text of 30 means a value of -30.
    UpDown1->setValue(-30);
    // The default cut-off is the current moment minus 90 days.
    cutOffDate_ = VB::now() - 90;
    // Neither option is checked yet, so this leaves OK and every field of both options disabled,
    // with only the radio buttons usable.
    RefreshCtrl();
    // The third button follows the engine: hidden for Oracle, retitled for Access, otherwise left
    // as the statistics update, matching the dispatch in cmdUpdate_Click.
    switch (globals().ActiveServerKind) {
    case int(ServerKind::Oracle):
        cmdUpdate->setVisible(false);
        break;
    case int(ServerKind::MsAccess):
        cmdUpdate->setText(TranslateMessage(QStringLiteral("Repair and compact"), 482));
        break;
    default:
        break;
    }

    connect(Option1_0, &QRadioButton::clicked, this, [this] { chooseOption(0); });
    connect(Option1_1, &QRadioButton::clicked, this, [this] { chooseOption(1); });
    // The filter lets a click on an option's text choose that option, as a click on the radio
    // button does.
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
    connect(cmdCalendar1, &QPushButton::clicked, this, &frmMaintenance::pickDate);
    // With no option checked nothing runs, and RefreshCtrl keeps OK disabled in that case anyway.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (Option1_0->isChecked())
            Delete0();
        else if (Option1_1->isChecked())
            Delete1();
    });
    // Cancel goes through reject, which during a run only asks it to stop.
    connect(cmdCancel, &QPushButton::clicked, this, &frmMaintenance::reject);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmMaintenance::cmdUpdate_Click);
    // The text shows the negated value: the upper arrow takes -30 to -31, and the box then reads
    // 31.
    connect(UpDown1, &QScrollBar::valueChanged, this,
            [this](int value) { txtNoRecords->setText(QString::number(-value)); });
    // Only whole numbers from 0 to 1000 move the bar; other text leaves it where it was, and
    // Delete1 reads the text itself.
    connect(txtNoRecords, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool whole = false;
        const int value = text.trimmed().toInt(&whole);
        if (whole && value >= 0 && value <= 1000) {
            // Without the blocker the bar's valueChanged would rewrite the text being typed, for
            // example turning " 45" into "45" under the cursor.
            const QSignalBlocker quiet(UpDown1);
            UpDown1->setValue(-value);
        }
    });
}

frmMaintenance::~frmMaintenance()
{
    Forms::remove(this);
}

void frmMaintenance::RefreshCtrl()
{
    // The label gets the long form of the date, the read-only box the short one.
    lblStart->setText(maintenanceDate(cutOffDate_, QLocale::LongFormat));
    txtStartDate->setText(maintenanceDate(cutOffDate_, QLocale::ShortFormat));
    const bool byDate = Option1_0->isChecked();
    const bool byCount = Option1_1->isChecked();
    // While a run goes, nothing that chooses or changes a run can be used: the run yields to the
    // event loop between its batches, and a calendar opened then would hold the run until it
    // closed.
    const bool idle = !running_;
    Option1_0->setEnabled(idle);
    Option1_1->setEnabled(idle);
    for (QWidget *w : {static_cast<QWidget *>(cmdCalendar1), static_cast<QWidget *>(txtStartDate),
                       static_cast<QWidget *>(lblStart), static_cast<QWidget *>(Check1)})
        w->setEnabled(byDate && idle);
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(txtNoRecords),
                       static_cast<QWidget *>(UpDown1), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(Check2)})
        w->setEnabled(byCount && idle);
    // OK needs an idle dialog and a chosen option.
    cmdOk->setEnabled(idle && (byDate || byCount));
}

// Checks exactly one option, because auto-exclusivity is off.
void frmMaintenance::chooseOption(int index)
{
    Option1_0->setChecked(index == 0);
    Option1_1->setChecked(index == 1);
    RefreshCtrl();
}

bool frmMaintenance::eventFilter(QObject *watched, QEvent *event)
{
    // During a run, label clicks cannot change the option. The event still goes on to the base
    // class and is not consumed.
    if (event->type() == QEvent::MouseButtonRelease && !running_) {
        if (watched == Label1)
            chooseOption(0);
        else if (watched == Label2)
            chooseOption(1);
    }
    return QDialog::eventFilter(watched, event);
}

void frmMaintenance::pickDate()
{
    if (running_)
        return;
    // The calendar is modal and opens at the right edge of the button.
    frmCalendar calendar(&mainWindow_.ownerWindow());
    calendar.setValDate(cutOffDate_);
    calendar.move(cmdCalendar1->mapToGlobal(QPoint(cmdCalendar1->width(), 0)));
    calendar.exec();
    // The date is read back from the calendar however it was closed.
    cutOffDate_ = calendar.ValDate();
    RefreshCtrl();
}

void frmMaintenance::setRunning(bool running)
{
    running_ = running;
    // On top of what RefreshCtrl disables, a run also disables Cancel and the third button.
    cmdCancel->setEnabled(!running);
    cmdUpdate->setEnabled(!running);
    RefreshCtrl();
}

bool frmMaintenance::showProgress(double fraction, const QString &text)
{
    ModShare::DrawProgressBar(picProgress->picture(), float(fraction), text, MaintenanceBarColor,
                              false);
    picProgress->update();
    // Escape reaches the window between two batches.
    QCoreApplication::processEvents();
    // Returns false once Escape or Cancel has set AbortFlag; the deletion callback passes that on
    // and the run stops after its current batch.
    return !globals().AbortFlag;
}

template <typename Run> void frmMaintenance::runDeletion(Run &&run)
{
    Connection *connection = openMainConnection();
    // A missing connection, or a run already going, leaves everything untouched.
    if (!connection || running_)
        return;
    // The run's event processing could destroy the window. The callback then returns false, which
    // stops the run, and the function leaves without touching any member.
    const QPointer<frmMaintenance> self(this);
    modMaintenance::DeleteCounts counts;
    {
        BusyPointer busy;
        MainConnectionBusyScope connectionBusy;
        setRunning(true);
        // The flag is cleared before the run so an earlier Escape cannot stop it, and cleared
        // after so it does not carry over to later work.
        globals().AbortFlag = false;
        const QString text = TranslateMessage(QStringLiteral("Delete this measurement(s)"), 108);
        // Holds the last reported fraction. With four batches, DeleteUpToDate reports 0.9 × 2/5 =
        // 0.36 after the second, and an abort there leaves the bar at 0.36.
        double reached = 0;
        counts = run(*connection, [this, self, text, &reached](double fraction) {
            reached = fraction;
            return self && showProgress(fraction, text);
        });
        globals().AbortFlag = false;
        if (!self)
            return;
        // The bar stays where the run came to, and says how it ended, as the report does.
        const bool whole = !counts.failed() && !counts.aborted;
        showProgress(whole ? 1.0 : reached, modMaintenance::DeletionEndText(counts));
        setRunning(false);
    }
    // One report: what went and, after a failure, why the run ended.
    prompter().message(modMaintenance::DeletionReport(counts), MsgButtons::OK,
                       counts.failed() ? MsgIcon::Exclamation : MsgIcon::None);
    // Alarm status is touched only when the run removed something. A refusal to mark it for update
    // is reported, and the band is refreshed all the same.
    if (counts.any()) {
        if (Connection *open = openMainConnection()) {
            if (!modONLINE::SetAlarmStatusMustUpdate(*open))
                prompter().message(modONLINE::AlarmStatusRefusal(*open), MsgButtons::OK,
                                   MsgIcon::Exclamation);
            // Under another program's lock the band says that the record was not read; its next
            // refresh reads it again.
            std::ignore = modONLINE::RefreshAlarmStatus(mainWindow_.commandBar(), open);
        }
    }
}

void frmMaintenance::Delete0()
{
    // The time of day is dropped: a cut-off of 45000.75 is passed as day 45000.
    const int day = int(std::floor(cutOffDate_));
    const bool notes = Check1->isChecked();
    runDeletion([day, notes](Connection &connection,
                             const modMaintenance::DeleteProgress &progress) {
        return modMaintenance::DeleteUpToDate(connection, day, notes, progress);
    });
}

void frmMaintenance::Delete1()
{
    // ReadKeepCount gives 0 for text that is not a number, not finite, below 0.5 or beyond the int
    // range, and otherwise rounds: "2.4" keeps 2, while "0.4" becomes 0 and is refused here.
    const int keep = modMaintenance::ReadKeepCount(txtNoRecords->text());
    if (keep < 1) {
        prompter().message(QStringLiteral("The number of measurements to keep must be a whole "
                                          "number of at least 1."),
                           MsgButtons::OK, MsgIcon::Exclamation);
        txtNoRecords->setFocus();
        return;
    }
    const bool notes = Check2->isChecked();
    runDeletion([keep, notes](Connection &connection,
                              const modMaintenance::DeleteProgress &progress) {
        return modMaintenance::KeepNewest(connection, keep, notes, progress);
    });
}

void frmMaintenance::cmdUpdate_Click()
{
    if (running_)
        return;
    // SQL Server kinds update statistics and Access compacts; any other kind does nothing here.
    const int kind = globals().ActiveServerKind;
    if (kind == int(ServerKind::LocalSqlServer) || kind == int(ServerKind::NetworkSqlServer))
        updateStatistics();
    else if (kind == int(ServerKind::MsAccess))
        repairAndCompact();
}

void frmMaintenance::updateStatistics()
{
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    bool updated = false;
    {
        BusyPointer busy;
        setRunning(true);
        // Runs without progress or abort; setRunning only locks the controls meanwhile.
        updated = modDatabase::UpdateStatistics(*connection);
        setRunning(false);
    }
    QString report = updated ? TranslateMessage(QStringLiteral("Statistics are updated"), 149)
                             : TranslateMessage(QStringLiteral("Can't update statistics"), 150);
    report += QLatin1Char('!');
    // A refusal says why; a run the server counted as updating nothing has no reason to add.
    if (!updated && !connection->lastError().isEmpty())
        report += QStringLiteral("\r\n") + connection->lastError();
    prompter().message(report);
}

void frmMaintenance::repairAndCompact()
{
    const QPointer<frmMaintenance> self(this);
    showProgress(0.0, QStringLiteral("*"));
    modMaintenance::CompactOutcome outcome;
    {
        BusyPointer busy;
        setRunning(true);
        showProgress(0.1, QStringLiteral("*"));
        // The callback answers false each time it is asked, so this run never stops early.
        outcome = modMaintenance::RepairAndCompact(
            globals().MainConnection.get(), globals().ActiveDatabaseFile, [] { return false; });
        // A refused or failed run changed nothing: the bar says so, as the report does, rather
        // than stand full.
        if (self) {
            if (outcome.done)
                showProgress(1.0, QStringLiteral("*"));
            else
                showProgress(0.0, modMaintenance::CompactFailureText(outcome));
            setRunning(false);
        }
    }
    // Shown even when the window is gone, since the prompter does not depend on it.
    prompter().message(modMaintenance::CompactReport(outcome));
    // A run refused before the database was closed leaves everything open as it was.
    if (outcome.reopened)
        return;
    // The database opens again in every other case; that closes the other windows, this one
    // too, since they hold the connection that was closed.
    bool readOnly = false;
    Globals &g = globals();
    // Reopens the database, recording whether it opened read-only.
    g.ServerConnected = ModShareConnection::OpenServer(true, &readOnly);
    g.ActiveReadOnly = readOnly;
    // Without a database the commands that need one are disabled, as at a start without one.
    mainWindow_.refreshCommandBar();
    // The alarm band shows the record of the database as it opened now, or that none is open;
    // under another program's lock it says that the record was not read, and its next refresh
    // reads it again.
    std::ignore = modONLINE::RefreshAlarmStatus(mainWindow_.commandBar(), openMainConnection());
    // If the window is still open, it closes with Accepted.
    if (self && isVisible())
        done(QDialog::Accepted);
}

void frmMaintenance::keyPressEvent(QKeyEvent *event)
{
    // Escape during a run requests a stop and is consumed, so QDialog never sees it.
    if (running_ && event->key() == Qt::Key_Escape) {
        globals().AbortFlag = true;
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMaintenance::reject()
{
    // During a run, Cancel and Escape only request a stop and the window stays open.
    if (running_) {
        globals().AbortFlag = true;
        return;
    }
    QDialog::reject();
}

void frmMaintenance::closeEvent(QCloseEvent *event)
{
    // The title-bar close is ignored during a run; unlike Escape, it does not request a stop.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
