// The report-style list control: a widget that mirrors a ListItems model (columns, rows with
// their pictures and tooltips, selection) and reports the user's clicks and selection by key.
#pragma once

#include "platform/list_items.h"

#include <QIcon>
#include <QTreeWidget>
#include <functional>

class ListItemsView : public QTreeWidget {
    Q_OBJECT
public:
    // Shows its own list.
    explicit ListItemsView(QWidget *parent = nullptr);
    // Shows a list that someone else owns and that outlives the view.
    explicit ListItemsView(ListItems *list, QWidget *parent = nullptr);

    ListItems &list() { return *m_list; }
    const ListItems &list() const { return *m_list; }

    // Where the pictures come from: the image list named by the model and a position in it.
    // Without one the rows show no pictures.
    using IconLookup = std::function<QIcon(const QString &imageList, int position)>;
    void setIconLookup(IconLookup lookup);

    // The item that shows a row; null for an unknown key.
    QTreeWidgetItem *itemOf(const QString &key) const;
    QString keyOf(const QTreeWidgetItem *item) const;

signals:
    void rowClicked(const QString &key);
    void rowDoubleClicked(const QString &key);
    // The user clicked a column header; the owner decides how to sort.
    void columnClicked(int column);
    // The selection changed by the user.
    void selectionChangedByUser(const QStringList &keys);

private:
    void mirror();
    void takeUserSelection();

    ListItems *m_list;
    IconLookup m_icons;
    bool m_mirroring = false;   // the view is following the model, not the user
};
