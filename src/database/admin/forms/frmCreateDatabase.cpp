/*
 * Runs a four-page wizard (introduction, server connection, new database settings, results) whose
 * pages share one grid cell and are switched by visibility, with CurrentPage tracking the one
 * shown. The server-type list comes from the Server table of the registry Tavrel.dat, each row
 * carrying its ServerID, and choosing a row refills the fields from that engine's description.
 * Next checks each page's fields before moving on; on page 3 it also checks the display name
 * against the registry, then shows a summary and sets the "OK" tag. The next Next gathers the
 * fields into WizardFields and dispatches by engine code to the SQL Server, Oracle or MS Access
 * routines, which write their progress through ResultBox. While a build runs, m_creating blocks a
 * second build, Cancel, Escape and help.
 */
#include "database/admin/forms/frmCreateDatabase.h"

#include "database/admin/create_database.h"
#include "database/admin/wizard_engines.h"
#include "database/connection/forms/server_picture.h"
#include "database/schema/oracle_builder.h"
#include "database/schema/result_log.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/prompter.h"
#include "shared/busy_pointer.h"
#include "shared/globals.h"
#include "shared/program_help.h"
#include "shared/translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace CreateDbWizard {

// Translates a caption by its message number, passing the English text along with it; every
// caption and message of the wizard goes through here.
QString text(const char *english, int number)
{
    return ModShare::TranslateMessage(QLatin1String(english), number);
}

// Entering a field selects its whole text.
class CreateDbSelectOnEntry : public QObject {
public:
    using QObject::QObject;
    // The selection is queued with a zero-delay timer so it runs after the focus change completes,
    // where a click placing the cursor would otherwise undo it. Returning false lets the focus
    // event reach the field.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *line = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, line, &QLineEdit::selectAll);
        return false;
    }
};

// The result box as the creation routines write it: each change keeps its end in view and is
// painted before the next step starts.
class ResultBox final : public ResultLog {
public:
    // Keeps the box without owning it: the box must outlive this log, which createDatabase's
    // scoping ensures.
    explicit ResultBox(QPlainTextEdit *box) : m_box(box) {}
    void replace(const QString &text) override
    {
        // The creation routines end lines with "\r\n"; each pair becomes one "\n" so the
        // plain-text box shows no stray characters.
        m_box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        shown();
    }
    void append(const QString &text) override
    {
        // Appending rewrites the whole text, so every call costs the box's full length; shown()
        // then moves the cursor to the end.
        m_box->setPlainText(m_box->toPlainText()
                            + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        shown();
    }
    QString text() const override { return m_box->toPlainText(); }

private:
    void shown()
    {
        m_box->moveCursor(QTextCursor::End);
        // Runs pending events so the box repaints while the build blocks the event loop; clicks
        // and keys are delivered here too, which is why createDatabase guards itself with
        // m_creating.
        QCoreApplication::processEvents();
    }
    QPlainTextEdit *m_box;
};

// The registry Tavrel.dat of the program folder, opened for one use.
std::unique_ptr<SqlConnection> openRegistry()
{
    // The reason a failed open gives is dropped: callers see only a null connection and treat the
    // registry as unreadable.
    QString why;
    return SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")), &why);
}

QLabel *label(QWidget *parent, const char *name)
{
    return NamedControls::named(new QLabel(parent), name);
}

QGroupBox *page(QWidget *parent, int number)
{
    auto *made = new QGroupBox(parent);
    // Pages are named fpage1_1 to fpage1_4, after the page numbers that CurrentPage and FirstPage
    // use.
    made->setObjectName(QStringLiteral("fpage1_%1").arg(number));
    return made;
}

} // namespace CreateDbWizard


// Builds the pages, buttons and shared layout, then reads the engines, opens on the first page,
// sets the captions, and only then fixes the caption column widths, since keepOneWidth measures
// labels.
frmCreateDatabase::frmCreateDatabase(QWidget *owner) : QDialog(owner, NamedControls::fixedDialog())
{
    using CreateDbWizard::label;
    using CreateDbWizard::page;
    using CreateDbWizard::text;
    setObjectName(QStringLiteral("frmCreateDatabase"));
    setModal(true);
    auto *selectOnEntry = new CreateDbWizard::CreateDbSelectOnEntry(this);
    // Every text field is at least 220 pixels wide and shares the one select-on-entry filter,
    // which the dialog owns.
    const auto field = [&](QWidget *parent, const char *name) {
        auto *made = NamedControls::named(new QLineEdit(parent), name);
        made->setMinimumWidth(220);
        made->installEventFilter(selectOnEntry);
        return made;
    };
    // One picture serves both pages: imgSvr1 takes it here, and Combo1_Click copies it to imgSvr2.
    const QPixmap picture = ServerPicture::Draw(QSize(64, 96));

    // Pages are filled at indexes 1 to 4 so that an index equals its page number.
    for (int i = 1; i <= 4; ++i)
        fpage1[i] = page(this, i);

    TextComment01 = NamedControls::named(new QPlainTextEdit(fpage1[1]), "TextComment01");
    // A read-only frameless box with the window's background reads as wrapped label text rather
    // than an editable field.
    TextComment01->setReadOnly(true);
    TextComment01->setFrameShape(QFrame::NoFrame);
    TextComment01->viewport()->setBackgroundRole(QPalette::Window);
    TextComment01->setPlainText(
        text("A new database can be create in the local server or in any available network "
             "server (MS SQL Server or Oracle).", 436)
        + QLatin1Char('\n')
        + text("Only the users with 'Administrator privileges' can create database in a "
               "network server.", 437)
        + QLatin1Char('\n')
        + text("An Oracle database can be created if a valid 'Oracle service' already exist.",
               438));
    Check1 = NamedControls::named(new QCheckBox(text("Don't show me next time", 435), fpage1[1]),
                                  "Check1");
    auto *intro = new QVBoxLayout(fpage1[1]);
    intro->addWidget(TextComment01);
    intro->addWidget(Check1);

    imgSvr1 = label(fpage1[2], "imgSvr1");
    imgSvr1->setPixmap(picture);
    Label7 = label(fpage1[2], "Label7");
    Combo1 = NamedControls::named(new QComboBox(fpage1[2]), "Combo1");
    lblSrvName = label(fpage1[2], "lblSrvName");
    txtServer = field(fpage1[2], "txtServer");
    LabelUser = label(fpage1[2], "LabelUser");
    TextUser = field(fpage1[2], "TextUser");
    // "SA" holds only until an engine is chosen: Combo1_Click overwrites it with that engine's
    // administrator ID.
    TextUser->setText(QStringLiteral("SA"));
    LabelPass = label(fpage1[2], "LabelPass");
    TextPass = field(fpage1[2], "TextPass");
    TextPass->setEchoMode(QLineEdit::Password);
    auto *connection = new QGridLayout(fpage1[2]);
    // The picture spans rows 0 to 3 of column 0; captions go in column 1, the one keepOneWidth
    // sizes, and fields in column 2.
    connection->addWidget(imgSvr1, 0, 0, 4, 1, Qt::AlignTop);
    connection->addWidget(Label7, 0, 1);
    connection->addWidget(Combo1, 0, 2);
    connection->addWidget(lblSrvName, 1, 1);
    connection->addWidget(txtServer, 1, 2);
    connection->addWidget(LabelUser, 2, 1);
    connection->addWidget(TextUser, 2, 2);
    connection->addWidget(LabelPass, 3, 1);
    connection->addWidget(TextPass, 3, 2);
    connection->setRowStretch(4, 1);   // the fields stay together at the top of a taller page

    imgSvr2 = label(fpage1[3], "imgSvr2");
    lblDBName = label(fpage1[3], "lblDBName");
    txtDBName = field(fpage1[3], "txtDBName");
    lblPath = label(fpage1[3], "lblPath");
    txtPath = field(fpage1[3], "txtPath");
    Alias = label(fpage1[3], "Alias");
    txtAlias = field(fpage1[3], "txtAlias");
    auto *settings = new QGridLayout(fpage1[3]);
    settings->addWidget(imgSvr2, 0, 0, 3, 1, Qt::AlignTop);
    settings->addWidget(lblDBName, 0, 1);
    settings->addWidget(txtDBName, 0, 2);
    settings->addWidget(lblPath, 1, 1);
    settings->addWidget(txtPath, 1, 2);
    settings->addWidget(Alias, 2, 1);
    settings->addWidget(txtAlias, 2, 2);
    settings->setRowStretch(3, 1);

    txtLog = NamedControls::named(new QPlainTextEdit(fpage1[4]), "txtLog");
    txtLog->setReadOnly(true);
    // With the scroll bar always shown, the text width stays the same when the results grow past
    // the box's height.
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *results = new QVBoxLayout(fpage1[4]);
    results->addWidget(txtLog);

    cmdHelp = NamedControls::button(this, "cmdHelp");
    cmdBack = NamedControls::button(this, "cmdBack");
    cmdNext = NamedControls::button(this, "cmdNext");
    cmdClose = NamedControls::button(this, "cmdClose");
    cmdBack->setText(QStringLiteral("<<"));
    cmdNext->setText(QStringLiteral(">>"));
    // Next is the default button, so Enter in a field advances the wizard; the others are not
    // auto-default, so giving them focus does not take Enter from Next.
    cmdNext->setDefault(true);
    cmdHelp->setAutoDefault(false);
    cmdBack->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    // The four pages share one spot of one size, the largest page's: a hidden page keeps its
    // room, so the window and its buttons stay where they are from page to page.
    auto *layout = new QGridLayout(this);
    // All four pages sit in cell (0,0); keeping their size when hidden makes the cell as large as
    // the largest page.
    for (int i = 1; i <= 4; ++i) {
        QSizePolicy policy = fpage1[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        fpage1[i]->setSizePolicy(policy);
        layout->addWidget(fpage1[i], 0, 0);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 1, 0);
    // A fixed dialog: the window takes the size its shown page asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor calls
    // Combo1_Click itself after choosing the first row.
    connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    // Help sends a synthetic F1 to the dialog, so the button and the key share keyPressEvent and
    // its block while a build runs.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
    });

    // The engines of the registry; without them the wizard opens on its introduction.
    bool listRead = false;
    // listRead turns true when the query runs, even with no rows; each row's text is the server
    // name and its data the ServerID that selectedEngine returns.
    if (auto registry = CreateDbWizard::openRegistry()) {
        if (const auto rows = registry->query(
                QStringLiteral("SELECT ServerName, ServerID FROM Server ORDER BY ServerID"))) {
            for (int row = 0; row < rows->size(); ++row)
                Combo1->addItem(rows->value(row, 0).toString(), rows->value(row, 1).toInt());
            listRead = true;
        }
        registry->close();
    }
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }
    cmdBack->setEnabled(false);
    // When the engines were read, the wizard opens on page 2 and Back stays disabled there, since
    // FirstPage is not 1; otherwise it opens on the introduction.
    FirstPage = listRead ? 2 : 1;
    CurrentPage = 1;
    showPage(FirstPage);
    CurrentPage = FirstPage;

    fpage1[2]->setTitle(text("Server connection details", 417));
    fpage1[3]->setTitle(text("New database settings", 439));
    fpage1[4]->setTitle(text("Results", 480));
    Label7->setText(text("Server type", 409));
    LabelUser->setText(text("Administrator ID", 440));
    LabelPass->setText(text("Password", 441));
    Alias->setText(text("Tavrel name", 413));
    cmdHelp->setText(text("Help", 15));
    cmdClose->setText(text("Cancel", 92));
    setWindowTitle(text("Create a new Tavrel database", 434));
    keepOneWidth();
}

int frmCreateDatabase::selectedEngine() const
{
    // With no row chosen this gives 0, which matches no engine in createDatabase's dispatch.
    return Combo1->currentIndex() < 0 ? 0 : Combo1->currentData().toInt();
}

void frmCreateDatabase::showPage(int page)
{
    // A number outside 1 to 4 hides every page; hidden pages keep their room.
    for (int i = 1; i <= 4; ++i)
        fpage1[i]->setVisible(i == page);
}

// An engine code that WizardEngineOf does not know leaves every field as it was.
void frmCreateDatabase::Combo1_Click()
{
    const std::optional<CreateDatabase::WizardEngine> engine =
        CreateDatabase::WizardEngineOf(selectedEngine());
    if (!engine)
        return;
    // Shown as the system writes paths: a stored "\" path would look foreign and be retyped.
    const QString dataPath = ProgramFolder::nativePath(
        Settings::GetSetting(ProgramFolder::path(), QStringLiteral("Settings"),
                             QStringLiteral("DataPath"),
                             ProgramFolder::path() + QStringLiteral("\\Data")));
    txtServer->setText(engine->server);
    TextUser->setText(engine->adminUser);
    // The password is cleared on each engine choice, so a password typed for one engine is not
    // carried to another.
    TextPass->clear();
    for (QLineEdit *login : {txtServer, TextUser, TextPass})
        login->setEnabled(!engine->loginFixed);
    lblSrvName->setText(engine->serverCaption);
    lblDBName->setText(engine->nameCaption);
    lblPath->setText(engine->pathCaption);
    // Engines that take no path from the setting get an empty path field, whether or not it is
    // shown.
    txtPath->setText(engine->pathFromSetting ? dataPath : QString());
    lblPath->setVisible(engine->pathShown);
    txtPath->setVisible(engine->pathShown);
    imgSvr2->setPixmap(imgSvr1->pixmap());
    // A hidden page tells no one that its fields changed: the pages' common size is taken anew.
    for (int i = 1; i <= 4; ++i)
        fpage1[i]->updateGeometry();
    // The dialog's fixed size is recomputed from the pages' new size hints.
    if (layout())
        layout()->invalidate();
}

void frmCreateDatabase::keepOneWidth()
{
    // The widest caption that any engine gives a label sets its column: the pages, and the
    // window and its buttons with them, keep one width whichever engine is chosen.
    const auto widest = [](QLabel *label, QString CreateDatabase::WizardEngine::*caption) {
        const QString shown = label->text();
        int width = 0;
        // Each caption is set in turn because sizeHint measures only the label's current text; the
        // shown caption is put back afterwards.
        for (const QString &text : CreateDatabase::EveryCaption(caption)) {
            label->setText(text);
            width = std::max(width, label->sizeHint().width());
        }
        label->setText(shown);
        return width;
    };
    using CreateDatabase::WizardEngine;
    // The cast relies on the constructor having given pages 2 and 3 grid layouts.
    auto *connection = static_cast<QGridLayout *>(fpage1[2]->layout());
    connection->setColumnMinimumWidth(1, widest(lblSrvName, &WizardEngine::serverCaption));
    auto *settings = static_cast<QGridLayout *>(fpage1[3]->layout());
    // Name and path captions share column 1 of page 3, so the wider of the two sets its minimum
    // width.
    settings->setColumnMinimumWidth(
        1, std::max(widest(lblDBName, &WizardEngine::nameCaption), widest(lblPath, &WizardEngine::pathCaption)));
}

// A field that is empty or only spaces gets five spaces, focused and selected as a visible cue,
// and stops the step by returning true. Five spaces trim to empty, so the same field stops the
// step again until something is typed.
bool frmCreateDatabase::cueWhenEmpty(QLineEdit *field)
{
    if (!field->text().trimmed().isEmpty())
        return false;
    field->setText(QStringLiteral("     "));
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return true;
}

bool frmCreateDatabase::displayNameIsTaken()
{
    using CreateDbWizard::text;
    // Compared as the registry compares its unique names, without regard to letter case: a name
    // that passed here and failed there would cost a database built and dropped again.
    QString why;
    const std::optional<bool> taken =
        CreateDatabase::isDisplayNameRegistered(txtAlias->text().trimmed(), &why);
    // An unreadable registry also stops the step: returning true keeps the wizard on page 3.
    if (!taken) {
        prompter().message(QStringLiteral("The connection registry 'Tavrel.dat' cannot be read."),
                           MsgButtons::OK, MsgIcon::Exclamation);
        return true;
    }
    if (*taken) {
        // The message quotes the name as typed, while the check used it trimmed.
        prompter().message(txtAlias->text() + QLatin1Char(' ')
                               + text("A Tavrel database is already registered with same name", 428)
                               + QLatin1Char('!'),
                           MsgButtons::OK, MsgIcon::Exclamation);
        txtAlias->setFocus(Qt::OtherFocusReason);
        txtAlias->selectAll();
    }
    return *taken;
}

void frmCreateDatabase::cmdNext_Click()
{
    using CreateDbWizard::text;
    // m_nextTag is "OK" only while page 4 shows the summary after page 3 passed; that click builds
    // instead of advancing.
    if (m_nextTag == QLatin1String("OK")) {
        createDatabase();
        return;
    }
    m_nextTag.clear();
    cmdNext->setEnabled(true);
    bool changed = false;
    // CurrentPage rises only when a page changed; a failed check returns before the increment,
    // leaving the page as it was.
    switch (CurrentPage) {
    case 1:
        showPage(2);
        // Back from page 2 is offered only when the wizard started on the introduction.
        cmdBack->setEnabled(FirstPage == 1);
        changed = true;
        break;
    case 2:
        if (cueWhenEmpty(txtServer) || cueWhenEmpty(TextUser))
            return;
        showPage(3);
        cmdBack->setEnabled(true);
        changed = true;
        break;
    case 3:
        if (cueWhenEmpty(txtDBName))
            return;
        // Engine 3, which createDatabase hands to OracleBuilder, needs no path here; every other
        // engine does.
        if (selectedEngine() != 3 && cueWhenEmpty(txtPath))
            return;
        if (Combo1->currentIndex() < 0) {
            prompter().message(text("Server type", 409) + QStringLiteral(" ?"), MsgButtons::OK,
                               MsgIcon::Exclamation);
            return;
        }
        // An empty display name takes the database name as typed.
        if (txtAlias->text().trimmed().isEmpty())
            txtAlias->setText(txtDBName->text());
        if (displayNameIsTaken())
            return;
        m_nextTag = QStringLiteral("OK");
        // The summary asks for confirmation; Next stays enabled and now carries the "OK" tag.
        txtLog->setPlainText(text("Creating database", 429) + QStringLiteral(" : \n\t")
                             + text("Database name in server", 412) + QStringLiteral(" = ")
                             + txtDBName->text() + QStringLiteral("\n\t")
                             + text("Tavrel name", 413) + QStringLiteral(" = ") + txtAlias->text()
                             + QStringLiteral("\n\t") + text("Server name", 410)
                             + QStringLiteral(" = ") + txtServer->text()
                             + QStringLiteral(".\n\n") + text("Proceed to next step?", 430));
        showPage(4);
        changed = true;
        break;
    default:
        break;
    }
    if (changed)
        ++CurrentPage;
}

void frmCreateDatabase::createDatabase()
{
    using CreateDbWizard::text;
    // The events that ResultBox and this method process can deliver a second Next click mid-build;
    // this flag turns it away.
    if (m_creating)
        return;
    m_creating = true;
    {
        // The busy pointer lasts until the block ends, before m_creating is cleared.
        const BusyPointer busy;
        // The folder ends in a separator: the server's own for a folder on a named server or
        // an Oracle one, the system's for a folder on this computer.
        const bool onServer = selectedEngine() == 2 || selectedEngine() == 3;
        // For example, "C:/Data" on engine 1 becomes "C:/Data/", "data" on engine 2 becomes
        // "data\", and a path already ending in either separator is kept. The field itself is
        // changed, so the user sees the path used.
        if (!txtPath->text().endsWith(QLatin1Char('\\')) && !txtPath->text().endsWith(QLatin1Char('/')))
            txtPath->setText(txtPath->text() + QLatin1Char(onServer ? '\\' : '/'));
        txtLog->setPlainText(text("Wait while creating the database", 427) + QStringLiteral("..."));
        // The wait message is painted before the build blocks the event loop.
        repaint();
        QCoreApplication::processEvents();
        // Every button is disabled for the build; Close and Escape are also refused through
        // reject().
        for (QPushButton *button : {cmdBack, cmdNext, cmdClose, cmdHelp})
            button->setEnabled(false);

        CreateDatabase::WizardFields fields;
        fields.engineCode = selectedEngine();
        fields.server = txtServer->text();
        fields.adminUser = TextUser->text();
        fields.adminPassword = TextPass->text();
        fields.databaseName = txtDBName->text();
        fields.path = txtPath->text();
        fields.alias = txtAlias->text();
        CreateDbWizard::ResultBox log(txtLog);
        switch (fields.engineCode) {
        case 1:
        case 2:
            // The build tells its outcome itself, in its messages and the result lines.
            std::ignore =
                CreateDatabase::CreateSqlServerDatabase(fields, fields.engineCode == 2, log);
            break;
        case 3: {
            OracleBuilder::Fields oracle;
            oracle.server = fields.server;
            oracle.adminUser = fields.adminUser;
            oracle.adminPassword = fields.adminPassword;
            oracle.databaseName = fields.databaseName;
            oracle.path = fields.path;
            oracle.alias = fields.alias;
            oracle.engineCode = fields.engineCode;
            // Only a build stopped after its user was made leads to dropping that user; any other
            // outcome leaves the Oracle side as it is.
            if (OracleBuilder::CreateOracleDatabase(oracle, log, OracleBuilder::odbcConnector())
                == OracleBuilder::StoppedAfterUser)
                CreateDatabase::DropOracleUser(fields);
            break;
        }
        case 4:
            // The build tells its outcome itself, in its messages and the result lines.
            std::ignore = CreateDatabase::CreateMsAccessDatabase(fields, log);
            break;
        // An unknown engine code builds nothing, yet the buttons are restored below as after a
        // build.
        default:
            break;
        }
        for (QPushButton *button : {cmdBack, cmdClose, cmdHelp})
            button->setEnabled(true);
        // Next stays disabled after a build, so another build needs Back to page 3 and the summary
        // again.
        cmdNext->setEnabled(false);
    }
    m_creating = false;
}

void frmCreateDatabase::cmdBack_Click()
{
    // Clearing the tag means the summary must be reached through page 3 again before Next builds.
    m_nextTag.clear();
    switch (CurrentPage) {
    case 2:
        showPage(1);
        cmdBack->setEnabled(false);
        cmdNext->setEnabled(true);
        break;
    case 3:
        showPage(2);
        // Only the server field loses its five-space cue on the way back; other cued fields keep
        // theirs.
        if (txtServer->text() == QLatin1String("     "))
            txtServer->clear();
        cmdBack->setEnabled(FirstPage == 1);
        cmdNext->setEnabled(true);
        break;
    case 4:
        cmdNext->setEnabled(true);
        showPage(3);
        break;
    default:
        // Page 1 has no page before it: nothing changes and CurrentPage stays.
        return;
    }
    --CurrentPage;
}

void frmCreateDatabase::keyPressEvent(QKeyEvent *event)
{
    // F1 opens help for the window's title unless a build runs; other keys go to QDialog, which
    // turns Escape into reject().
    if (event->key() == Qt::Key_F1 && !m_creating) {
        ProgramHelp::ShowHelp(globals().HelpFilePath, windowTitle());
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCreateDatabase::reject()
{
    // While a build runs, Cancel and Escape leave the dialog open.
    if (!m_creating)
        QDialog::reject();
}
