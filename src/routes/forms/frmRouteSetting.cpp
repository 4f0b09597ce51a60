#include "routes/forms/frmRouteSetting.h"

#include "hierarchy/alarm_limit_fields.h"
#include "measurements/direction_info.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/setting_panel_parts.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/forms/twips_placement.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/refused_change.h"
#include "shared/units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <tuple>

using ModShare::TranslateMessage;

namespace {

// A label whose text ends just left of the control it names.
QLabel *labelBefore(QWidget *frame, double right, double top)
{
    auto *label = new QLabel(frame);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::place(label, 60, top, right - 60, 255);
    return label;
}

} // namespace

frmRouteSetting::frmRouteSetting(MainWindowServices &mainWindow, QWidget *parent)
    : DirectionSettingPanel(QStringLiteral("frmRouteSetting"), parent), m_mainWindow(mainWindow)
{
    buildControls();

    // Form_Load.
    EnableSave();
    setFixedSize(Twips::pixelsX(4725), Twips::pixelsY(6300));
    translateTexts();
    fitLabels();
    Combo1->clear();
    Combo1->addItems(RouteCollection::FilterTexts());
    Combo1->setEnabled(true);
    const bool rpm = ModShare::FrequencyInRpm();
    {
        const QSignalBlocker quiet0(Option1[0]);
        const QSignalBlocker quiet1(Option1[1]);
        Option1[rpm ? 1 : 0]->setChecked(true);
    }
    ChangeRPM();
    cmdPaste->setEnabled(!AlarmLimitFields::clipboardIsEmpty(globals().AlarmClipboard));
    UpdateControls();
}

frmRouteSetting::~frmRouteSetting() = default;

void frmRouteSetting::buildControls()
{
    Frame2 = Twips::placed<QGroupBox>(this, 120, 180, 4395, 855);
    Frame3 = Twips::placed<QGroupBox>(this, 120, 1320, 4395, 1575);
    Frame1 = Twips::placed<QGroupBox>(this, 120, 3120, 4395, 1095);
    cmbFmax = new QComboBox(Frame2);
    CheckBC = new QCheckBox(Frame3);
    Combo1 = new QComboBox(Frame3);
    CheckEnv = new QCheckBox(Frame1);

    // A row of a frame: the control, the label that names it (ending just left of it), and
    // the label of its unit on its right, where it has one.
    struct Row {
        QWidget *control;
        double left, top, width;
        QLabel *&label;
        QLabel **unit = nullptr;
    };
    const Row rows[] = {
        {cmbFmax, 1980, 360, 1272, Label4, &lblRPM1},
        {CheckBC, 1980, 360, 315, Label1},
        {Combo1, 1980, 780, 1272, Label6, &Label10},
        {CheckEnv, 2040, 480, 315, Label9},
    };
    for (const Row &row : rows) {
        QWidget *frame = row.control->parentWidget();
        row.label = labelBefore(frame, row.left - 60, row.top + 30);
        Twips::place(row.control, row.left, row.top, row.width, 315);
        if (row.unit)
            *row.unit = Twips::placed<QLabel>(frame, 3360, row.top + 30, 960, 255);
    }

    for (int i = 0; i < 2; ++i) {
        Option1[i] = Twips::placed<QRadioButton>(this, 1740, 4320 + 420 * i, 1800, 315);
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ChangeRPM();
        });
    }

    makeButtonsAndStatusBar(1500);
    setValueControls({Frame2, Frame3, Frame1});

    connect(CheckBC, &QCheckBox::toggled, this, [this](bool on) {
        Combo1->setEnabled(on);
        markChanged();
    });
    connect(CheckEnv, &QCheckBox::toggled, this, [this] { markChanged(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    connect(cmbFmax, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading || index < 0)
            return;
        settings.RFmax = RouteCollection::FmaxHz[qBound(0, index, 2)];
        markChanged();
    });
}

void frmRouteSetting::translateTexts()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Route settings"), 104));
    Frame2->setTitle(TranslateMessage(QStringLiteral("Spectrum"), 313));
    Frame3->setTitle(TranslateMessage(QStringLiteral("Bearing condition"), 170));
    Frame1->setTitle(TranslateMessage(QStringLiteral("Envelope"), 160));
    Label4->setText(TranslateMessage(QStringLiteral("Max. spectrum freq."), 315));
    Label1->setText(TranslateMessage(QStringLiteral("Collect bearing condition"), 314));
    Label6->setText(TranslateMessage(QStringLiteral("BC high pass filter"), 317));
    Label9->setText(TranslateMessage(QStringLiteral("Collect envelope "), 316));
    Label10->setText(globals().UnitTextHz);
    Option1[0]->setText(globals().UnitTextHz);
    Option1[1]->setText(globals().UnitTextRPM);
    translateButtonTips(TranslateMessage(
        QStringLiteral("Apply the route settings to whole measuring points of this machine"), 468));
}

void frmRouteSetting::fitLabels()
{
    // The labels end where their controls begin. A text that needs more room than the design
    // gives (a wider font, a longer translation) pushes the controls, the frames and the
    // window to the right, so that no label is cut.
    const std::array<QLabel *, 4> labels{Label4, Label1, Label6, Label9};
    int shift = 0;
    for (QLabel *label : labels)
        shift = std::max(shift, label->sizeHint().width() - label->width());
    if (shift <= 0)
        return;
    const std::array<QWidget *, 8> moved{cmbFmax, lblRPM1, CheckBC, Combo1,
                                         Label10, CheckEnv, cmdOK, cmdCancel};
    for (QWidget *control : moved)
        control->move(control->x() + shift, control->y());
    const std::array<QWidget *, 8> widened{Label4, Label1, Label6, Label9,
                                           Frame1, Frame2, Frame3, StatusBar1};
    for (QWidget *wider : widened)
        wider->resize(wider->width() + shift, wider->height());
    setFixedSize(width() + shift, height());
}

void frmRouteSetting::UpdateControls()
{
    // The pane names the direction however the read went; the settings' own read tells a failure.
    std::ignore = SettingPanels::ShowDirectionPath(StatusPanel1, directionId, treePath);
    // What was typed for the direction shown stays: the editor brings its panels up to date again
    // for the same item (a node expanded or collapsed), and a read would put it back unseen. A
    // move to another direction has stored or dropped it first.
    if (keepsTypedEdits())
        return;
    const QString unreadReason = readSettings(settings);
    if (!unreadReason.isEmpty()) {
        // No setting of another direction, and none that was not read, is shown or stored: the
        // controls show no choice until the user's next action in the panel reads the direction.
        settings = DirectionSettings{};
        loading = true;
        cmbFmax->setCurrentIndex(-1);
        loading = false;
        CheckBC->setChecked(false);
        CheckEnv->setChecked(false);
        Combo1->setCurrentIndex(-1);
        showUnread(unreadReason);
        enableUnitChoice(false);
        return;
    }
    showRead();
    enableUnitChoice(true);
    ShowSettings(settings);
    changed = false;
    EnableSave();
}

void frmRouteSetting::ShowSettings(const DirectionSettings &record)
{
    const RouteCollection::Choice choice = RouteCollection::Shown(record);
    loading = true;
    cmbFmax->setCurrentIndex(choice.fmaxIndex);
    loading = false;
    // Setting a control reacts as the user's change does; the caller decides what counts.
    CheckBC->setChecked(choice.collectBC);
    CheckEnv->setChecked(choice.collectEnvelope);
    Combo1->setCurrentIndex(choice.filterIndex);
    ChangeRPM();
}

// The unit relabels the maximum frequency's entries: while the panel holds no settings of its
// direction there is nothing to relabel, and the choice goes with the boxes.
void frmRouteSetting::enableUnitChoice(bool enabled)
{
    for (QRadioButton *option : Option1)
        option->setEnabled(enabled);
}

int frmRouteSetting::frequencyFactor() const
{
    return Option1[1]->isChecked() ? 60 : 1;
}

void frmRouteSetting::ChangeRPM()
{
    const int selected = cmbFmax->currentIndex();
    const bool rpm = Option1[1]->isChecked();
    const Globals &g = globals();
    lblRPM1->setText(rpm ? g.UnitTextRPM : g.UnitTextHz);
    ModShare::SaveFrequencyInRpm(rpm);
    // Relabelling is no choice of the user: the stored frequency stays the same number of Hz.
    const QSignalBlocker quiet(cmbFmax);
    const QStringList texts = RouteCollection::FmaxTexts(frequencyFactor());
    for (int i = 0; i < texts.size(); ++i) {
        if (i < cmbFmax->count())
            cmbFmax->setItemText(i, texts.at(i));
        else
            cmbFmax->addItem(texts.at(i));
    }
    cmbFmax->setCurrentIndex(selected);
}

RouteCollection::Choice frmRouteSetting::shownChoice() const
{
    RouteCollection::Choice choice;
    choice.fmaxIndex = qMax(0, cmbFmax->currentIndex());
    choice.collectBC = CheckBC->isChecked();
    choice.filterIndex = qMax(0, Combo1->currentIndex());
    choice.collectEnvelope = CheckEnv->isChecked();
    return choice;
}

void frmRouteSetting::SaveControls(bool wholeMachine)
{
    QString refusal;
    if (save(wholeMachine, refusal) == PendingStore::Refused)
        ModShare::ReportRefusedChange(refusal, windowTitle());
}

DirectionSettingPanel::PendingStore frmRouteSetting::save(bool wholeMachine, QString &refusal)
{
    if (!changed || isUnread())
        return PendingStore::Done;
    const RouteCollection::Choice choice = shownChoice();
    RouteCollection::Take(choice, settings);
    changed = false;
    EnableSave();
    Connection *connection = openMainConnection();
    if (!connection)
        return PendingStore::Done;
    const RouteCollection::SaveOutcome outcome =
        RouteCollection::Save(*connection, directionId, choice, wholeMachine);
    if (!outcome.saved) {
        // Nothing was stored and the alarm status is as it was; the choice stays shown and
        // changed, so that Save, a move or a close can try again.
        changed = true;
        EnableSave();
        refusal = outcome.error;
        return PendingStore::Refused;
    }
    // A band that a lock kept from its record says "Not read" until its next refresh reads it.
    std::ignore = modONLINE::RefreshAlarmStatus(m_mainWindow.commandBar(), connection);
    SettingPanels::RefreshEditorDirectionList();
    return PendingStore::Done;
}

void frmRouteSetting::cmdCopy_Click()
{
    if (isUnread())
        return;
    RouteCollection::Take(shownChoice(), globals().AlarmClipboard);
    cmdPaste->setEnabled(true);
}

void frmRouteSetting::cmdPaste_Click()
{
    if (isUnread())
        return;
    ShowSettings(globals().AlarmClipboard);
    markChanged();
}

void frmRouteSetting::Command3_Click()
{
    if (isUnread())
        return;
    const QString oldChanged =
        TranslateMessage(QStringLiteral("Old route settings for this machine will be changed"), 8051);
    if (!confirmWholeMachine(oldChanged))
        return;
    markChanged();
    SaveControls(true);
}

void frmRouteSetting::closeEvent(QCloseEvent *event)
{
    // Closing stores a pending change; when the database refuses it, the user chooses whether
    // to close without it, and No (the default) keeps the panel open with it.
    if (!storedBeforeLeaving(Leaving::Close)) {
        event->ignore();
        return;
    }
    Forms::remove(this);
    QWidget::closeEvent(event);
    // Closed from inside (the window list's unload): the frame goes too. Closing the frame
    // closes the panel first, which is closing already then.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
}

void frmRouteSetting::AddToDatabaseEditor(DatabaseEditContributions &contributions)
{
    // One panel for the whole program: the one the route editor opened, or a new one.
    contributions.addPanel(DatabaseEdit::PanelKind::RouteSettings,
                           DatabaseEdit::panelMadeBy([](MainWindowServices &mainWindow) -> SettingPanel * {
                               if (auto *open = Forms::firstLoaded<frmRouteSetting>(
                                       QStringLiteral("frmRouteSetting")))
                                   return open;
                               return new frmRouteSetting(mainWindow);
                           }));
}
