/*
 * Serves each item's picture from a named image list by its image position, fills missing
 * alignments and tooltips from the column header and the row's first cell, and makes nodes with
 * pending children openable.
 */
#include "platform/views/keyed_item_model.h"

#include "platform/views/image_list.h"

KeyedItemModel::KeyedItemModel(QObject *parent) : QStandardItemModel(parent) {}

void KeyedItemModel::setImageList(const QString &name)
{
    if (m_imageList == name)
        return;
    m_imageList = name;
    // Changing the list changes every row's picture, so the views are told about all top-level
    // rows of column 0; an empty model needs no signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QVariant KeyedItemModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DecorationRole: {
        const int image = QStandardItemModel::data(index, KeyedRole::Image).toInt();
        // An image position of 0 or below, or an unknown list name, yields no decoration.
        const ImageList *images = image > 0 ? ImageList::named(m_imageList) : nullptr;
        return images ? QVariant(images->icon(image)) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const QVariant own = QStandardItemModel::data(index, role);
        return own.isValid() ? own : headerData(index.column(), Qt::Horizontal, role);
    }
    case Qt::ToolTipRole:
        return index.column() == 0 ? QStandardItemModel::data(index, role)
                                   : QStandardItemModel::data(index.siblingAtColumn(0), role);
    default:
        return QStandardItemModel::data(index, role);
    }
}

bool KeyedItemModel::hasChildren(const QModelIndex &parent) const
{
    return QStandardItemModel::hasChildren(parent)
           || (parent.isValid()
               && QStandardItemModel::data(parent, KeyedRole::ChildrenPending).toBool());
}

QStandardItem *KeyedItemModel::makeItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
