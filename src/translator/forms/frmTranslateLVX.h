// The translators' grid: every message of the messages database, the English text beside the
// language chosen, the names of the six languages above, and a search below.
#pragma once

#include "translator/translator_start.h"

#include <QTableView>
#include <QWidget>
#include <array>
#include <optional>

class MessageTableModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The grid view; it can hand a cell that is being edited to the model before the window closes.
class MessageGridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void commitOpenEditor();
};

class frmTranslateLVX : public QWidget {
    Q_OBJECT
public:
    // Works on the open connection of `state`, which must outlive the window; closing the
    // window stores the names and the typed texts, asks for the default language and closes
    // the connection; texts the database refuses keep the window open unless the user lets
    // them go. Messages that another program's lock kept from the window are told, and
    // read again at the user's next click in it.
    explicit frmTranslateLVX(modTranslate::EditorState &state, QWidget *parent = nullptr);
    ~frmTranslateLVX() override;

    // The search column, the search frame's caption and the search button's state brought up
    // to date with the grid's current column and the search text.
    void RefreshFrameFind();

    MessageGridView *grid() const { return DataGrid1; }
    MessageTableModel *messages() const { return model; }
    QRadioButton *option(int k) const { return Option1[k - 1]; }
    QLineEdit *nameBox(int k) const { return Text1[k - 1]; }
    QLineEdit *searchBox() const { return Text2; }
    QPushButton *searchButton() const { return Command1; }
    QGroupBox *searchFrame() const { return Frame1; }
    int searchColumn() const { return SearchColumn; }
    // Where the grid stands while the messages are not read: why, and when they are read again.
    QLabel *unreadNotice() const { return UnreadNotice; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseLanguage();
    // Columns shown and sized and the current cell in the English column, as at loading; again
    // once messages read late are in the grid.
    void layOutColumns();
    void renameLanguages();
    void searchNext();
    void closeDatabase();

    // Reads the language names and the messages, those not read yet; the grid and the name
    // boxes can be used once both are. True when both are read.
    [[nodiscard]] bool readMessages();
    void showReadState();
    void tellUnread();
    // Writes the typed texts of rows left; a refusal is told, and the texts stay.
    void storeLeftRow();
    // Before closing: the names and the typed texts written, or the user's word that they may
    // be lost. False when the user keeps the window and what was typed in it.
    [[nodiscard]] bool storeBeforeClosing();
    // The names as the database holds them, for the language dialog; nullopt when unknown.
    [[nodiscard]] std::optional<QVariantList> namesAtClose();
    QStringList boxTexts() const;

    modTranslate::EditorState &state;
    MessageTableModel *model = nullptr;
    int SearchColumn = 0;
    bool closed = false;
    // The language names as read from the database, and the box texts they gave; none while
    // they are not read.
    std::optional<QVariantList> storedNames;
    QStringList namesAsRead;
    bool unreadTold = false;
    bool rereadQueued = false;
    bool unsavedTellQueued = false;

    std::array<QRadioButton *, 6> Option1{};
    std::array<QLineEdit *, 6> Text1{};
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    MessageGridView *DataGrid1;
    QGroupBox *Frame1;
    QLineEdit *Text2;
    QPushButton *Command1;
    QLabel *UnreadNotice;
};
