/*
 * A template library window over one template file, either the default file or another file opened
 * to import from, listing each template's name, description and id. exec runs Form_Load first,
 * which sets captions and button visibility, opens the file and fills the list; a file that cannot
 * be opened ends exec as Rejected without showing the window. Selection changes run
 * ActivareButoane, which enables buttons and menu items and, through UpDatePicture, sets the
 * returned id and name and shows the picture both here and in the shared picture window. Import
 * opens a nested window on the other file whose Finish copies its selected templates into the
 * default file. Export copies the selected templates into another file, creating it when missing.
 * Every close passes through done, whose Form_Unload clears the returned id unless Finish was
 * pressed and closes the file.
 */
#include "templates/forms/frmTemplate.h"

#include "database/schema/create_database_dao.h"
#include "documents/forms/notepad_windows.h"
#include "documents/machine_picture.h"
#include "platform/sql/sql_connection.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/offer_again.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "templates/forms/frmEditTemplate.h"
#include "templates/forms/frmPictView.h"
#include "templates/template_file.h"
#include "templates/template_library.h"
#include "templates/template_transfer.h"

#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString text(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// The hourglass for the life of a copy.
struct TemplateBusyCursor {
    // The override cursor is restored when the object leaves scope, so copySelectedTo ends with
    // the normal cursor whichever way it returns.
    TemplateBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TemplateBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The other template file as typed: blanks trimmed, ".tp7" added when it ends otherwise.
QString templateFileName(const QString &chosen)
{
    QString path = chosen.trimmed();
    // The test ignores case: "lib.TP7" stays as typed, "lib" becomes "lib.tp7", and "lib.tp"
    // becomes "lib.tp.tp7".
    if (path.right(4).toUpper() != QLatin1String(".TP7"))
        path += QStringLiteral(".tp7");
    return path;
}

QString templateFilter()
{
    return text("Template files", 236) + QStringLiteral(" (*.tp7)|*.tp7");
}

} // namespace

frmTemplate::frmTemplate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(Twips::pixelsX(6825), Twips::pixelsY(3360));
    lvListView = new QTreeWidget(this);
    lvListView->setObjectName(QStringLiteral("lvListView"));
    lvListView->setGeometry(Twips::toPixels(60, 60, 5115, 3255));
    lvListView->setRootIsDecorated(false);
    lvListView->setColumnCount(3);
    lvListView->setContextMenuPolicy(Qt::PreventContextMenu);
    // Key presses reach the list itself but mouse releases arrive at its viewport, so both are
    // filtered; the picture label is filtered for clicks too.
    lvListView->viewport()->installEventFilter(this);
    lvListView->installEventFilter(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips::toPixels(5280, 60, 1452, 1092));
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    Image1->setWordWrap(true);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->installEventFilter(this);

    // All buttons share left edge, width and height, 300 twips apart in height; fitButtons later
    // widens and centres them once their translated captions are known.
    const auto button = [this](const char *name, double top) {
        auto *made = new QPushButton(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(Twips::toPixels(5580, top, 972, 312));
        made->setAutoDefault(false);
        return made;
    };
    cmdRemove = button("cmdRemove", 1200);
    cmdRename = button("cmdRename", 1500);
    cmdDescripition = button("cmdDescripition", 1800);
    cmdExport = button("cmdExport", 2100);
    cmdImport = button("cmdImport", 2400);
    cmdFinish = button("cmdFinish", 2700);
    cmdCancel = button("cmdCancel", 3000);
    // With auto-default off on every button, Enter always presses Finish, even while another
    // button has focus.
    cmdFinish->setDefault(true);
    connect(cmdRemove, &QPushButton::clicked, this, &frmTemplate::cmdRemove_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmTemplate::cmdRename_Click);
    connect(cmdDescripition, &QPushButton::clicked, this, &frmTemplate::cmdDescripition_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmTemplate::cmdExport_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmTemplate::cmdImport_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmTemplate::cmdFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTemplate::cmdCancel_Click);
    connect(lvListView, &QTreeWidget::itemSelectionChanged, this, &frmTemplate::ActivareButoane);

    mnuListView = new QMenu(this);
    mnuListView->setObjectName(QStringLiteral("mnuListView"));
}

frmTemplate::~frmTemplate() = default;

int frmTemplate::exec()
{
    if (!Form_Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

std::int32_t frmTemplate::ShowLibrary(QWidget *owner, bool manager, QString *chosenName)
{
    frmTemplate window(owner);
    window.setViewAllowed(manager);
    window.setBazaDate(Templates::DefaultTemplateFile());
    window.exec();
    if (chosenName)
        *chosenName = window.RetMachName();
    return window.RetMachID();
}

bool frmTemplate::Form_Load()
{
    setWindowTitle(text("Template view", 240));
    // Emptied first so a second exec of the same window does not add the entries twice.
    mnuListView->clear();
    QAction *remove = mnuListView->addAction(text("Remove", 241), this, &frmTemplate::cmdRemove_Click);
    QAction *rename = mnuListView->addAction(text("Rename", 95), this, &frmTemplate::cmdRename_Click);
    mnuListView->addSeparator();
    QAction *description =
        mnuListView->addAction(text("Description", 102), this, &frmTemplate::cmdDescripition_Click);
    remove->setObjectName(QStringLiteral("mnuRemove"));
    rename->setObjectName(QStringLiteral("mnuRename"));
    description->setObjectName(QStringLiteral("mnuDescription"));
    cmdDescripition->setText(text("Description", 102));
    cmdCancel->setText(text("Abandon", 242));
    cmdRemove->setText(text("Remove", 241));
    cmdRename->setText(text("Rename", 95));
    // A caller may set the caption before exec, as cmdImport_Click does for the nested window so
    // that its Finish reads as Import.
    if (cmdFinish->text().isEmpty())
        cmdFinish->setText(text("Copy", 41));
    cmdExport->setText(text("Export", 243));
    cmdImport->setText(text("Import", 244));

    // Runs after the captions are set because it measures each button's size hint from its text.
    fitButtons();
    cmdRemove->setVisible(viewAllowed);
    cmdRename->setVisible(viewAllowed);
    cmdDescripition->setVisible(viewAllowed);
    cmdImport->setVisible(viewAllowed);
    cmdExport->setVisible(viewAllowed);
    // A manager gets the editing buttons, with Cancel reading OK and no Finish; a chooser gets
    // only Finish and Cancel, with a single selection.
    cmdFinish->setVisible(!viewAllowed);
    if (viewAllowed)
        cmdCancel->setText(text("OK", 91));
    lvListView->setSelectionMode(viewAllowed ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    // Any file other than the default one opens in import mode: several rows can be selected,
    // Remove and Rename are shown, Finish copies the selection into the default file, and the
    // right-click menu is off.
    importMode = !Templates::IsDefaultTemplateFile(bazaDate);
    if (importMode) {
        setWindowTitle(text("Import machine from template", 245) + QLatin1Char(' ') + bazaDate);
        lvListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        cmdRemove->setVisible(true);
        cmdRename->setVisible(true);
    }
    lvListView->clear();
    lvListView->setHeaderLabels({text("Template Name", 129), text("Description", 102),
                                 QStringLiteral("ID")});
    const int width = lvListView->width();
    // The shares add to 130 percent: with a list 300 pixels wide the columns are 90, 210 and 50,
    // so the ID column starts past the visible width.
    lvListView->setColumnWidth(0, int(width * 0.3));
    lvListView->setColumnWidth(1, int(width * 0.7));
    lvListView->setColumnWidth(2, width / 6);

    QString error;
    templateDatabase = Templates::OpenTemplateFile(bazaDate, &error);
    if (!templateDatabase)
        return false;
    LoadTemplateList();
    // Reset at each load so that only a Finish pressed during this showing keeps the returned id.
    finishPressed = false;
    return true;
}

void frmTemplate::fitButtons()
{
    // Each caption shown whole: the buttons as wide as the widest needs, centred under the
    // picture, the window widened when they would pass its edge.
    const QList<QPushButton *> buttons = {cmdRemove, cmdRename, cmdDescripition, cmdExport,
                                          cmdImport, cmdFinish, cmdCancel};
    // Example: with a 972-twip minimum and a widest caption hint of 110 pixels, every button
    // becomes 110 wide, starting 55 left of the picture's centre; the window is never narrower
    // than 6825 twips, nor than the buttons' right edge plus 60 twips.
    int wanted = Twips::pixelsX(972);
    for (const QPushButton *button : buttons)
        wanted = std::max(wanted, button->sizeHint().width());
    const int centre = Image1->geometry().center().x();
    const int left = centre - wanted / 2;
    for (QPushButton *button : buttons)
        button->setGeometry(left, button->y(), wanted, button->height());
    setFixedWidth(std::max(Twips::pixelsX(6825), left + wanted + Twips::pixelsX(60)));
}

void frmTemplate::LoadTemplateList()
{
    // The position of the selected current row is kept so the same position is selected after the
    // reload; with nothing selected the first row is chosen. Removing the last of five rows keeps
    // index 4, which no longer exists, so nothing is selected.
    int lastSelected = 0;
    if (QTreeWidgetItem *current = lvListView->currentItem();
        current && current->isSelected())
        lastSelected = lvListView->indexOfTopLevelItem(current);
    // Blocking stops the clear and the refill from running ActivareButoane for each change; it
    // runs once, after unblock.
    QSignalBlocker quiet(lvListView);
    lvListView->clear();
    const std::optional<QVector<Templates::TemplateEntry>> entries =
        templateDatabase ? Templates::ListTemplates(*templateDatabase) : std::nullopt;
    if (entries)
        for (const Templates::TemplateEntry &entry : *entries) {
            auto *item = new QTreeWidgetItem(lvListView);
            item->setText(0, entry.name);
            item->setText(1, entry.note);
            item->setText(2, QString::number(entry.machineId));
        }
    if (lvListView->topLevelItemCount() == 0) {
        // Import stays: an empty library is where a new installation starts, and what it
        // imports is its first template.
        for (QPushButton *off : {cmdDescripition, cmdExport, cmdRemove, cmdRename})
            off->setEnabled(false);
        cmdFinish->setEnabled(true);
        cmdCancel->setEnabled(true);
        // This path sets the buttons itself and never reaches ActivareButoane, so the id and
        // picture are cleared here.
        retMachId = 0;
        showPicture({});
        return;
    }
    if (QTreeWidgetItem *item = lvListView->topLevelItem(lastSelected)) {
        lvListView->setCurrentItem(item);
        item->setSelected(true);
    } else {
        lvListView->setCurrentItem(nullptr);
        lvListView->clearSelection();
    }
    quiet.unblock();
    ActivareButoane();
    lvListView->setFocus();
}

void frmTemplate::ActivareButoane()
{
    const int selected = int(lvListView->selectedItems().size());
    // With several rows selected only Remove, Description and Rename are turned off; Export keeps
    // its state, so it stays on when a selection grows from one row and Export copies them all.
    if (selected <= 1) {
        for (QPushButton *one : {cmdRemove, cmdDescripition, cmdRename, cmdExport})
            one->setEnabled(selected == 1);
    } else {
        for (QPushButton *one : {cmdRemove, cmdDescripition, cmdRename})
            one->setEnabled(false);
    }
    // The menu items act on the current row, so only a single selection enables them.
    for (QAction *action : mnuListView->actions())
        if (!action->isSeparator())
            action->setEnabled(selected == 1);
    UpDatePicture();
}

void frmTemplate::UpDatePicture()
{
    const QList<QTreeWidgetItem *> selected = lvListView->selectedItems();
    // With no row or several rows selected the returned id is 0, so a chooser's Finish returns a
    // machine only when exactly one row is selected.
    if (selected.size() != 1) {
        retMachId = 0;
        showPicture({});
        return;
    }
    retMachId = selected.first()->text(2).toInt();
    retMachName = selected.first()->text(0);
    QString unread;
    const std::optional<Templates::TemplateRow> row =
        templateDatabase ? Templates::ReadTemplate(*templateDatabase, retMachId, &unread)
                         : std::nullopt;
    showPicture(row && row->picture ? modDatabase::PictureFromBytes(*row->picture) : QImage());
    // A picture the file kept from us (another program's lock) is no template without one: the
    // box says so, the whole reason in its tip, until the next selection reads it again.
    if (!unread.isEmpty()) {
        // unread is filled only when ReadTemplate ran, so templateDatabase is not null here.
        Image1->setText(templateDatabase->lastErrorIsLocked()
                            ? ModShare::TranslateMessage(
                                  QStringLiteral("Not read: the database is locked"), 10161)
                            : QStringLiteral("Not read"));
        Image1->setToolTip(unread);
    }
}

void frmTemplate::showPicture(const QImage &shown)
{
    picture = shown;
    Image1->setToolTip(QString());
    Image1->setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
    // Each picture change is mirrored into the picture window, which is created hidden when none
    // exists; Form_Unload deletes it again while it is still hidden.
    frmPictView::instance().setPicture(shown);
}

std::int32_t frmTemplate::currentId() const
{
    const QTreeWidgetItem *current = lvListView->currentItem();
    // Editing acts on the current row, not on the selection. The Delete key reaches
    // cmdRemove_Click without the enabling rules, so it too acts on this row.
    return current ? current->text(2).toInt() : 0;
}

QList<std::int32_t> frmTemplate::selectedIds() const
{
    QList<std::int32_t> ids;
    // Ids follow list order, not the order in which the rows were selected.
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = lvListView->topLevelItem(i); item->isSelected())
            ids << item->text(2).toInt();
    return ids;
}

void frmTemplate::cmdRemove_Click()
{
    const QTreeWidgetItem *current = lvListView->currentItem();
    if (!current || !templateDatabase)
        return;
    const MsgResult answer = prompter().message(
        text("Remove template", 246) + current->text(0) + QLatin1Char(' ')
            + text("from the database", 110) + QLatin1Char('?'),
        MsgButtons::YesNo, MsgIcon::Exclamation, 1);
    if (answer != MsgResult::Yes)
        return;
    // Refused, the template stays in the list as it stays in the file; the user learns why.
    if (Templates::RemoveTemplate(*templateDatabase, current->text(2).toInt()))
        LoadTemplateList();
    else
        ModShare::ReportRefusedChange(templateDatabase->lastError(), windowTitle());
}

void frmTemplate::cmdRename_Click()
{
    if (lvListView->topLevelItemCount() == 0 || !templateDatabase)
        return;
    const std::int32_t id = currentId();
    QString unread;
    const std::optional<Templates::TemplateRow> row =
        Templates::ReadTemplate(*templateDatabase, id, &unread);
    if (!row) {
        // A template the file kept from us (another program's lock) is no name to start from;
        // one removed meanwhile leaves the list to read again.
        if (unread.isEmpty())
            LoadTemplateList();
        else
            prompter().message(text("Fatal error", 249) + QStringLiteral(": ") + unread
                                   + QStringLiteral("\r\n") + text("Template not renamed", 250),
                               MsgButtons::OK, MsgIcon::Critical, 1, text("Error", 247));
        return;
    }
    // The dialog starts from the stored values; after a refused store, from what the user typed.
    const auto ask = [this, &row](const std::optional<Templates::TemplateRow> &refused)
        -> std::optional<Templates::TemplateRow> {
        const Templates::TemplateRow &start = refused ? *refused : *row;
        frmEditTemplate dialog(this);
        dialog.setEditNameString(start.name);
        dialog.setEditNoteString(start.note);
        dialog.setEditPictureString(start.picture);
        dialog.exec();
        if (!dialog.RetValue())
            return std::nullopt;
        return Templates::TemplateRow{dialog.RetValueName(), dialog.RetValueNote(),
                                      dialog.RetValueFile()};
    };
    const auto store = [this, id](const Templates::TemplateRow &typed) {
        if (Templates::UpdateTemplate(*templateDatabase, id, typed.name, typed.note, typed.picture))
            return OfferAgain::Store::Done;
        prompter().message(text("Fatal error", 249) + QStringLiteral(": ")
                               + templateDatabase->lastError() + QStringLiteral("\r\n")
                               + text("Template not renamed", 250),
                           MsgButtons::OK, MsgIcon::Critical, 1, text("Error", 247));
        return OfferAgain::Store::Refused;
    };
    if (OfferAgain::UntilStored<Templates::TemplateRow>(ask, store))
        LoadTemplateList();
}

void frmTemplate::cmdDescripition_Click()
{
    if (lvListView->topLevelItemCount() == 0)
        return;
    Notepad::EditTemplateDescription(bazaDate, currentId(), this);
    lvListView->setFocus();
}

bool frmTemplate::chooseOtherFile(const QString &chosen)
{
    // The check runs on the completed name, so a name typed without .tp7 is compared with the
    // extension added; the name is stored even when it is refused.
    OtherTemplateFile = templateFileName(chosen);
    if (!Templates::IsDefaultTemplateFile(OtherTemplateFile))
        return true;
    prompter().message(text("Can not be copied on itself", 237), MsgButtons::OK,
                       MsgIcon::Exclamation);
    return false;
}

void frmTemplate::cmdExport_Click()
{
    FileRequest request;
    request.title = text("Export template - Create or open other template file", 235);
    request.filter = templateFilter();
    request.filterIndex = 1;
    const std::optional<QString> chosen = prompter().saveFile(request);
    if (!chosen)
        return;
    if (!chooseOtherFile(*chosen))
        return;
    if (prompter().message(text("Do you want to export the selected templates?", 238),
                           MsgButtons::YesNo, MsgIcon::Exclamation, 1)
        != MsgResult::Yes)
        return;
    // A new file is first given the template schema; an existing file receives the copies
    // alongside its own templates.
    if (!QFileInfo::exists(OtherTemplateFile))
        modCreateDatabaseDAO::CreateTemplate(OtherTemplateFile);
    Export2Template();
}

void frmTemplate::Export2Template() { copySelectedTo(OtherTemplateFile); }

void frmTemplate::copySelectedTo(const QString &templateFile)
{
    // The ids are taken before the hourglass appears; copy errors are reported, but the window
    // stays open.
    const QList<std::int32_t> chosen = selectedIds();
    TemplateBusyCursor busy;
    QString error;
    if (!Templates::CopyTemplates(bazaDate, QVector<std::int32_t>(chosen.begin(), chosen.end()),
                                  templateFile, &error))
        prompter().message(error, MsgButtons::OK, MsgIcon::Critical);
}

void frmTemplate::cmdImport_Click()
{
    FileRequest request;
    request.title = text("Import template - Open other template file", 239);
    request.filter = templateFilter();
    request.filterIndex = 1;
    request.fileMustExist = true;
    const std::optional<QString> chosen = prompter().openFile(request);
    if (!chosen)
        return;
    if (!chooseOtherFile(*chosen))
        return;
    // The file dialog already asked for an existing file; this check also ends quietly on a folder
    // or on a path gone in the meantime.
    if (!QFileInfo(OtherTemplateFile).isFile())
        return;
    {
        // Scoped so the nested window is gone before this list reloads from the default file,
        // which then shows the imported templates.
        frmTemplate other(this);
        other.setBazaDate(OtherTemplateFile);
        other.cmdFinish->setText(cmdImport->text());
        other.exec();
    }
    LoadTemplateList();
}

void frmTemplate::ImportFromTemplate() { copySelectedTo(Templates::DefaultTemplateFile()); }

void frmTemplate::cmdFinish_Click()
{
    // The copy's errors are reported, but the window is accepted either way.
    if (importMode)
        ImportFromTemplate();
    // Set before accept, because accept reaches done and Form_Unload, which keeps the returned id
    // only when this flag is set.
    finishPressed = true;
    accept();
}

void frmTemplate::cmdCancel_Click()
{
    retMachId = 0;
    reject();
}

void frmTemplate::done(int result)
{
    // Finish, Cancel, Escape and the title bar's close button all pass through done, so the
    // clean-up always runs before the dialog ends.
    Form_Unload();
    QDialog::done(result);
}

void frmTemplate::Form_Unload()
{
    if (!finishPressed)
        retMachId = 0;
    templateDatabase.reset();
    // The picture window followed this window's selection; hidden, it goes with it.
    if (frmPictView *view = frmPictView::loaded(); view && !view->isVisible())
        delete view;
}

bool frmTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvListView && event->type() == QEvent::KeyPress) {
        // Consumed here, so Delete always asks to remove the current row, whatever the enabling
        // rules say.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            cmdRemove_Click();
            return true;
        }
    } else if (watched == lvListView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // ActivareButoane runs first so the menu's items match the selection as the click left it;
        // in import mode the click goes on to the default handling and no menu appears.
        if (mouse->button() == Qt::RightButton && !importMode) {
            ActivareButoane();
            mnuListView->popup(mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        // Clicking the box shows the held picture in the shared window, modal to the whole
        // application; a null picture shows an empty window.
        frmPictView &view = frmPictView::instance();
        view.setPicture(picture);
        view.setWindowModality(Qt::ApplicationModal);
        view.show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
