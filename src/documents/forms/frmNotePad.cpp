#include "documents/forms/frmNotePad.h"

#include "documents/notepad_bar.h"
#include "documents/notepad_modes.h"
#include "documents/notepad_state.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/forms/child_forms.h"
#include "shared/forms/next_action_watch.h"
#include "shared/globals.h"
#include "shared/refused_change.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <utility>

namespace {

// The height a window manager's title bar may take above a window's inner area.
constexpr int TitleBarAllowance = 32;

} // namespace

frmNotePad::frmNotePad(QWidget *owner)
    : QMainWindow(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint),
      rtfBoxNotes(new RichTextBox), rtfBoxAll(new RichTextBox), bar(std::make_unique<CommandBar>())
{
    setObjectName(QStringLiteral("frmNotePad"));
    captionFont = QFont(QStringLiteral("Arial"), 9, QFont::Bold);
    Notepad::BuildBar(*bar);
    barView = std::make_unique<QtCommandBar>(*bar, *this);
    for (const char *name : {"barStandard", "barFormat"}) {
        // Pictures alone: the tips name the tools, and both bars fit a narrow window.
        QToolBar *toolBar = barView->toolBar(QString::fromLatin1(name));
        toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolBar->setIconSize(QSize(18, 18));
    }
    // The format bar on a row of its own, so that a window of the stored size shows every tool.
    insertToolBarBreak(barView->toolBar(QStringLiteral("barFormat")));
    // The command keys act wherever the focus is in the window; the editing box keeps the
    // keys it handles itself (copy, paste, undo, ... on its own text).
    for (const Notepad::ToolKeys &keys : Notepad::Shortcuts())
        if (QAction *action = barView->action(QString::fromLatin1(keys.tool)))
            action->setShortcuts(keys.keys);
    barView->comboBox(QStringLiteral("miFoFontName"))->setMinimumContentsLength(14);
    barView->comboBox(QStringLiteral("miFoFontSize"))->setMinimumContentsLength(3);
    statusBar()->setSizeGripEnabled(true);

    rtfBoxNotes->setObjectName(QStringLiteral("rtfBoxNotes"));
    rtfBoxAll->setObjectName(QStringLiteral("rtfBoxAll"));
    rtfBoxAll->setReadOnly(true);   // nothing stores what is changed in the all-notes view
    auto *area = new QWidget;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(rtfBoxNotes, 0, 0);
    grid->addWidget(rtfBoxAll, 0, 0);   // in the same place, in front when shown
    // In place of the text while the machine's text could not be read.
    lblUnread = new QLabel(area);
    lblUnread->setObjectName(QStringLiteral("lblUnread"));
    lblUnread->setAlignment(Qt::AlignCenter);
    lblUnread->setWordWrap(true);
    lblUnread->setMargin(12);
    lblUnread->hide();
    grid->addWidget(lblUnread, 0, 0);
    setCentralWidget(area);
    readAgainWatch = new NextActionWatch(*this, [this] { readAgain(); }, this);

    connect(bar.get(), &CommandBar::ToolClick, this, &frmNotePad::abDDWordPad_ToolClick);
    connect(bar.get(), &CommandBar::ComboChange, this, &frmNotePad::abDDWordPad_ComboChange);
    connect(rtfBoxNotes, &RichTextBox::Change, this, &frmNotePad::rtfBoxNotes_Change);
    connect(rtfBoxNotes, &RichTextBox::SelChange, this, &frmNotePad::rtfBoxNotes_SelChange);
    connect(rtfBoxNotes, &RichTextBox::MouseDown, this, &frmNotePad::rtfBoxNotes_MouseDown);
    // The Edit tools follow what the box can undo, redo and paste.
    connect(rtfBoxNotes, &RichTextBox::copyAvailable, this, [this] { RefreshStatus(); });
    connect(rtfBoxNotes, &RichTextBox::undoAvailable, this, [this] { RefreshStatus(); });
    connect(rtfBoxNotes, &RichTextBox::redoAvailable, this, [this] { RefreshStatus(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (loaded)
            RefreshStatus();
    });
}

frmNotePad::~frmNotePad() { Forms::remove(this); }

void frmNotePad::setNoteDate(double dayNumber) { noteDate = std::floor(dayNumber); }

void frmNotePad::ensureLoaded()
{
    if (!loaded)
        Form_Load();
}

void frmNotePad::Form_Load()
{
    FormLoading = true;
    loaded = true;
    ShowAllNotes = false;
    RefreshEnabled = true;
    InitiateTranslate();
    ModeWord = Notepad::ModeWord(typeContents);
    Globals &g = globals();
    if (typeContents == Notepad::DatedNotes) {
        g.NotesWindowShown = true;
        if (hooks.notesWindowShown)
            hooks.notesWindowShown(true);
    } else if (typeContents == Notepad::Description) {
        g.DescriptionWindowShown = true;
    }
    FillFontLists();
    ContentChanged = false;

    // The stored place, kept on the screen and large enough for the bars.
    const QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                       : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize minimum(std::max(minimumSizeHint().width(), 420),
                        std::max(minimumSizeHint().height(), 280));
    setMinimumSize(minimum);
    // The place is that of the inner area; room is kept above it for the title bar.
    setGeometry(Notepad::PlaceOnScreen(Notepad::ReadPlace(ModeWord),
                                       available.adjusted(0, TitleBarAllowance, 0, 0), minimum));
    Forms::add(this, QStringLiteral("frmNotePad"));
    FormLoading = false;
}

void frmNotePad::showEvent(QShowEvent *event)
{
    ensureLoaded();
    QMainWindow::showEvent(event);
    ShowFormObjects();
}

void frmNotePad::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (loaded && !FormLoading)
        ShowFormObjects();
}

HeldAnswer frmNotePad::askToClose()
{
    // A text that could not be stored keeps the window open, so that it is not lost, unless
    // the user chooses to close without it.
    if (!loaded || storeContent())
        return HeldAnswer::Go;
    if (ModShare::KeepRefusedChange(refusedText(), QStringLiteral("Close the window without it?"),
                                    QString())) {
        modGeneral::BringUpWindow(this);
        return HeldAnswer::Keep;
    }
    return HeldAnswer::GoWithoutUnstored;
}

void frmNotePad::closeEvent(QCloseEvent *event)
{
    const CloseDecision close;
    const HeldAnswer answer = CloseDecision::answerOf(this);
    if (answer == HeldAnswer::Keep) {
        event->ignore();
        return;
    }
    if (answer == HeldAnswer::GoWithoutUnstored) {
        // Dropped by the user's word: nothing stands to be stored any more.
        ContentChanged = false;
        storeRefused = false;
    }
    event->accept();
    if (loaded)
        Form_Unload();
}

bool frmNotePad::storeContent()
{
    switch (typeContents) {
    case Notepad::DatedNotes:
    case Notepad::AllNotes: return storeNote();
    case Notepad::Description: return storeDescription();
    case Notepad::ReportDesign:
    case Notepad::OptionsDesign: return SaveContinutHeader();
    case Notepad::TemplateDescription: return storeTemplateDescription();
    default: return true;
    }
}

void frmNotePad::Form_Unload()
{
    hide();
    // Opened again, the window reads its machine afresh.
    unread.clear();
    readAgainWatch->setArmed(false);
    Globals &g = globals();
    switch (typeContents) {
    case Notepad::DatedNotes:
        g.NotesWindowShown = false;
        if (hooks.notesWindowShown)
            hooks.notesWindowShown(false);
        break;
    case Notepad::AllNotes: g.NotesWindowShown = false; break;
    case Notepad::Description: g.DescriptionWindowShown = false; break;
    default: break;
    }
    LoadedMachine = 0;
    const QRect place = geometry();
    Notepad::SavePlace(ModeWord, Notepad::WindowPlace{Twips::fromPixelsX(place.x()),
                                                      Twips::fromPixelsY(place.y()),
                                                      Twips::fromPixelsX(place.width()),
                                                      Twips::fromPixelsY(place.height())});
    Forms::remove(this);
    loaded = false;
    emit closed();
}

void frmNotePad::step(int which)
{
    const std::optional<int> next =
        Notepad::StepNoteIndex(static_cast<Notepad::Step>(which), NoteIndex,
                               int(NoteDates.size()) - 1);
    if (!next)
        return;
    if (ShowAllNotes) {
        NoteIndex = *next;
        setNoteDate(NoteDates[NoteIndex]);
        FindNoteInAllNotes();
        return;
    }
    if (!storeNote()) {
        tellStoreRefusal();
        return;   // the edited note stays shown
    }
    NoteIndex = *next;
    setNoteDate(NoteDates[NoteIndex]);
    RefaceNotepad();
}

void frmNotePad::GotoBOF() { step(int(Notepad::Step::First)); }
void frmNotePad::GotoPrev() { step(int(Notepad::Step::Previous)); }
void frmNotePad::GotoNext() { step(int(Notepad::Step::Next)); }
void frmNotePad::GotoEOF() { step(int(Notepad::Step::Last)); }
