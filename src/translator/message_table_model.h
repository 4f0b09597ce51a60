// Every message of the messages database with the description of its window, held in memory
// for the translation grid: number, the six language texts, the window description. Only the
// language texts can be changed; a changed row is written back when another row becomes current.
#pragma once

#include <QSqlRelationalTableModel>

class MessageTableModel : public QSqlRelationalTableModel {
    Q_OBJECT
public:
    // Column numbers: 0 the message number, 1 to 6 the languages, 7 the window description.
    static constexpr int NumberColumn = 0;
    static constexpr int DescriptionColumn = 7;

    // Reads the messages of the connection's Translate table that belong to a window of its
    // FormTable, ordered by number, all of them at once. False when they cannot be read.
    explicit MessageTableModel(const QSqlDatabase &database, QObject *parent = nullptr);
    bool load();

    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
