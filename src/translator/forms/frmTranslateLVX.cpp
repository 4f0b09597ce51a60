/*
 * Builds the translators' window: six language radio buttons with editable names, three
 * instruction labels, a grid over MessageTableModel, a search frame below the grid, and a notice
 * laid over the grid. Turning on a language shows column 1 and the chosen column, the name boxes
 * rename the model's column headers, and the search frame follows the column of the grid's current
 * cell. Closing commits any open cell editor, stores the edits, then asks for the default language
 * before the database connection is released; the destructor releases it as well.
 */
#include "translator/forms/frmTranslateLVX.h"

#include "platform/windows/twips.h"
#include "translator/forms/frmSetLang.h"
#include "translator/message_search.h"
#include "translator/message_table_model.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <tuple>

namespace TranslateGridLayout {

// Grid top in twips: the third option row ends at 840 + 315 = 1155, just above it, and the grid
// fills from here down to the search frame.
constexpr double GridTop = 1300;
// Each of columns 1 to 7 gets this width.
constexpr double LanguageColumnWidth = 3880;

} // namespace TranslateGridLayout

using TranslateGridLayout::GridTop;
using TranslateGridLayout::LanguageColumnWidth;

// Commits and closes an editor only when the focused widget is a cell editor inside the viewport;
// with no such editor, nothing happens.
void MessageGridView::commitOpenEditor()
{
    QWidget *editor = QApplication::focusWidget();
    if (state() != QAbstractItemView::EditingState || !editor || editor == this
        || editor == viewport() || !viewport()->isAncestorOf(editor))
        return;
    // commitData writes the editor's text to the model; closing the editor alone would discard
    // that text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

frmTranslateLVX::frmTranslateLVX(modTranslate::EditorState &editorState, QWidget *parent)
    : QWidget(parent), state(editorState)
{
    setObjectName(QStringLiteral("frmTranslateLVX"));
    setWindowTitle(QStringLiteral("Translate Tavrel messages (all messages are available)"));
    // 11880 by 7815 twips, converted to pixels.
    resize(Twips::pixelsX(11880), Twips::pixelsY(7815));
    // Centred on the screen, so that it opens clear of the main program's menu and tool bars
    // wherever the desktop would have put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    for (int k = 1; k <= 6; ++k) {
        // Options 1 to 3 form a left column at 120 twips and options 4 to 6 a right column at
        // 3000, with rows 360 apart, so option 5 sits at left 3000, top 480.
        const double left = k <= 3 ? 120 : 3000;
        const double top = 120 + 360 * ((k - 1) % 3);
        auto *option = new QRadioButton(QString::number(k), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        option->setGeometry(Twips::toPixels(left, top, 495, 315));
        // Turning any option on refreshes which columns show; the signal for the option turning
        // off is ignored.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                chooseLanguage();
        });
        Option1[k - 1] = option;
        auto *name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Text1_%1").arg(k));
        name->setGeometry(Twips::toPixels(left + 540, top, 2175, 315));
        // Every change in any name box renames all six headers.
        connect(name, &QLineEdit::textChanged, this, &frmTranslateLVX::renameLanguages);
        Text1[k - 1] = name;
    }
    Label1 = new QLabel(QStringLiteral("1. Check your language to translate from English."), this);
    Label2 = new QLabel(QStringLiteral("2. Fill all empty rows below with your own translation."), this);
    Label3 = new QLabel(QStringLiteral("3. All changes will be automatically saved!"), this);
    const std::array<QLabel *, 3> labels{Label1, Label2, Label3};
    QFont instruction(QStringLiteral("Arial"));
    instruction.setPointSizeF(9.75);
    for (int k = 0; k < 3; ++k) {
        labels[k]->setFont(instruction);
        labels[k]->adjustSize();
        // The labels stack at left 5820, 360 twips apart, to the right of the option columns.
        labels[k]->move(Twips::toPixels(5820, 120 + 360 * k, 0, 0).topLeft());
    }

    DataGrid1 = new MessageGridView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key pressed on a cell starts editing it, so typing goes straight into the grid.
    DataGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedHeight(Twips::pixelsY(675));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(Twips::toPixels(120, 240, 2175, 315));
    Command1 = new QPushButton(QStringLiteral("Search next >"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::toPixels(2400, 240, 1455, 315));
    // Changes to the search text refresh the frame title and whether the button is enabled.
    connect(Text2, &QLineEdit::textChanged, this, &frmTranslateLVX::RefreshFrameFind);
    // Enter searches whether or not the button is enabled.
    connect(Text2, &QLineEdit::returnPressed, this, &frmTranslateLVX::searchNext);
    connect(Command1, &QPushButton::clicked, this, &frmTranslateLVX::searchNext);

    UnreadNotice = new QLabel(this);
    UnreadNotice->setObjectName(QStringLiteral("UnreadNotice"));
    UnreadNotice->setTextFormat(Qt::PlainText);
    UnreadNotice->setWordWrap(true);
    UnreadNotice->setAlignment(Qt::AlignCenter);
    UnreadNotice->setAutoFillBackground(true);
    UnreadNotice->setMargin(Twips::pixelsX(240));
    UnreadNotice->hide();

    // The model reads through the connection owned by the shared state; closeDatabase deletes the
    // model before it resets that connection.
    model = new MessageTableModel(state.MessagesConnection.get(), this);
    DataGrid1->setModel(model);
    model->setHeaderData(MessageTableModel::NumberColumn, Qt::Horizontal, QStringLiteral("No."));
    model->setHeaderData(MessageTableModel::DescriptionColumn, Qt::Horizontal,
                         QStringLiteral("Window description"));
    // Moving to another cell points the search at that cell's column.
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmTranslateLVX::RefreshFrameFind);
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmTranslateLVX::storeLeftRow);

    // Language 1 is fixed: its name box is read-only and its option cannot be clicked, but
    // checking it first means one option is checked before the default applies.
    Text1[0]->setReadOnly(true);
    Option1[0]->setEnabled(false);
    Option1[0]->setChecked(true);
    // The default language, clamped to 1 to 6, then takes the check; a default of 1 leaves option
    // 1 checked.
    Option1[std::clamp(state.DefaultLanguage, 1, 6) - 1]->setChecked(true);
    // What was not read is said by the notice over the grid, told once the window is shown.
    std::ignore = readMessages();
}

// Releases the model and the connection for a window destroyed without a close event; after a
// close, only the connection reset runs again.
frmTranslateLVX::~frmTranslateLVX() { closeDatabase(); }

void frmTranslateLVX::chooseLanguage()
{
    // Column 1 always shows, and columns 2 to 6 show only for the checked option, so with option 4
    // checked, columns 1 and 4 show; columns 0 and 7 are not touched.
    DataGrid1->setColumnHidden(1, false);
    for (int k = 2; k <= 6; ++k)
        DataGrid1->setColumnHidden(k, !Option1[k - 1]->isChecked());
}

void frmTranslateLVX::layOutColumns()
{
    chooseLanguage();
    for (int column = 1; column <= 7; ++column)
        DataGrid1->setColumnWidth(column, Twips::pixelsX(LanguageColumnWidth));
    // When there are rows but no current cell, column 1 of the first row becomes current, so the
    // search has a column.
    if (model->rowCount() > 0 && !DataGrid1->currentIndex().isValid())
        DataGrid1->setCurrentIndex(model->index(0, 1));
    RefreshFrameFind();
}

void frmTranslateLVX::renameLanguages()
{
    // The headers live in the model, so without a model there is nothing to rename.
    if (!model)
        return;
    // Name box k names column k.
    for (int k = 1; k <= 6; ++k)
        model->setHeaderData(k, Qt::Horizontal, Text1[k - 1]->text());
}

void frmTranslateLVX::RefreshFrameFind()
{
    // With no current cell the search aims at column 0; a column beyond 7 leaves SearchColumn and
    // the title as they were.
    const int column = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().column() : 0;
    if (column < 0 || column > 7)
        return;
    SearchColumn = column;
    const QString header = model ? model->headerData(column, Qt::Horizontal).toString() : QString();
    Frame1->setTitle(QStringLiteral("Search in ") + header + QStringLiteral(" - ") + Text2->text());
    // The button needs text that is not blank; Enter in the box still searches.
    Command1->setEnabled(!Text2->text().trimmed().isEmpty());
}

void frmTranslateLVX::searchNext()
{
    // Without the messages there is nothing to search: the Enter or click that asked reads
    // them again.
    if (!model || model->rowCount() == 0)
        return;
    // The column comes from SearchColumn, which RefreshFrameFind set, and the lambda keeps that
    // value for every row it reads.
    const int column = SearchColumn;
    const MessageSearch::Found found = MessageSearch::findNext(
        model->rowCount(), DataGrid1->currentIndex().row(), column, Text2->text(),
        [this, column](int row) { return model->data(model->index(row, column)); });
    // A negative row means no match was found, and nothing moves.
    if (found.row < 0)
        return;
    const QModelIndex cell = model->index(found.row, column);
    DataGrid1->setCurrentIndex(cell);
    DataGrid1->scrollTo(cell);
    // With no selection start, the matching cell is only made current and scrolled to.
    if (found.selectStart < 0)
        return;
    DataGrid1->setFocus(Qt::OtherFocusReason);
    // A cell that cannot be edited stays focused but gets no editor.
    if (!(model->flags(cell) & Qt::ItemIsEditable))
        return;
    DataGrid1->edit(cell);
    // edit() opens the editor, which takes the focus; when that editor is a QLineEdit the match is
    // selected, so start 4 with length 3 selects characters 4 to 6.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        editor->setSelection(found.selectStart, found.selectLength);
}

void frmTranslateLVX::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int top = Twips::pixelsY(GridTop);
    // The grid takes whatever height the search frame leaves below GridTop.
    const int height = this->height() - top - Frame1->height();
    // A window too low for the grid leaves the grid at its last size.
    if (height > 0)
        DataGrid1->setGeometry(0, top, width(), height);
    // The frame sits right below the grid's bottom edge, so after a resize too small for the grid
    // it follows the grid's last size, not the window's.
    Frame1->setGeometry(0, DataGrid1->geometry().bottom() + 1, width(), Frame1->height());
    // The notice covers exactly the grid.
    UnreadNotice->setGeometry(DataGrid1->geometry());
}

void frmTranslateLVX::closeEvent(QCloseEvent *event)
{
    // closed stops a second close that arrives during the writing or the language dialog from
    // running this again; a close after a finished pass is just accepted.
    if (!closed) {
        // No read again and no row's write while the close writes and asks.
        closed = true;
        // Text still in an open cell editor is committed first, so the store that follows includes
        // it.
        DataGrid1->commitOpenEditor();
        if (!storeBeforeClosing()) {
            // A refused store keeps the window open and lets a later close try again.
            closed = false;
            event->ignore();
            return;
        }
        // The modal dialog writes the default language, and the names are gathered before
        // closeDatabase releases the connection.
        frmSetLang dialog(state, namesAtClose(), this);
        dialog.exec();
        closeDatabase();
    }
    event->accept();
}

void frmTranslateLVX::closeDatabase()
{
    // Removes this window as the application's event filter.
    qApp->removeEventFilter(this);
    if (model) {
        // The window goes without its close: typed texts are written if they can be, untold.
        std::ignore = model->storeEdits();
        // The view lets go of the model before the model is deleted, and the model goes before the
        // connection it reads through is reset.
        DataGrid1->setModel(nullptr);
        delete model;
        model = nullptr;
    }
    // The reset runs even when there is no model, so a second call finds only an empty connection
    // to clear.
    state.MessagesConnection.reset();
}
