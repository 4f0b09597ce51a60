// The list of trend items that a window collects before it opens one trend window per item: the
// items (a tree key, a path text and two pictures), removal by double-click, reordering by
// dragging an item within the list, and the rule that opens the trend window of one item.
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class ListItems;
class ListItemsView;
class MainWindowServices;
class QWidget;

namespace Trends {

// One entry of a trend item list. The key is the tree key of what the trend window shows: "D"
// and a DirectionID for a measuring direction, "H", "T" or "Z" and a PointID for a manual-entry
// point. The images count in the main window's tree image list.
struct TrendItem {
    QString key;
    QString text;
    int largeImage = 0;
    int smallImage = 0;
    // The texts of the list's further columns, from the second on.
    QStringList subItems;
};

// The shared behaviour of a list view that holds trend items. It lives as long as the view it
// is attached to. The view shows one item selected at a time; a double-click removes the
// selected item; pressing on an item and moving the pointer drags it, the item under the
// pointer is highlighted and scrolled into view, and releasing over an item moves the dragged
// one to that place (releasing elsewhere changes nothing). Drops from outside the list are
// refused, also where the view is set to take drops; an owner that takes drops of its own (tree
// nodes) watches the view's viewport with a filter installed after this list's, which sees them
// first.
class TrendItemList : public QObject {
    Q_OBJECT
public:
    explicit TrendItemList(ListItemsView *view);

    ListItemsView &view() const;
    ListItems &list() const;

    // Adds an item at the end (or at its sorted place while the list is sorted); false, and
    // nothing added, when its key is in the list already or empty. The owner reports it.
    bool add(const TrendItem &item);
    void clear();
    bool remove(const QString &key);
    int count() const;
    // The keys in list order: the order in which the owner opens the items.
    QStringList keys() const;
    // The item at a position counted from 1; an empty item where there is none.
    TrendItem itemAt(int position) const;

    // The drag that started on an item of this list, while it is under way.
    bool isListDrag() const { return m_listDrag; }
    // The position (from 1) of the item being dragged.
    std::int16_t dragIndex() const { return m_dragIndex; }
    // The key of the item that the pointer stands on during a drag; empty for none.
    QString dropHighlightKey() const { return m_highlight; }

    // Moves the item at position `from` to position `to` (both from 1), the items between
    // closing up behind it; then yields once to the event loop and scrolls the moved item into
    // view. False, and the list unchanged, when the two are equal or either is no position.
    bool moveItem(int from, int to);

signals:
    // The number of items changed (an item added, removed, or the list emptied).
    void countChanged(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startDrag();
    void dragOver(const QPoint &viewportPoint);
    void dropAt(const QPoint &viewportPoint);
    void endDrag();
    void setHighlight(const QString &key);
    void removeSelected();
    void reportCount();

    QPointer<ListItemsView> m_view;
    const QObject *m_viewport = nullptr;   // compared only, never called
    QHash<QString, int> m_largeImages;
    bool m_listDrag = false;
    std::int16_t m_dragIndex = 0;
    QString m_highlight;
    // A left-button press on an item: where, and whether a drag may follow.
    QPoint m_pressPoint;
    bool m_pressedOnItem = false;
    bool m_rebuilding = false;
    int m_lastCount = 0;
};

// Prepares a newly created trend window before its direction or point is set (and so before
// it reads and draws anything).
using PrepareTrendWindow = std::function<void(QWidget *window)>;

// Creates, prepares, fills and shows the manual-entry trend window of a point. Manual entry
// brings it: the trend windows of directions do not know that window.
using OpenPointTrend = std::function<QWidget *(MainWindowServices *mainWindow, std::int32_t pointId,
                                               const PrepareTrendWindow &prepare)>;

// Opens a new trend window for an item key: the trend window of a direction for "D", the
// manual-entry trend window (through `openPointTrend`) for "H", "T" and "Z". The number after
// the letter is the id, read as a 32-bit integer. A new window opens every time, also where one
// shows the same item already. Returns the window; none for any other letter or a key whose
// rest is no 32-bit number.
QWidget *OpenTrendItem(MainWindowServices *mainWindow, const QString &key, const PrepareTrendWindow &prepare,
                       const OpenPointTrend &openPointTrend);

} // namespace Trends
