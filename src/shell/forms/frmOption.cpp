/*
 * Builds the modal options dialog with general, trend and report tabs, fills it from
 * OptionSettings and stores it back on OK. The constructor creates and lays out the named
 * controls, registers the dialog with Forms and runs Form_Load, which sets every translated text
 * and stored value. The alarm-status box and interval are stored as soon as they change, whether
 * the dialog ends with OK or Cancel. The other fields reach OptionSettings::Save only through
 * Command3_Click. The report tab lists the report entries and opens a header or body design
 * through an editor function kept in globals; its buttons stay disabled while none is set.
 */
#include "shell/forms/frmOption.h"

#include "measurements/alarm_band_refresh.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/up_down.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/forms/child_forms.h"
#include "shell/forms/frmMain.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shell/option_settings.h"
#include "shared/translation.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

using ModShare::TranslateMessage;
using NamedControls::button;
using NamedControls::named;

// The one column of the report list (twips).
constexpr double ReportColumnWidth = 2400;

// The editor lives in the globals' hooks rather than in a dialog, so SetReportDesignEditor can set
// it before any dialog exists and it outlasts each dialog.
frmOption::ReportDesignEditor &designEditor()
{
    return globals().Hooks.ReportDesignEditor;
}

// A text box with its up-down control beside it. A locked box changes through the arrows only.
QHBoxLayout *numberWithArrows(QWidget *parent, QLineEdit *&box, UpDown *&arrows,
                              const char *boxName, const char *arrowsName, int minimum,
                              int maximum, bool locked)
{
    box = named(new QLineEdit(parent), boxName);
    box->setReadOnly(locked);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(Twips::pixelsX(700));
    arrows = named(new UpDown(box, minimum, maximum, parent), arrowsName);
    // The arrows take the box's height, and zero spacing on the row butts them against the box so
    // the pair reads as one control.
    arrows->setFixedSize(Twips::pixelsX(255), box->sizeHint().height());
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    row->addWidget(arrows);
    return row;
}

} // namespace

// bar may be null; it is used only after OK, to refresh the alarm band.
frmOption::frmOption(QWidget *owner, CommandBar *commandBar)
    : QDialog(owner, NamedControls::fixedDialog()),
      bar(commandBar)
{
    setObjectName(QStringLiteral("frmOption"));
    setModal(true);
    // Each page's tab title stays empty until Form_Load translates it.
    TabStrip1 = named(new QTabWidget(this), "TabStrip1");

    // General
    auto *general = new QWidget;
    Frame3 = named(new QGroupBox(general), "Frame3");
    // Option1[0] is metric and Option1[1] imperial; both share Frame3, so checking one clears the
    // other.
    Option1[0] = named(new QRadioButton(Frame3), "Option1_0");
    Option1[1] = named(new QRadioButton(Frame3), "Option1_1");
    auto *units = new QVBoxLayout(Frame3);
    units->addWidget(Option1[0]);
    units->addWidget(Option1[1]);
    Frame5 = named(new QGroupBox(general), "Frame5");
    // Option2 stands for Hz and Option3 for RPM.
    Option2 = named(new QRadioButton(Frame5), "Option2");
    Option3 = named(new QRadioButton(Frame5), "Option3");
    auto *frequency = new QVBoxLayout(Frame5);
    frequency->addWidget(Option2);
    frequency->addWidget(Option3);
    Frame1 = named(new QGroupBox(general), "Frame1");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text1->setMinimumWidth(Twips::pixelsX(4200));
    Command1 = button(Frame1, "Command1");
    auto *help = new QHBoxLayout(Frame1);
    help->addWidget(Text1, 1);
    help->addWidget(Command1);
    frmAlarmStatus = named(new QGroupBox(general), "frmAlarmStatus");
    ckAlarmStatus = named(new QCheckBox(frmAlarmStatus), "ckAlarmStatus");
    lblRefreshInterval = named(new QLabel(frmAlarmStatus), "lblRefreshInterval");
    lblMinute = named(new QLabel(frmAlarmStatus), "lblMinute");
    auto *interval = new QHBoxLayout;
    interval->addWidget(lblRefreshInterval);
    // Interval from 1 to 60 minutes and not locked, so it can be typed; the connections below
    // store it and normalise what is shown.
    interval->addLayout(numberWithArrows(frmAlarmStatus, txtAlarmInterval, UpDown7,
                                         "txtAlarmInterval", "UpDown7", 1, 60, false));
    interval->addWidget(lblMinute);
    interval->addStretch();
    auto *alarm = new QVBoxLayout(frmAlarmStatus);
    alarm->addWidget(ckAlarmStatus);
    alarm->addLayout(interval);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(Frame3);
    unitRow->addWidget(Frame5);
    auto *generalPage = new QVBoxLayout(general);
    generalPage->addLayout(unitRow);
    generalPage->addWidget(Frame1);
    generalPage->addWidget(frmAlarmStatus);
    generalPage->addStretch();

    // Trend
    auto *trend = new QWidget;
    Label8 = named(new QLabel(trend), "Label8");
    Label9 = named(new QLabel(trend), "Label9");
    auto *widths = new QGridLayout;
    widths->addWidget(Label8, 0, 0);
    // Both line widths range from 0 to 10 pixels and are locked, so only the arrows change them.
    widths->addLayout(numberWithArrows(trend, Text6, UpDown4, "Text6", "UpDown4", 0, 10, true), 0, 1);
    widths->addWidget(new QLabel(QStringLiteral("pixels"), trend), 0, 2);
    widths->addWidget(Label9, 1, 0);
    widths->addLayout(numberWithArrows(trend, Text7, UpDown5, "Text7", "UpDown5", 0, 10, true), 1, 1);
    widths->addWidget(new QLabel(QStringLiteral("pixels"), trend), 1, 2);
    widths->setColumnStretch(3, 1);
    Frame4 = named(new QGroupBox(trend), "Frame4");
    auto *buffer = new QHBoxLayout(Frame4);
    // Trend buffer from 6 to 128 measurements, also changed only by the arrows.
    buffer->addLayout(numberWithArrows(Frame4, Text3, UpDown2, "Text3", "UpDown2", 6, 128, true));
    buffer->addStretch();
    auto *trendPage = new QVBoxLayout(trend);
    trendPage->addLayout(widths);
    trendPage->addWidget(Frame4);
    trendPage->addStretch();

    // Report
    auto *report = new QWidget;
    List1 = named(new ListItemsView(report), "List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setHeaderHidden(true);
    // One 2400-twip column with its header hidden; each row's key is the entry's message number
    // and its text is the entry's caption.
    List1->list().addColumn(QString(), ReportColumnWidth);
    cmdHeader = button(report, "cmdHeader");
    cmdBody = button(report, "cmdBody");
    auto *designButtons = new QVBoxLayout;
    designButtons->addWidget(cmdHeader);
    designButtons->addWidget(cmdBody);
    designButtons->addStretch();
    auto *reportPage = new QHBoxLayout(report);
    reportPage->addWidget(List1, 1);
    reportPage->addLayout(designButtons);

    // This order fixes the tab indices 0, 1 and 2 that Form_Load titles.
    TabStrip1->addTab(general, {});
    TabStrip1->addTab(trend, {});
    TabStrip1->addTab(report, {});

    Command3 = button(this, "Command3");
    Command4 = button(this, "Command4");
    // Enter and Escape both close without saving.
    Command4->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command3, &QPushButton::clicked, this, &frmOption::Command3_Click);
    // Cancel rejects: the general, trend and help-file fields are not saved, but alarm settings
    // already stored on change stay stored.
    connect(Command4, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, &frmOption::Command1_Click);
    connect(cmdHeader, &QPushButton::clicked, this, &frmOption::cmdHeader_Click);
    connect(cmdBody, &QPushButton::clicked, this, &frmOption::cmdBody_Click);
    connect(List1, &ListItemsView::rowClicked, this, &frmOption::List1_Click);
    connect(ckAlarmStatus, &QCheckBox::toggled, this, &frmOption::ckAlarmStatus_Click);
    // Every change of the text is stored at once, so the interval survives Cancel.
    connect(txtAlarmInterval, &QLineEdit::textChanged, this,
            [](const QString &text) { OptionSettings::StoreAlarmIntervalMinutes(text); });
    // When editing ends, the box is rewritten only if the normalised form differs; rewriting fires
    // textChanged again, which stores the shown form.
    connect(txtAlarmInterval, &QLineEdit::editingFinished, this, [this] {
        const QString shown = OptionSettings::ShownAlarmIntervalMinutes(txtAlarmInterval->text());
        if (shown != txtAlarmInterval->text())
            txtAlarmInterval->setText(shown);
    });

    // Registered before Form_Load runs, under the same name as objectName.
    Forms::add(this, QStringLiteral("frmOption"));
    // Runs after the connections above, so checking the alarm box and setting the interval text in
    // Form_Load already go through them.
    Form_Load();
}

void frmOption::ShowOptions(QWidget *owner, CommandBar *bar)
{
    // A stack dialog run with exec: it is destroyed when it closes, whichever button closed it.
    frmOption dialog(owner, bar);
    dialog.exec();
}

void frmOption::SetReportDesignEditor(ReportDesignEditor editor)
{
    designEditor() = std::move(editor);
}

void frmOption::Form_Load()
{
    const Globals &g = globals();
    setWindowTitle(TranslateMessage(QStringLiteral("Optional Settings"), 57));
    TabStrip1->setTabText(0, TranslateMessage(QStringLiteral("General"), 268));
    TabStrip1->setTabText(1, TranslateMessage(QStringLiteral("Trend"), 25));
    TabStrip1->setTabText(2, TranslateMessage(QStringLiteral("Report"), 23));
    Frame3->setTitle(TranslateMessage(QStringLiteral("Unit"), 134));
    Option1[0]->setText(TranslateMessage(QStringLiteral("Metric"), 262));
    Option1[1]->setText(TranslateMessage(QStringLiteral("Imperial"), 263));
    Frame5->setTitle(TranslateMessage(QStringLiteral("Frequency"), 264));
    // The frequency options show unit texts from globals rather than translated messages.
    Option2->setText(g.UnitTextHz);
    Option3->setText(g.UnitTextRPM);
    Frame1->setTitle(TranslateMessage(QStringLiteral("Help file"), 266));
    Command1->setText(TranslateMessage(QStringLiteral("Browse"), 74) + QStringLiteral("..."));
    Label8->setText(TranslateMessage(QStringLiteral("Trend overall line width"), 485));
    Label9->setText(TranslateMessage(QStringLiteral("BC and Envelope line width"), 267));
    Frame4->setTitle(TranslateMessage(QStringLiteral("Max. measurements in trends"), 265));
    Command3->setText(TranslateMessage(QStringLiteral("Ok"), 91));
    Command4->setText(TranslateMessage(QStringLiteral("Cancel"), 92));

    const OptionSettings::Values values = OptionSettings::Read();
    Text1->setText(values.helpFile);
    Text3->setText(values.buffer);
    Option1[0]->setChecked(values.metric);
    Option1[1]->setChecked(!values.metric);
    // Any stored unit other than RPM shows as Hz, and OK then saves it as FrequencyHz.
    Option3->setChecked(values.frequencyUnit == OptionSettings::FrequencyRpm);
    Option2->setChecked(values.frequencyUnit != OptionSettings::FrequencyRpm);
    UpDown4->setValue(values.overallLineWidth);
    UpDown5->setValue(values.bcLineWidth);

    cmdHeader->setText(TranslateMessage(QStringLiteral("Header"), 226));
    cmdBody->setText(TranslateMessage(QStringLiteral("Body"), 227));
    // Rows follow ReportEntries order, which selectedReport and openDesign rely on to map a row
    // back to its entry.
    for (const OptionSettings::ReportEntry &entry : OptionSettings::ReportEntries())
        List1->list().add(QString::number(entry.messageNumber),
                          OptionSettings::ReportEntryCaption(entry));
    // Before any row is clicked, body is enabled whenever an editor is set; List1_Click then
    // narrows it to entries that have a body design.
    cmdHeader->setEnabled(bool(designEditor()));
    cmdBody->setEnabled(bool(designEditor()));

    frmAlarmStatus->setTitle(TranslateMessage(QStringLiteral("Alarm status in databse tree"), 271));
    ckAlarmStatus->setText(TranslateMessage(QStringLiteral("Enable"), 272));
    // setChecked fires toggled, and with it ckAlarmStatus_Click, only when the state actually
    // changes.
    ckAlarmStatus->setChecked(OptionSettings::AlarmStatusEnabled());
    // The interval follows the box from the start, also when the box keeps its state.
    ckAlarmStatus_Click();
    // This setText fires textChanged, which stores the interval text back as loaded.
    txtAlarmInterval->setText(OptionSettings::AlarmIntervalMinutesText());
    lblMinute->setText(TranslateMessage(QStringLiteral("minutes"), 273));
    lblRefreshInterval->setText(TranslateMessage(QStringLiteral("Refresh interval"), 274));
}

void frmOption::ckAlarmStatus_Click()
{
    // Stored at once rather than on OK; the interval's four controls are enabled only while alarm
    // status is on.
    const bool on = ckAlarmStatus->isChecked();
    OptionSettings::StoreAlarmStatusEnabled(on);
    for (QWidget *control : std::initializer_list<QWidget *>{txtAlarmInterval, lblMinute,
                                                            lblRefreshInterval, UpDown7})
        control->setEnabled(on);
}

void frmOption::Command1_Click()
{
    // The filter uses the description|pattern form, and the dialog starts in the program folder
    // and accepts only an existing file; on cancel the box keeps its text.
    FileRequest request;
    request.filter = TranslateMessage(QStringLiteral("Help file"), 266)
        + QStringLiteral(" (*.chm)|*.chm");
    request.fileName = Text1->text();
    request.initialFolder = ProgramFolder::path();
    request.fileMustExist = true;
    if (const std::optional<QString> chosen = prompter().openFile(request))
        Text1->setText(*chosen);
}

// The row of the report selected, -1 when none is.
int frmOption::selectedReport() const
{
    // Keys are message numbers; indexOf maps the first selected key back to its row, and single
    // selection means there is at most one.
    const QStringList selected = List1->list().selectedKeys();
    return selected.isEmpty() ? -1 : List1->list().indexOf(selected.first());
}

void frmOption::List1_Click()
{
    const int position = selectedReport();
    const auto &entries = OptionSettings::ReportEntries();
    // Body needs a non-zero bodyDesign; with no row selected, or a row beyond the entries, it
    // stays disabled.
    const bool hasBody = position >= 0 && position < entries.size()
        && entries.at(position).bodyDesign != 0;
    cmdHeader->setEnabled(bool(designEditor()));
    cmdBody->setEnabled(bool(designEditor()) && hasBody);
}

void frmOption::openDesign(bool body)
{
    const int position = selectedReport();
    const auto &entries = OptionSettings::ReportEntries();
    int design = 0;
    // With no valid row, design stays 0 and the editor is still opened with 0.
    if (position >= 0 && position < entries.size())
        design = body ? entries.at(position).bodyDesign : entries.at(position).headerDesign;
    if (designEditor())
        designEditor()(design, this);
}

void frmOption::cmdHeader_Click() { openDesign(false); }

void frmOption::cmdBody_Click() { openDesign(true); }

void frmOption::Command3_Click()
{
    OptionSettings::Values values;
    values.helpFile = Text1->text();
    values.buffer = Text3->text();
    // Metric is read from Option1[0] alone; the imperial button only mirrors it.
    values.metric = Option1[0]->isChecked();
    values.frequencyUnit =
        Option3->isChecked() ? OptionSettings::FrequencyRpm : OptionSettings::FrequencyHz;
    values.overallLineWidth = UpDown4->value();
    values.bcLineWidth = UpDown5->value();
    // A failed save only warns, naming the ini file path in native form; the dialog goes on to
    // reload the windows regardless.
    if (!OptionSettings::Save(values))
        prompter().message(QStringLiteral("The settings could not all be stored in %1.")
                               .arg(QDir::toNativeSeparators(modGeneral::ProgramIniFilePath())),
                           MsgButtons::OK, MsgIcon::Exclamation);
    // The windows reopen with the new units and widths; this dialog closes with them. A window
    // the user kept with what it could not store keeps every window open, this dialog too: the
    // settings are stored all the same, and the windows opened afterwards use them.
    std::ignore = modGeneral::UnloadChildForms();
    // Refreshes the main window's bar and with it the main caption; this does nothing while there
    // is no main window.
    modGeneral::RefreshCommandBar();
    // Under another program's lock the band says that the record was not read; its next
    // refresh reads it again.
    if (bar)
        std::ignore = modONLINE::RefreshAlarmStatus(*bar, globals().MainConnection.get());
}
