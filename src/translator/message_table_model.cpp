#include "translator/message_table_model.h"

#include <QSqlRecord>

MessageTableModel::MessageTableModel(const QSqlDatabase &database, QObject *parent)
    : QSqlRelationalTableModel(parent, database)
{
    setTable(QStringLiteral("Translate"));
    const int formColumn = record().indexOf(QStringLiteral("FormNameID"));
    if (formColumn >= 0)
        setRelation(formColumn, QSqlRelation(QStringLiteral("FormTable"), QStringLiteral("FormID"),
                                             QStringLiteral("Description")));
    setJoinMode(QSqlRelationalTableModel::InnerJoin);
    setSort(NumberColumn, Qt::AscendingOrder);
    setEditStrategy(QSqlTableModel::OnRowChange);
}

bool MessageTableModel::load()
{
    if (!select())
        return false;
    while (canFetchMore())
        fetchMore();
    return columnCount() == 8;
}

Qt::ItemFlags MessageTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QSqlRelationalTableModel::flags(index);
    if (index.column() == NumberColumn || index.column() == DescriptionColumn)
        flags &= ~Qt::ItemIsEditable;
    return flags;
}
