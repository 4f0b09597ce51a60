// The database editor's measurement list and the trend window its Show command opens.
#include "hierarchy/forms/frmDatabaseEdit_measurement_list.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/forms/database_edit_contributions.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/baselines.h"
#include "measurements/measurement_deletes.h"
#include "measurements/measurement_list.h"
#include "platform/windows/command_bar.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/image_list.h"
#include "platform/windows/prompter.h"
#include "shared/data_changes.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/forms/main_window_services.h"
#include "platform/windows/forms/key_codes.h"
#include "shared/refused_change.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <tuple>

namespace {

constexpr int RightButton = 2;
constexpr int BaselineColumn = 5;
const QString BaselineMark = QStringLiteral("BASELINE");

bool isBaseline(const ListRow &row)
{
    return row.columnText(BaselineColumn) == BaselineMark;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0)
           | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
           | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// The measurements a delete takes, by the table they are in, each with the keys of its list
// items. Values of manual-entry points are deleted by their own subsystem, which this list never
// holds yet.
struct DoomedMeasurements {
    QList<qint32> spectra, timeSignals, envelopes;
    QHash<QString, QStringList> itemsOf;   // "kind:id" of the table -> list keys

    static QString tableKey(char table, qint32 id)
    {
        return QLatin1Char(table) + QString::number(id);
    }
    void add(const MeasurementListKey &key, const QString &itemKey)
    {
        char table = 0;
        if (key.kind == QLatin1String("SP") || key.kind == QLatin1String("SV")
            || key.kind == QLatin1String("RP"))
            table = 'S';
        else if (key.kind == QLatin1String("TS"))
            table = 'T';
        else if (key.kind == QLatin1String("EN"))
            table = 'E';
        if (!table)
            return;
        QStringList &items = itemsOf[tableKey(table, key.dataId)];
        if (items.isEmpty())
            (table == 'S' ? spectra : table == 'T' ? timeSignals : envelopes) << key.dataId;
        items << itemKey;
    }
};

} // namespace

DatabaseEditMeasurementList::DatabaseEditMeasurementList(frmDatabaseEdit &editor)
    : QObject(&editor), editor(editor)
{
    setObjectName(QStringLiteral("MeasurementListHandlers"));
    ListItemsView *view = editor.lvListView;
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &ListItemsView::columnClicked, this,
            &DatabaseEditMeasurementList::lvListView_ColumnClick);
    // Values stored elsewhere (an unload, the trend window's editing) show in the list of their
    // direction; the list is read again once the storing code is done.
    connect(&dataChanges(), &DataChanges::directionDataChanged, this, [this](qint32 directionId) {
        if (directionId == 0 || directionId != shownDirection || refillPending)
            return;
        refillPending = true;
        QTimer::singleShot(0, this, [this] {
            refillPending = false;
            // Through the editor, which says in the list's place when it could not be read.
            if (shownDirection != 0 && this->editor.lvListView->isVisible())
                this->editor.RefillList(DatabaseEdit::Level::Direction);
        });
    });
}

DatabaseEditMeasurementList &DatabaseEditMeasurementList::of(frmDatabaseEdit &editor)
{
    auto *handlers = editor.findChild<DatabaseEditMeasurementList *>(
        QStringLiteral("MeasurementListHandlers"), Qt::FindDirectChildrenOnly);
    return handlers ? *handlers : *new DatabaseEditMeasurementList(editor);
}

bool DatabaseEditMeasurementList::fill(std::int32_t directionId)
{
    shownDirection = directionId;
    ListItems &list = editor.lvListView->list();
    if (Connection *connection = openMainConnection())
        return modDatabase::FillMeasurementList(*connection, list, directionId);
    // No database: no row of another direction stays in its place.
    modDatabase::PrepareMeasurementList(list, modDatabase::MeasurementListColumns());
    list.setVisible(true);
    return false;
}

bool DatabaseEditMeasurementList::listEmpty() const
{
    return editor.lvListView->list().rowCount() == 0;
}

ListRow DatabaseEditMeasurementList::selectedRow() const
{
    const ListItems &list = editor.lvListView->list();
    if (const ListRow current = list.row(list.currentKey()); current.selected())
        return current;
    const QStringList selected = list.selectedKeys();
    return selected.isEmpty() ? ListRow() : list.row(selected.first());
}

void DatabaseEditMeasurementList::lvListView_Click()
{
    editor.cmdShow->setProperty("Tag", QStringLiteral("List"));
    if (listEmpty())
        return;
    editor.cmdMoveUP->setEnabled(false);
    editor.cmdMoveDOWN->setEnabled(false);
    const ListRow selected = selectedRow();
    // The Delete button shows the kind of item it will delete.
    if (selected)
        editor.cmdDelete->setIcon(ImageList::ImageListTree().icon(selected.smallIcon()));
    editor.cmdRename->setEnabled(false);
    editor.cmdDelete->setEnabled(true);
    editor.cmdShow->setEnabled(true);
    // A baseline selected alone cannot be deleted with the button; among others the Delete
    // command itself leaves it in place.
    const QStringList selectedKeys = editor.lvListView->list().selectedKeys();
    if (selectedKeys.size() == 1 && selected && isBaseline(selected))
        editor.cmdDelete->setEnabled(false);
}

void DatabaseEditMeasurementList::lvListView_ColumnClick(int column)
{
    ListItems &list = editor.lvListView->list();
    const Qt::SortOrder flipped = list.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder;
    // The shown date sorts by its day number, not by its text.
    if (column == modDatabase::DateTextColumn)
        column = modDatabase::DateNumberColumn;
    list.setSort(column, flipped, true);
}

void DatabaseEditMeasurementList::lvListView_DblClick()
{
    if (listEmpty())
        return;
    const ListRow selected = selectedRow();
    if (!selected)
        return;
    const int position = selected.position();
    const MeasurementListKey key = MeasurementListKey::parse(selected.key());
    const bool spectrum = key.kind == QLatin1String("SP");
    if (!spectrum && key.kind != QLatin1String("EN"))
        return;
    const std::int32_t directionId =
        DatabaseEdit::parseNodeKey(editor.tvTreeView->tree().selectedKey()).id;
    const bool clear = isBaseline(selected);
    bool marked = false;
    if (Connection *connection = openMainConnection()) {
        marked = spectrum
                     ? modDatabase::SetBaseline(*connection, key.dataId, directionId, !clear)
                     : modDatabase::SetEnvelopeBaseline(*connection, key.dataId, directionId,
                                                        !clear);
        // A row that is gone is no refusal: the refill below shows that it is gone.
        if (!marked && !connection->lastError().isEmpty())
            ModShare::ReportRefusedChange(connection->lastError(), editor.windowTitle());
    }
    if (!clear && marked)
        editor.cmdDelete->setEnabled(false);

    // A failed mark still refills: the list shows what the database holds, or why it could not.
    editor.RefillList(DatabaseEdit::Level::Direction);
    ListItems &list = editor.lvListView->list();
    list.clearSelection();
    if (position >= 0 && position < list.rowCount())
        list.select(list.rowAt(position).key());
}

void DatabaseEditMeasurementList::lvListView_KeyUp(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (listEmpty())
        return;
    if (KeyCode == KeyCode::Delete)
        editor.cmdDelete_Click();
    else
        lvListView_Click();   // the buttons follow a selection made with the keyboard
}

void DatabaseEditMeasurementList::lvListView_MouseDown(int Button, int Shift)
{
    Q_UNUSED(Shift);
    editor.cmdShow->setProperty("Tag", QStringLiteral("List"));
    if (Button != RightButton || listEmpty())
        return;
    const ListRow selected = selectedRow();
    const bool deletable = selected && selected.columnText(BaselineColumn).isEmpty();
    CommandBar &bar = editor.mainWindow().commandBar();
    const std::pair<const char *, bool> states[] = {
        {"butTVCopy", false},   {"butTVPaste", false},           {"butTVAdd", false},
        {"butTVDelete", deletable}, {"butTVRename", false},      {"butTVShow", true},
        {"butTVCopyToTemplate", false}, {"butTVCopyFromTemplate", false},
    };
    for (const auto &[name, enabled] : states)
        if (CommandTool *tool = bar.tool(QString::fromLatin1(name)))
            tool->setEnabled(enabled);
    bar.ShowPopup(QStringLiteral("popTreeView"), QCursor::pos());
}

void DatabaseEditMeasurementList::deleteSelected()
{
    const MsgResult answer = prompter().message(
        ModShare::TranslateMessage(QStringLiteral("Delete this measurement(s)"), 108)
            + QLatin1Char('?'),
        MsgButtons::YesNo, MsgIcon::Exclamation, 1);
    ListItems &list = editor.lvListView->list();
    Connection *connection = openMainConnection();
    if (answer == MsgResult::Yes && connection) {
        DoomedMeasurements doomed;
        for (const QString &rowKey : list.keys()) {
            const ListRow row = list.row(rowKey);
            if (row.selected() && row.columnText(BaselineColumn).isEmpty())
                doomed.add(MeasurementListKey::parse(rowKey), rowKey);
        }
        // All kinds go in one transaction, a few statements for the whole selection, with the
        // mark of the alarm status: time signals carry no alarm level, but every other deleted
        // value may change one. When one fails (the mark too) nothing is deleted, the list
        // stays as it was and the user learns why.
        std::optional<QList<qint32>> spectra, timeSignals, envelopes;
        QString refusal;
        bool marked = false;
        const bool deleted = inTransaction(*connection, [&] {
            spectra = modDatabase::DeleteMeasurements(*connection, doomed.spectra);
            timeSignals = spectra
                ? modDatabase::DeleteTimeSignals(*connection, doomed.timeSignals)
                : std::nullopt;
            envelopes = timeSignals
                ? modDatabase::DeleteEnvelopes(*connection, doomed.envelopes)
                : std::nullopt;
            if (!envelopes) {
                refusal = connection->lastError();
                return false;
            }
            marked = !spectra->isEmpty() || !envelopes->isEmpty();
            if (marked && !modONLINE::SetAlarmStatusMustUpdate(*connection)) {
                refusal = modONLINE::AlarmStatusRefusal(*connection);
                return false;
            }
            return true;
        });
        if (!deleted) {
            ModShare::ReportRefusedChange(!refusal.isEmpty() ? refusal : connection->lastError(),
                                          ModShare::TranslateMessage(QStringLiteral("Delete"), 75));
        } else {
            const auto removeItems = [&](char table, const QList<qint32> &ids) {
                for (qint32 id : ids)
                    for (const QString &itemKey :
                         doomed.itemsOf.value(DoomedMeasurements::tableKey(table, id)))
                        list.remove(itemKey);
            };
            removeItems('S', *spectra);
            removeItems('T', *timeSignals);
            removeItems('E', *envelopes);
            // The band shows the mark at the next refresh when another program holds the
            // database now; the deletion itself is done.
            if (marked)
                std::ignore =
                    modONLINE::RefreshAlarmStatus(editor.mainWindow().commandBar(), connection);
        }
    }
    if (list.rowCount() == 0) {
        editor.cmdDelete->setEnabled(false);
        editor.cmdShow->setEnabled(false);
    }
    editor.lvListView->setFocus();
}

bool DatabaseEditMeasurementList::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys and mouse buttons matter here. Other events reach the filter while the editor
    // takes its controls down, when it must not be touched any more.
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    ListItemsView *view = editor.lvListView;
    if (watched == view && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            lvListView_KeyUp(key->key() == Qt::Key_Delete ? KeyCode::Delete : 0,
                             shiftState(key->modifiers()));
        return false;
    }
    if (watched != view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton) {
            lvListView_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 4,
                                 shiftState(mouse->modifiers()));
            return false;
        }
        // A right press on an item outside the selection selects it alone, as a left one
        // would, so that the popup offers what fits that item.
        ListItems &list = view->list();
        if (const QString key = view->keyAt(mouse->position().toPoint());
            !key.isEmpty() && !list.row(key).selected()) {
            list.clearSelection();
            list.select(key);
            view->setCurrentKey(key);
        }
        lvListView_MouseDown(RightButton, shiftState(mouse->modifiers()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The click is read once the view has taken its selection.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, &DatabaseEditMeasurementList::lvListView_Click);
        return false;
    case QEvent::MouseButtonDblClick:
        // The refill replaces every item: the view must not go on with the old ones.
        lvListView_DblClick();
        return true;
    default:
        return false;
    }
}

namespace {

// A direction's measurements in the editor's list, with their delete.
class DirectionMeasurements : public DatabaseEdit::ListContribution {
public:
    bool fill(frmDatabaseEdit &editor, std::int32_t directionId) override
    {
        return DatabaseEditMeasurementList::of(editor).fill(directionId);
    }
    void deleteSelected(frmDatabaseEdit &editor) override
    {
        DatabaseEditMeasurementList::of(editor).deleteSelected();
    }
};

} // namespace

void AddDatabaseEditMeasurementList(DatabaseEditContributions &contributions)
{
    contributions.addList(DatabaseEdit::Level::Direction, std::make_unique<DirectionMeasurements>());
}
