// The item model under the keyed trees and lists: a QStandardItemModel whose items carry a key
// and a picture position. It hands each item's picture to the views from a named image list (no
// item holds an icon of its own), lets a node whose children are not loaded yet be opened, and
// gives every cell of a row its column's alignment and the row's tooltip.
#pragma once

#include <QStandardItemModel>
#include <QString>

// The data roles of a keyed item beside Qt's own.
namespace KeyedRole {
enum : int {
    Key = Qt::UserRole + 1,   // the item's unique key
    Image,                    // a position in the model's image list, counted from 1; 0: none
    Tag,                      // the value the owner attaches
    Expanded,                 // a tree node is shown open
    ChildrenPending,          // a tree node whose children are not loaded yet
    Rank,                     // the place a list row is being sorted to
    AddSerial,                // when a tree node was added (see KeyedTree::addMark)
    Wrapped,                  // a row shown whole, its text wrapped to the view's width
    Remark,                   // the row that stands for the children a node could not read
    Unread,                   // a tree node whose children could not be read
    ReadTry,                  // KeyedTree::unreadChanges at a node's last mark or clearing
};
}

class KeyedItemModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit KeyedItemModel(QObject *parent = nullptr);

    // The name of the image list the pictures come from; an unknown name shows none.
    QString imageList() const { return m_imageList; }
    void setImageList(const QString &name);

    // The picture of the item's image position as its decoration; for a cell without its own
    // alignment the alignment of its column's header; for every cell the tooltip of the
    // row's first cell.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A node whose children are pending has children as far as the views know.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;

    // An item as the keyed facades make them: shown, selectable, not edited in place.
    static QStandardItem *makeItem(const QString &text);

private:
    QString m_imageList;
};
