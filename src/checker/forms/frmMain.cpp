// The checker's window.
#include "checker/forms/frmMain.h"

#include "checker/check_log.h"
#include "checker/checker_data_file.h"
#include "checker/file_status.h"
#include "checker/forms/FFileInfo.h"
#include "checker/forms/status_pictures.h"
#include "checker/list_columns.h"
#include "checker/os_description.h"
#include "platform/system/program_folder.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Gives the program's own folder, where SystemFile.dat and the rows without an absolute folder are
// resolved, and the system line built from uname and os-release.
CheckerSetup runningSystemSetup()
{
    return {ProgramFolder::path(), modSysInfo::GetOSDescription()};
}

namespace Corvello {

// The minimize and maximize boxes are left out and the border is fixed. The controls must exist
// before Load, which writes the system line, the list and the log button's state.
frmMain::frmMain(const CheckerSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Corvello"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    Load();
}

// Closing here as well covers a window destroyed without a close event; closeConnection checks
// isOpen, so a second call after Exit does nothing.
frmMain::~frmMain()
{
    closeConnection();
}

// A QPointer, so this is null from the moment the details window, deleted on close, is gone.
FFileInfo *frmMain::details() const
{
    return m_details;
}

namespace CheckerMainWindow {

// A button with a 32-pixel picture above its caption, fixed at 1215 by 1140 twips, each axis
// converted to pixels on its own.
QToolButton *pictureButton(const QString &name, const QString &caption, const char *icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(IconTheme::icon(QLatin1String(icon)));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(Twips::pixelsX(1215), Twips::pixelsY(1140));
    return button;
}

} // namespace CheckerMainWindow

// The buttons sit in a column at the left with stretches between them, so Files Info is at the top
// and Exit at the bottom; the list takes the right cell and the system line spans both columns
// below.
void frmMain::buildControls()
{
    using CheckerMainWindow::pictureButton;
    cmdOpen = pictureButton(QStringLiteral("cmdOpen"), QStringLiteral("Files Info"), "document-properties", this);
    cmdBrowse = pictureButton(QStringLiteral("cmdBrowse"), QStringLiteral("Create Log"), "document-save-as", this);
    cmdExit = pictureButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), "application-exit", this);
    lvList = new QTreeWidget(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    lvList->setRootIsDecorated(false);
    lvList->setUniformRowHeights(true);
    lvList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvList->setAllColumnsShowFocus(true);
    lvList->setMinimumSize(Twips::pixelsX(6600), Twips::pixelsY(4650));
    lblSystemOS = new QLabel(this);
    lblSystemOS->setObjectName(QStringLiteral("lblSystemOS"));
    lblSystemOS->setTextFormat(Qt::PlainText);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOpen);
    buttons->addStretch();
    buttons->addWidget(cmdBrowse);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    auto *grid = new QGridLayout(this);
    grid->addLayout(buttons, 0, 0);
    grid->addWidget(lvList, 0, 1);
    grid->addWidget(lblSystemOS, 1, 0, 1, 2);

    // A fixed dialog border: the window keeps the size its controls need.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOpen, &QToolButton::clicked, this, &frmMain::openDetails);
    connect(cmdBrowse, &QToolButton::clicked, this, &frmMain::CreateLogFile);
    connect(cmdExit, &QToolButton::clicked, this, &frmMain::exitClicked);
    connect(lvList, &QTreeWidget::itemClicked, this, &frmMain::itemClicked);
}

// The log button is off while the data file is read and on again at the end in every case, even
// with no connection; CreateLogFile then reports that failure itself.
void frmMain::Load()
{
    lblSystemOS->setText(QStringLiteral("OP: ") + m_setup.osDescription);
    cmdBrowse->setEnabled(false);
    QString error;
    m_connection = CheckerData::openDataFile(m_setup.programFolder, &error);

    lvList->clear();
    // The path column holds the resolved path that the details window needs, so it is kept but
    // hidden.
    lvList->setColumnCount(5);
    lvList->setHeaderLabels({QStringLiteral("FileName"), QStringLiteral("Need Version"),
                             QStringLiteral("Exist Version"), QStringLiteral("Status"), QStringLiteral("Path")});
    // Sized from the headers alone so that an empty list still shows its columns; FillList sizes
    // them again once rows exist.
    fitColumns();
    lvList->setColumnHidden(PathColumn, true);
    for (int column = NeedVersionColumn; column <= PathColumn; ++column)
        lvList->headerItem()->setTextAlignment(column, Qt::AlignCenter);

    if (!m_connection) {
        prompter().message(error, MsgButtons::OK, MsgIcon::Critical);
    } else {
        const CheckerData::DataFileCheckResult result = CheckerData::ValidDataFile(*m_connection);
        if (result == CheckerData::DataFileCheckResult::Valid) {
            FillList();
            // The first row becomes current so that Files Info works without a click; with no rows
            // nothing is current.
            if (QTreeWidgetItem *first = lvList->topLevelItem(0))
                lvList->setCurrentItem(first);
        } else {
            prompter().message(CheckerData::messageOf(result), MsgButtons::OK, MsgIcon::Critical);
        }
    }
    cmdBrowse->setEnabled(true);
}

// Each flagged row is checked against the program folder. The row gets a key "K1", "K2", ... under
// KeyRole in the name column and its status number under KeyRole in the status column, beside the
// status text and picture.
void frmMain::FillList()
{
    lvList->clear();
    QString error;
    const auto rows = CheckerData::readFlaggedRows(*m_connection, &error);
    if (!rows) {
        // On a read failure the list stays empty, since it was cleared above.
        prompter().message(CheckerData::readErrorMessage(), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    int counter = 1;
    for (const CheckerData::FileRow &row : *rows) {
        // Gives the path the row resolves to, the version found there and the status.
        const CheckerStatus::RowFile checked = CheckerStatus::checkRow(m_setup.programFolder, row);
        auto *item = new QTreeWidgetItem(lvList);
        item->setData(FileNameColumn, KeyRole, QStringLiteral("K%1").arg(counter));
        item->setText(FileNameColumn, row.FileName);
        item->setText(NeedVersionColumn, row.expected.FileVersion);
        item->setText(ExistVersionColumn, checked.found.version.FileVersion());
        item->setText(PathColumn, checked.path);
        const CheckerStatus::FileStatus status = checked.status;
        item->setText(StatusColumn, CheckerStatus::statusText(status));
        item->setIcon(FileNameColumn, StatusPictures::picture(int(status)));
        item->setData(StatusColumn, KeyRole, int(status));
        for (int column = NeedVersionColumn; column <= PathColumn; ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
        ++counter;
    }
    fitColumns();
}

// Each column needs the wider of its rows' hint and its header's hint. The widths are shared out
// of the list's minimum width less 4 pixels, and the hidden path column gets none.
void frmMain::fitColumns()
{
    const QAbstractItemView *view = lvList;   // the tree view keeps the width hint to itself
    const auto needs = [this, view](int column) {
        return std::max(view->sizeHintForColumn(column), lvList->header()->sectionSizeHint(column));
    };
    const CheckerListColumns::Widths widths = CheckerListColumns::widths(
        lvList->minimumWidth() - 4, needs(FileNameColumn),
        {needs(NeedVersionColumn), needs(ExistVersionColumn)});
    // Widths is ordered name, needed, found, status, the same order as the first four Column
    // values.
    for (int column = FileNameColumn; column <= StatusColumn; ++column)
        lvList->setColumnWidth(column, widths[size_t(column)]);
}

// One details window at a time: a press while it exists opens nothing new, since clicked rows
// refresh it. It deletes itself on close, which clears m_details, so the next press builds a fresh
// one for the current row.
void frmMain::openDetails()
{
    QTreeWidgetItem *selected = lvList->currentItem();
    if (!selected)
        return;   // no row to describe
    if (!m_details) {
        m_details = new FFileInfo(this);
        m_details->setAttribute(Qt::WA_DeleteOnClose);
        m_details->Load(selected->text(PathColumn), selected->text(StatusColumn));
        m_details->show();
    }
    lvList->setCurrentItem(selected);
}

// Does nothing unless a details window is shown; the status text goes along so that its status
// line is recoloured for the new row.
void frmMain::itemClicked(QTreeWidgetItem *item)
{
    if (!m_details || !m_details->isVisible() || !item)
        return;
    m_details->UpdateInfo(item->text(PathColumn));
    m_details->setStatus(item->text(StatusColumn));
}

void frmMain::CreateLogFile()
{
    // The suggested name goes back to LOG0001 on every call, offered in the program folder with a
    // TXT default extension and a prompt before overwriting.
    m_logFileName = QStringLiteral("LOG0001");
    FileRequest request;
    request.title = QStringLiteral("Create log file...");
    request.filter = QStringLiteral("System log file (*.txt)|*.txt");
    request.filterIndex = 1;
    request.initialFolder = m_setup.programFolder;
    request.fileName = m_logFileName;
    request.defaultExtension = QStringLiteral("TXT");
    request.overwritePrompt = true;
    const std::optional<QString> chosen = prompter().saveFile(request);
    QString error;
    // A cancelled dialog and a missing connection end with the same message, and nothing is
    // written.
    if (!chosen || !m_connection) {
        prompter().message(QStringLiteral("Unable to create log file!"), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    m_logFileName = *chosen;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written =
        CheckLog::CreateLog(m_logFileName, m_setup.osDescription, m_setup.programFolder, *m_connection, &error);
    // The wait cursor is gone before either message box appears.
    QApplication::restoreOverrideCursor();
    if (!written) {
        prompter().message(QStringLiteral("Unable to create log file!"), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    prompter().message(QStringLiteral("File: ") + m_logFileName + QStringLiteral(" successfully created!"),
                       MsgButtons::OK, MsgIcon::Information);
}

// Reached from Exit, the close event, reject and the destructor; the isOpen test turns the later
// calls into no-ops.
void frmMain::closeConnection()
{
    if (m_connection && m_connection->isOpen())
        m_connection->close();
}

void frmMain::exitClicked()
{
    closeConnection();
    close();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_details)
        m_details->close();
    closeConnection();
    QDialog::closeEvent(event);
}

// The details window and the connection are closed here, as in closeEvent, before the dialog ends.
void frmMain::reject()
{
    if (m_details)
        m_details->close();
    closeConnection();
    QDialog::reject();
}

} // namespace Corvello
