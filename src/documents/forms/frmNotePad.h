// The document editor: one rich-text window that edits, by its mode, the dated notes of a
// machine, its description, a report design or a template machine's description.
#pragma once

#include "shared/closing_consent.h"
#include "shared/notepad_machine.h"

#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class CommandBar;
class NextActionWatch;
class QLabel;
class QtCommandBar;
class RichTextBox;
class QStackedWidget;

class frmNotePad : public QMainWindow, public NotepadMachineWindow, public ClosingConsent {
    Q_OBJECT
public:
    // `owner` is the window the editor belongs to (it stays in front of it).
    explicit frmNotePad(QWidget *owner = nullptr);
    ~frmNotePad() override;

    // Public members, in their order of old.
    void ShowFormObjects();
    std::int32_t NrMach() const { return nrMach; }
    void setNrMach(std::int32_t machineId) override { nrMach = machineId; }
    double NoteDate() const { return noteDate; }
    void setNoteDate(double dayNumber) override;   // keeps the day only
    void GotoBOF();
    void GotoPrev();
    void GotoNext();
    void GotoEOF();
    void EnableButtonsActiveBar();
    void DisableHeaderPopup();
    void RefaceDescription() override;
    void SaveContinutDescription() override;
    void RefaceHeader();
    void RefaceNotepad() override;
    void SaveContinutNotepad() override;
    void UpdateCaption(const QString &plantName, const QString &machineName);
    void RefaceAllNotes(std::int32_t machineId);
    void RefaceTemplateDescription();
    int TypeContents() const { return typeContents; }
    void setTypeContents(int mode) { typeContents = mode; }
    int NrHeader() const { return nrHeader; }
    void setNrHeader(int design) { nrHeader = design; }
    void setTemplateDBName(const QString &path) { templateDBName = path; }
    void InitiateTranslate();

    // The command bar and the two boxes.
    CommandBar &abDDWordPad() const { return *bar; }
    QtCommandBar &abDDWordPadView() const { return *barView; }
    RichTextBox *const rtfBoxNotes;
    RichTextBox *const rtfBoxAll;

    // Loaded: shown once since its last closing.
    bool isLoaded() const { return loaded; }
    // Loads the window if it is not loaded (its load steps without showing it).
    void ensureLoaded();
    // Whether the edited text changed since it was loaded or saved.
    bool contentChanged() const { return ContentChanged; }
    // Why the text of the window's mode could not be read (another program's lock, a file or
    // table that cannot be read): the window says it in place of the text, edits and stores
    // nothing for it, and reads again at the user's next click or key in it. Empty once read.
    const QString &unreadReason() const { return unread; }
    QLabel *unreadLabel() const { return lblUnread; }

    // What the editor asks of the program around it; each does nothing while empty.
    struct Hooks {
        // Prints the RTF document, or shows it in a print preview first.
        std::function<void(const QString &rtf, bool preview)> print;
        // Shows on the main window's tools whether the notes window is open.
        std::function<void(bool open)> notesWindowShown;
    };
    Hooks hooks;

signals:
    // The window closed (it has stored its content).
    void closed();

public:
    // The command bar's click handler and its combo boxes' change handler.
    void abDDWordPad_ToolClick(const QString &toolName);
    void abDDWordPad_ComboChange(const QString &toolName);

    // A close asks first: the window stores its text, and when the database refuses it the user
    // chooses; a text the user chose to close without goes only with the close.
    HeldAnswer askToClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Life cycle (frmNotePad.cpp).
    void Form_Load();
    void Form_Unload();
    void step(int step);

    // Contents (frmNotePad_contents.cpp). Each store answers whether the text is stored (or
    // had nothing to store); on a failure the text stays in the window with its changed flag
    // set, and the caller tells the user (tellStoreRefusal, or keepsRefusedText where the
    // window would leave the text).
    [[nodiscard]] bool storeNote();
    [[nodiscard]] bool storeDescription();
    [[nodiscard]] bool SaveContinutHeader();
    [[nodiscard]] bool storeTemplateDescription();
    // Stores the content of the window's mode.
    [[nodiscard]] bool storeContent();
    bool storeFailed(const QString &reason);
    QString refusedText() const;
    // Says that the text could not be stored and stays in the window.
    void tellStoreRefusal();
    // Asks whether the window leaves the refused text (`question`: where it would go); true when
    // the user keeps it, false once it is dropped.
    bool keepsRefusedText(const QString &question);
    // Before the notes window turns to another note: whether it stays on the shown one, whose
    // changed text the database refuses.
    bool keepsPendingText();
    void FindNoteInAllNotes();
    void setCaptionText(const QString &caption);
    void loadIntoBox(const QString &text, bool moveToEnd);
    // Shows why the text could not be read (empty: it was read; `locked`: another program's
    // lock kept it), and watches the user's next action to read again.
    void showUnread(const QString &reason, bool locked);
    // The read of the mode again, at the user's next action after a refused one.
    void readAgain();

    // State of the face (frmNotePad_state.cpp).
    void RefreshStatus();
    void rtfBoxNotes_Change();
    void rtfBoxNotes_SelChange();
    void rtfBoxNotes_MouseDown(Qt::MouseButton button, const QPoint &globalPos);

    // Commands (frmNotePad_commands.cpp).
    void toggleAllNotes();
    void UndoEdit();
    void RedoEdit();
    void CutSelection();
    void CopySelection();
    void PasteClipboard();
    void ClearSelection();
    void SelectWholeText();
    void InsertDate();
    void InsertTime();
    void ChooseSelectionFont();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void ToggleBullets();
    void ApplyToolColor(const QColor &colour);
    void SetParagraphAlignment(int code);
    void FillFontLists();
    void insertPlaceholder(const QString &toolName);

    // Files, printing and pictures (frmNotePad_files.cpp).
    void OpenDocument();
    void SaveDocumentAs();
    void PrintDocument(bool preview);
    void InsertPicture();

    std::unique_ptr<CommandBar> bar;
    std::unique_ptr<QtCommandBar> barView;
    QStackedWidget *boxes = nullptr;
    QLabel *lblUnread = nullptr;
    NextActionWatch *readAgainWatch = nullptr;
    QString unread;
    bool unreadLocked = false;   // what kept it unread was another program's lock
    QFont captionFont;

    // Public state.
    int typeContents = 0;
    std::int32_t nrMach = 0;
    double noteDate = 0;
    int nrHeader = 0;
    QString templateDBName;

    // Private state.
    QString ModeWord;
    bool loaded = false;
    bool FormLoading = false;
    bool RefreshEnabled = true;
    bool ShowAllNotes = false;
    bool ContentChanged = false;
    // The last store of the changed text was refused (and the user told so).
    bool storeRefused = false;
    QString refusal;             // why the last store was refused
    bool refusalUntold = false;  // refused by SaveContinut..., not told yet
    std::int32_t LoadedMachine = 0;
    QList<double> NoteDates;
    int NoteIndex = 0;
    double ShownNoteDate = 0;
    // A design that could not be read is never written back over the stored one.
    bool designLoaded = false;
    QString caption;   // the window's tag: the caption the loaders set
};
