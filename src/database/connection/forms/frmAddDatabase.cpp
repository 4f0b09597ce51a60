/*
 * Builds the modal dialog that registers a new database connection, and leaves what was chosen in
 * the members name, service, serverId and displayName. The engine box decides which fields show,
 * through AddConnection::FieldsOfEngine. Typing in the server or database field stores the trimmed
 * text in service or name, drops any earlier test result, and enables Test and OK only when an
 * engine is chosen and both texts are non-empty. OK runs the test unless one has already passed,
 * then takes the trimmed entry from AddConnection::AcceptedEntry; Cancel, or any other rejection,
 * sets name to NameEntry::Cancelled. The `listing` flag keeps Test and OK from acting while the
 * local database list is being read.
 */
#include "database/connection/forms/frmAddDatabase.h"

#include "database/connection/add_connection.h"
#include "database/connection/forms/server_picture.h"
#include "shared/busy_pointer.h"
#include "shared/forms/locked_reads.h"
#include "shared/name_entry.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using ModShare::TranslateMessage;
using NamedControls::button;

// The local databases' box lists them when it opens without entries.
class LocalDatabaseBox : public QComboBox {
    Q_OBJECT
public:
    // onFirstDropDown may be empty; opening an empty box then shows only an empty list.
    LocalDatabaseBox(QWidget *parent, std::function<void()> onFirstDropDown)
        : QComboBox(parent), fill(std::move(onFirstDropDown))
    {
    }
    void showPopup() override
    {
        // The fill runs only while the box has no entries, so later openings show the list already
        // loaded; a fill that found nothing leaves the box empty, and the next opening asks again.
        if (count() == 0 && fill)
            fill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> fill;
};

// Entering a field selects its whole text.
class SelectOnEntry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // selectAll is queued through the event loop, so it runs after the focus event has
            // been handled rather than inside it.
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, line, &QLineEdit::selectAll);
        }
        // Returning false lets the focus event reach the field as usual.
        return false;
    }
};

QLabel *label(QWidget *parent, const char *name)
{
    return NamedControls::named(new QLabel(parent), name);
}

QLineEdit *field(QWidget *parent, const char *name, QObject *selectOnEntry)
{
    auto *made = NamedControls::named(new QLineEdit(parent), name);
    made->setMinimumWidth(Twips::pixelsX(4800));
    // A single filter object, owned by the dialog, serves all three fields.
    made->installEventFilter(selectOnEntry);
    return made;
}

} // namespace

frmAddDatabase::frmAddDatabase(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::CustomizeWindowHint),
      lockedReads(new LockedReads(*this))
{
    setObjectName(QStringLiteral("frmAddDatabase"));
    setModal(true);
    auto *selectOnEntry = new SelectOnEntry(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SerTip = label(Frame1, "SerTip");
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Label1 = label(Frame1, "Label1");
    Text1 = field(Frame1, "Text1", selectOnEntry);
    cmdBrowse = button(Frame1, "cmdBrowse");
    Label4 = label(Frame1, "Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label2 = label(Frame1, "Label2");
    Text2 = field(Frame1, "Text2", selectOnEntry);
    // The box fills itself from the local server the first time it opens empty; it starts hidden
    // and appears only for an engine whose fields ask for the local box.
    Combo2 = new LocalDatabaseBox(Frame1, [this] { FillCombo2LocalDatabase(); });
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // Editable, so a database name that is not in the list can still be typed.
    Combo2->setEditable(true);
    Combo2->hide();
    Label3 = label(Frame1, "Label3");
    Text3 = field(Frame1, "Text3", selectOnEntry);

    auto *fields = new QGridLayout(Frame1);
    fields->addWidget(SerTip, 0, 0);
    fields->addWidget(Combo1, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(Text1, 1, 1);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(cmdBrowse, 2, 1, Qt::AlignLeft);
    fields->addWidget(Label2, 3, 0);
    fields->addWidget(Text2, 3, 1);
    // Text2 and Combo2 share one grid cell; Combo1_Click shows exactly one of them.
    fields->addWidget(Combo2, 3, 1);
    fields->addWidget(Label3, 4, 0);
    fields->addWidget(Text3, 4, 1);
    fields->setColumnStretch(1, 1);

    TT = button(this, "TT");
    cmdOK = button(this, "cmdOK");
    // As the default button, OK is also pressed by Enter in a field.
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(TT);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    resultPanel = new QGroupBox(this);
    resultPanel->setObjectName(QStringLiteral("resultPanel"));
    Text6 = new QPlainTextEdit(resultPanel);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setReadOnly(true);
    Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text6->setFixedHeight(Twips::pixelsY(1300));
    (new QVBoxLayout(resultPanel))->addWidget(Text6);
    // Hidden until a test, a failed listing or an unread registry has something to say.
    resultPanel->hide();

    imgSrv1 = new QLabel(this);
    imgSrv1->setObjectName(QStringLiteral("imgSrv1"));
    imgSrv1->setPixmap(ServerPicture::Draw(QSize(Twips::pixelsX(900), Twips::pixelsY(2600))));
    imgSrv1->setAlignment(Qt::AlignTop);

    auto *right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addLayout(buttons);
    right->addWidget(resultPanel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(imgSrv1);
    layout->addLayout(right, 1);
    // With a fixed size constraint the window follows its layout's size, so showing the result
    // panel or swapping fields resizes it; keepLabelColumnWidth keeps the label column steady
    // against that.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user's choice, not on setCurrentIndex, which is why fillEngines
    // calls Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, &frmAddDatabase::Combo1_Click);
    // The box's text is mirrored into Text2, whose handler sets name; name, the trimmed database
    // text, is then what updateButtons checks for every engine.
    connect(Combo2, &QComboBox::currentTextChanged, Text2, &QLineEdit::setText);
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &text) {
        forgetResult();
        // service holds the trimmed server text, which updateButtons requires to be non-empty.
        service = text.trimmed();
        updateButtons();
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString &text) {
        forgetResult();
        name = text.trimmed();
        updateButtons();
    });
    // Editing the display name also clears testPassed, so the next OK tests again.
    connect(Text3, &QLineEdit::textChanged, this, &frmAddDatabase::forgetResult);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmAddDatabase::cmdBrowse_Click);
    connect(TT, &QPushButton::clicked, this, &frmAddDatabase::TT_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddDatabase::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddDatabase::cmdCancel_Click);
    // Cancel reads nothing.
    lockedReads->passOver(cmdCancel);

    Forms::add(this, QStringLiteral("frmAddDatabase"));
    // Runs from the constructor, so the engines are read and a first engine applied before the
    // dialog is first shown.
    Form_Load();
}

void frmAddDatabase::Form_Load()
{
    fillEngines();
    setWindowTitle(TranslateMessage(QStringLiteral("Register a new database connection"), 416));
    Frame1->setTitle(TranslateMessage(QStringLiteral("Server connection details"), 417));
    cmdBrowse->setText(TranslateMessage(QStringLiteral("Browse"), 74) + QStringLiteral("..."));
    cmdCancel->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
    cmdOK->setText(TranslateMessage(QStringLiteral("Ok"), 91));
    TT->setText(TranslateMessage(QStringLiteral("Test connection"), 418));
    // Both start disabled; updateButtons enables them once an engine is chosen and both the server
    // and database texts are filled.
    cmdOK->setEnabled(false);
    TT->setEnabled(false);
    keepLabelColumnWidth();
}

void frmAddDatabase::fillEngines()
{
    // The lambda returns the refusal text from LockedReads::Refusal, which is empty when the
    // engines were read.
    lockedReads->run(QStringLiteral("engines"), [this] {
        Connection *registry = globals().SettingsDatabase.get();
        const auto engines = AddConnection::ReadEngines(registry);
        // A failed read gives an empty list here, so the loop adds nothing.
        for (const AddConnection::Engine &engine :
             engines.value_or(QVector<AddConnection::Engine>{})) {
            Combo1->addItem(engine.name, engine.serverId);
            // The MsAccess engine is preselected and its fields applied at once, because
            // setCurrentIndex does not emit activated; if several rows have that id, the last one
            // wins.
            if (engine.serverId == int(ServerKind::MsAccess)) {
                Combo1->setCurrentIndex(Combo1->count() - 1);
                Combo1_Click();
            }
        }
        // Which fields an engine has is the engine's: without one, nothing is typed that its
        // choice would then clear.
        Frame1->setEnabled(engines.has_value());
        // The engine box has no room to say why it is empty; the result panel below says it.
        enginesUnread = LockedReads::Refusal(registry, engines.has_value());
        if (!enginesUnread.isEmpty()) {
            showResult({}, enginesUnread);
        } else if (resultPanel->isVisible()) {
            resultPanel->hide();
            Text6->clear();
        }
        updateButtons();
        return enginesUnread;
    });
}

void frmAddDatabase::keepLabelColumnWidth()
{
    // As wide as the widest caption any engine shows, so that the window keeps its width when
    // the engine changes.
    int widest = Label4->fontMetrics().horizontalAdvance(
        TranslateMessage(QStringLiteral("Database details"), 411));
    // "Database details" is measured with Label4's bold font, the other captions with Label2's
    // plain font; each number is the translation id passed to TranslateMessage, as in the rest of
    // this dialog.
    const std::pair<const char *, int> captions[] = {
        {"Server type", 409}, {"Server name", 410}, {"Database name in server", 412},
        {"Tavrel name", 413}, {"Service name", 414}, {"Database files path", 415}};
    for (const auto &[english, number] : captions)
        widest = std::max(widest, Label2->fontMetrics().horizontalAdvance(
                                      TranslateMessage(QString::fromLatin1(english), number)));
    // The cast checks that the frame still has the grid built in the constructor.
    if (auto *grid = qobject_cast<QGridLayout *>(Frame1->layout()))
        grid->setColumnMinimumWidth(0, widest);
}

int frmAddDatabase::selectedServerId() const
{
    // An empty box gives 0 instead of reading item data at index -1.
    return Combo1->currentIndex() < 0 ? 0 : Combo1->currentData().toInt();
}

void frmAddDatabase::Combo1_Click()
{
    const AddConnection::EngineFields fields = AddConnection::FieldsOfEngine(selectedServerId());
    // An engine id that FieldsOfEngine does not know leaves every field as it was.
    if (!fields.known)
        return;
    SerTip->setText(TranslateMessage(QStringLiteral("Server type"), 409));
    Label4->setText(TranslateMessage(QStringLiteral("Database details"), 411));
    Label3->setText(TranslateMessage(QStringLiteral("Tavrel name"), 413));
    if (fields.serverLabelNumber != 0)
        Label1->setText(TranslateMessage(fields.serverLabelEnglish, fields.serverLabelNumber));
    Label2->setText(TranslateMessage(fields.databaseLabelEnglish, fields.databaseLabelNumber));
    Label1->setVisible(fields.serverShown);
    Text1->setVisible(fields.serverShown);
    Text1->setEnabled(fields.serverEnabled);
    if (fields.clearServer)
        Text1->clear();
    // Applied after the clear, so an engine with a fixed server text both empties and refills
    // Text1; each change runs Text1's handler, which updates service.
    if (!fields.serverText.isEmpty())
        Text1->setText(fields.serverText);
    cmdBrowse->setVisible(fields.browseShown);
    Text2->setVisible(!fields.localBox);
    Combo2->setVisible(fields.localBox);
    // Clearing Text2 empties name through its handler, so Test and OK stay disabled until a
    // database is given.
    if (fields.clearDatabase)
        Text2->clear();
    // The list is filled on the next turn of the event loop; the checks are repeated then, because
    // the engine may have changed or the box been filled in the meantime.
    if (fields.localBox && Combo2->count() == 0)
        QTimer::singleShot(0, this, [this] {
            if (Combo2->isVisible() && Combo2->count() == 0)
                FillCombo2LocalDatabase();
        });
}

void frmAddDatabase::FillCombo2LocalDatabase()
{
    // TT_Click and cmdOK_Click also check listing, so neither runs while the list is being read,
    // and a second fill started in the meantime returns at once.
    if (listing)
        return;
    listing = true;
    AddConnection::LocalDatabases found;
    {
        // The busy pointer lasts only for the server call and the adding of names, and ends before
        // the fields are updated.
        const BusyPointer busy;
        found = AddConnection::ListLocalDatabases(globals().SettingsDatabase.get());
        Combo2->addItems(found.names);
    }
    // The first database found is chosen; when none is found the box is left without a selection
    // and with blank edit text.
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
    Combo2->setEditText(Combo2->count() > 0 ? Combo2->itemText(0) : QString());
    // The database field follows the box also when the box's text did not change, so that a
    // path typed for another engine does not stay behind as the database name.
    Text2->setText(Combo2->currentText());
    // The failure is shown only after Text2 has been set, because that change runs forgetResult,
    // which would hide the panel again.
    listing = false;
    // Saying why the box stays empty beats a silent one.
    if (!found.failure.isEmpty())
        showResult({}, AddConnection::FailureText(found.failure));
}

void frmAddDatabase::cmdBrowse_Click()
{
    FileRequest request;
    request.title = TranslateMessage(QStringLiteral("Open Tavrel database (MS Access format)"), 408);
    request.filter = TranslateMessage(QStringLiteral("Tavrel database"), 407)
        + QStringLiteral(" (*.lv3)|*.lv3|(*.mdb)|*.mdb|(*.*)|*.*");
    request.filterIndex = 1;
    // The folder of the path typed so far, else the program's databases.
    const QFileInfo typed(Text2->text().trimmed());
    // The typed path's folder is used only when the text is non-empty and that folder exists;
    // otherwise the program's data folder is used.
    request.initialFolder = !Text2->text().trimmed().isEmpty() && typed.absoluteDir().exists()
        ? typed.absolutePath()
        : ProgramFolder::file(QStringLiteral("\\Data"));
    const std::optional<QString> chosen = prompter().openFile(request);
    // A cancelled file dialog returns nothing and leaves Text2 as it was; a chosen path passes
    // through Text2's handler into name.
    if (chosen)
        Text2->setText(chosen->trimmed());
}

void frmAddDatabase::forgetResult()
{
    // Any edit invalidates a passed test, so OK runs the test again before it accepts.
    testPassed = false;
    // Why the engines are missing is no test's result: it stays until they are read.
    if (resultPanel->isVisible() && enginesUnread.isEmpty()) {
        resultPanel->hide();
        Text6->clear();
    }
}

void frmAddDatabase::showResult(const QString &caption, const QString &text)
{
    // An empty caption clears the title left by the waiting message.
    resultPanel->setTitle(caption);
    Text6->setPlainText(text);
    resultPanel->show();
}

void frmAddDatabase::updateButtons()
{
    // Without an engine (the registry could not be read) there is nothing to test or accept.
    const bool complete = Combo1->currentIndex() >= 0 && !name.isEmpty() && !service.isEmpty();
    // One condition serves both buttons; name and service are trimmed texts, so a field holding
    // only blanks counts as empty.
    TT->setEnabled(complete);
    cmdOK->setEnabled(complete);
}

bool frmAddDatabase::runTest()
{
    showResult(TranslateMessage(QStringLiteral("Please wait"), 419) + QStringLiteral(" ..."), {});
    // Lets the waiting message paint before the test blocks the interface.
    QCoreApplication::processEvents();
    AddConnection::TestResult result;
    {
        const BusyPointer busy;
        const int kind = selectedServerId();
        // For the local server kind the box's text is tested, as TestConnection expects for that
        // kind.
        const QString database =
            kind == int(ServerKind::LocalSqlServer) ? Combo2->currentText() : Text2->text();
        result = AddConnection::TestConnection(globals().SettingsDatabase.get(), kind,
                                               Text1->text(), database);
    }
    showResult({}, result.text);
    // The test passes only when the connection opened and the database has the measurement format.
    testPassed = result.connected && result.validFormat;
    // untested is set only when no connection was tried, and holds the registry's reason for
    // cmdOK_Click; every test overwrites it.
    untested = result.untested ? std::optional<QString>(result.registryFailure) : std::nullopt;
    return testPassed;
}

void frmAddDatabase::TT_Click()
{
    // Ignored while the local list is being read; only cmdOK_Click uses the test's boolean result.
    if (listing)
        return;
    // The window shows the test's result.
    std::ignore = runTest();
}

void frmAddDatabase::cmdOK_Click()
{
    if (listing)
        return;
    // Only a connection that opens on a measurement database is handed on to be stored.
    if (!testPassed && !runTest()) {
        // Refused before any connection was tried: OK is told to have been refused, and why.
        if (untested)
            Registrations::TellRefused(Registrations::Edit::Add, *untested, windowTitle());
        // A failed test leaves the dialog open, with the result panel showing why.
        return;
    }
    // AcceptedEntry reads the fields again and trims them; for the local kind Text2 already
    // mirrors the box.
    const Registrations::RegistrationEntry entry = AddConnection::AcceptedEntry(
        selectedServerId(), Text1->text(), Text2->text(), Text3->text());
    service = entry.service;
    name = entry.name;
    serverId = entry.serverId;
    // displayName is taken only for kinds that isServerKind accepts; for other kinds the member
    // keeps the value it already had.
    if (isServerKind(serverId))
        displayName = entry.displayName;
    accept();
}

void frmAddDatabase::cmdCancel_Click()
{
    // The NameEntry::Cancelled marker in name records the cancel even for a reader that never sees
    // the dialog's result code.
    name = NameEntry::Cancelled;
    QDialog::reject();
}

// Escape and closing the window go through reject, so they cancel the same way as the Cancel
// button.
void frmAddDatabase::reject() { cmdCancel_Click(); }

#include "frmAddDatabase.moc"
