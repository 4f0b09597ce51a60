// The model of a report-style list control: columns with headers and widths, rows addressed by
// unique text keys, each with a text, a small picture, sub-item texts and a tooltip, kept sorted
// by the text of one column. The rows live in a Qt item model that list views show as it is; the
// selection lives in a selection model that the views share.
#pragma once

#include "platform/views/keyed_item_model.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>

enum class ListAlignment { Left, Right, Center };

// How a column's texts sort: as text, or by the number they show in the user's locale (texts
// that are no number come before every number).
enum class ListSort { Text, Number };

struct ListColumn {
    QString header;
    double width = 0;   // twips; a column of width 0 is hidden (sort and marker columns)
    ListAlignment alignment = ListAlignment::Left;
    ListSort sort = ListSort::Text;
    // twips; a column never grows wider than this for its texts (0: no bound). The view elides
    // a text that does not fit and shows it whole in its tooltip.
    double maxWidth = 0;
};

// A handle on one row. It reads the row as it is now and stays valid while other rows are
// added, removed or sorted; once its own row is removed it reads as invalid and empty.
class ListRow {
public:
    ListRow() = default;
    ListRow(const QModelIndex &index, const QItemSelectionModel *selection);

    bool isValid() const { return m_index.isValid(); }
    explicit operator bool() const { return isValid(); }

    QString key() const;
    QString text() const;   // column 0
    // The text of a column: the row's text for 0, a sub-item for 1 on; a sub-item never set
    // reads empty.
    QString columnText(int column) const;
    int smallIcon() const;   // a position in the list's image list, counted from 1; 0 for none
    QString toolTip() const;
    bool selected() const;
    // The row's place in display order; -1 once the row is gone.
    int position() const { return isValid() ? m_index.row() : -1; }

private:
    QPersistentModelIndex m_index;
    QPointer<const QItemSelectionModel> m_selection;
};

class ListItems : public QObject {
    Q_OBJECT
public:
    explicit ListItems(QObject *parent = nullptr);

    // The item model and the selection the views show.
    QStandardItemModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    static QString keyOf(const QModelIndex &index);
    // The model index of the first cell of a key's row; invalid for an unknown key.
    QModelIndex modelIndexOf(const QString &key) const;

    // The name of the image list the small and large pictures come from ("ImageListTree").
    QString imageList() const { return m_model->imageList(); }
    void setImageList(const QString &name);

    // Whether the control shows. Fillers hide it while they add rows.
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    const QList<ListColumn> &columns() const { return m_columns; }
    void clearColumns();
    void addColumn(const QString &header, double widthTwips,
                   ListAlignment alignment = ListAlignment::Left);
    void addColumn(const ListColumn &column);

    int rowCount() const { return m_model->rowCount(); }
    // The keys in display order: the order of adding, or the sort order while sorted.
    QStringList keys() const;
    // The index of the row of a key in display order, -1 when there is none.
    int indexOf(const QString &key) const;
    // Handles on a row by key and by display index; invalid when there is none.
    ListRow row(const QString &key) const;
    ListRow rowAt(int index) const;
    void clear();   // removes every row

    // Adds a row; false (and nothing added) for an empty key or one that is already there.
    bool add(const QString &key, const QString &text, int smallIcon = 0);
    // Changes of the row of a key; false for an unknown key. A sub-item column counts from 1.
    bool setSubItem(const QString &key, int column, const QString &text);
    bool setSmallIcon(const QString &key, int smallIcon);
    bool setToolTip(const QString &key, const QString &toolTip);
    bool setText(const QString &key, const QString &text);
    bool remove(const QString &key);

    // Sorting by the text of one column (0 the row's text), without regard to case, or by its
    // number for a column that sorts by number; rows with
    // equal texts keep their order. While sorted, rows added later take their sorted place, and
    // a row whose sort text changes moves behind the rows equal to it.
    int sortKey() const { return m_sortKey; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    bool sorted() const { return m_sorted; }
    void setSort(int column, Qt::SortOrder order, bool sorted = true);

    bool select(const QString &key, bool selected = true);
    void clearSelection();
    QStringList selectedKeys() const;
    // The key of the row the keyboard stands on; empty for none.
    QString currentKey() const { return keyOf(m_selection->currentIndex()); }
    // The selection is being changed through this model, not by a view.
    bool selecting() const { return m_selecting; }

    // Asks the views to draw the list again.
    void Refresh();

signals:
    void visibleChanged(bool visible);
    void columnsChanged();
    void refreshRequested();

private:
    QStandardItem *itemOf(const QString &key) const { return m_items.value(key); }
    QString sortText(int row) const;
    bool lessInSortOrder(const QString &a, const QString &b) const;
    // Puts the rows in the order given (old row numbers in their new order); handles and the
    // selection follow them.
    void reorder(const QList<int> &order);
    void sortRows();
    // A row whose sort text changed moves to its place, after the rows equal to it.
    void placeAgain(int row);
    QStandardItem *cell(int row, int column);

    KeyedItemModel *m_model;
    QItemSelectionModel *m_selection;
    QHash<QString, QStandardItem *> m_items;   // the first cell of each row
    bool m_visible = true;
    QList<ListColumn> m_columns;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
    bool m_selecting = false;
};
