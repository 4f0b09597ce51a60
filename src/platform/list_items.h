// The model of a report-style list control: columns with headers and widths, rows addressed by
// unique text keys, each with a text, a small picture, sub-item texts, a tooltip and a selection
// flag, kept sorted by the text of one column. List fillers fill it; a widget view mirrors it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

enum class ListAlignment { Left, Right, Center };

struct ListColumn {
    QString header;
    double width = 0;   // twips; a column of width 0 is hidden (sort and marker columns)
    ListAlignment alignment = ListAlignment::Left;
};

struct ListRow {
    QString key;
    QString text;           // column 0
    QStringList subItems;   // columns 1 on; a sub-item never set reads empty
    int smallIcon = 0;      // a position in the list's image list, counted from 1; 0 for none
    QString toolTip;
    bool selected = false;

    // The text of a column: the row's text for 0, a sub-item for 1 on.
    QString columnText(int column) const;
};

class ListItems : public QObject {
    Q_OBJECT
public:
    explicit ListItems(QObject *parent = nullptr);

    // The name of the image list the small and large pictures come from ("ImageListTree").
    QString imageList() const { return m_imageList; }
    void setImageList(const QString &name);

    // Whether the control shows. Fillers hide it while they add rows, so that a view need not
    // follow every single change.
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    const QList<ListColumn> &columns() const { return m_columns; }
    void clearColumns();
    void addColumn(const QString &header, double widthTwips,
                   ListAlignment alignment = ListAlignment::Left);

    // The rows in display order: the order of adding, or the sort order while sorted.
    const QList<ListRow> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // The index of the row of a key, -1 when there is none.
    int indexOf(const QString &key) const;
    // The row of a key, or null. The pointer is valid until the next change.
    const ListRow *find(const QString &key) const;
    void clear();   // removes every row

    // Adds a row; false (and nothing added) for an empty key or one that is already there.
    bool add(const QString &key, const QString &text, int smallIcon = 0);
    // Changes of the row of a key; false for an unknown key. A sub-item column counts from 1.
    bool setSubItem(const QString &key, int column, const QString &text);
    bool setSmallIcon(const QString &key, int smallIcon);
    bool setToolTip(const QString &key, const QString &toolTip);
    bool setText(const QString &key, const QString &text);
    bool remove(const QString &key);

    // Sorting by the text of one column (0 the row's text), without regard to case; rows with
    // equal texts keep their order. While sorted, rows added later take their sorted place.
    int sortKey() const { return m_sortKey; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    bool sorted() const { return m_sorted; }
    void setSort(int column, Qt::SortOrder order, bool sorted = true);

    bool select(const QString &key, bool selected = true);
    void clearSelection();
    QStringList selectedKeys() const;

    // Asks the views to draw the list again.
    void Refresh();

signals:
    // Anything about the list changed; a view shows it again.
    void changed();

private:
    ListRow *rowOf(const QString &key);
    bool lessInSortOrder(const ListRow &a, const ListRow &b) const;
    void sortRows();
    void insertInPlace(const ListRow &row);
    // A row whose sort text changed moves to its place, after the rows equal to it.
    void placeAgain(const QString &key);
    template <typename Change> bool changeRow(const QString &key, Change change);

    QString m_imageList;
    bool m_visible = true;
    QList<ListColumn> m_columns;
    QList<ListRow> m_rows;
    int m_sortKey = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
};
