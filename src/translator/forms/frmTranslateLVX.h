// The translators' grid: every message of the messages database, the English text beside the
// language chosen, the names of the six languages above, and a search below.
#pragma once

#include "translator/translator_start.h"

#include <QTableView>
#include <QWidget>
#include <array>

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
    // window stores the names, asks for the default language and closes the connection.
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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseLanguage();
    void renameLanguages();
    void searchNext();
    void closeDatabase();

    modTranslate::EditorState &state;
    MessageTableModel *model = nullptr;
    int SearchColumn = 0;
    bool closed = false;

    std::array<QRadioButton *, 6> Option1{};
    std::array<QLineEdit *, 6> Text1{};
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    MessageGridView *DataGrid1;
    QGroupBox *Frame1;
    QLineEdit *Text2;
    QPushButton *Command1;
};
