// The report-style list control: a QTreeView without branches on a ListItems model and its
// selection. It hides the hidden columns, makes every column as wide as its texts (up to the
// column's maximum width, beyond which texts are elided and show whole in their tooltip) and
// shares the room left over among them as the window grows, and reports the user's clicks by key.
#pragma once

#include "platform/views/list_items.h"

#include <QTreeView>

class ListItemsView : public QTreeView {
    Q_OBJECT
public:
    // Shows its own list.
    explicit ListItemsView(QWidget *parent = nullptr);
    // Shows a list that someone else owns and that outlives the view.
    explicit ListItemsView(ListItems *list, QWidget *parent = nullptr);

    ListItems &list() { return *m_list; }
    const ListItems &list() const { return *m_list; }

    // The key of the row at a point of the viewport; empty where there is none.
    QString keyAt(const QPoint &viewportPoint) const;
    // Makes a row the one the keyboard stands on, leaving the selection as it is.
    void setCurrentKey(const QString &key);

    // Sets the column widths again: each shown column as wide as its declared width or its
    // texts, whichever is more, with the room left in the view shared out among them.
    void fitColumns();
    // The width the view needs to show every shown column whole (each as fitColumns wants it),
    // its frame and a vertical scroll bar included.
    int wantedWidth() const;
    // The text of a cell is cut short by its column.
    bool textElided(const QModelIndex &index) const;

signals:
    void rowClicked(const QString &key);
    void rowDoubleClicked(const QString &key);
    // The user clicked a column header; the owner decides how to sort.
    void columnClicked(int column);
    // The selection changed by the user.
    void selectionChangedByUser(const QStringList &keys);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void showColumns();
    void followVisible();
    void fitSoon();
    // What each column wants: its declared width or its texts, whichever is more; 0 when hidden.
    QList<int> wantedColumnWidths() const;
    // The widest a column may be, in pixels: its maximum width, or no bound.
    int boundOf(int column) const;

    ListItems *m_list;
    bool m_fitPending = false;
    bool m_fitting = false;
};
