// Every message of the messages database with the description of its window, held in memory
// for the translation grid: number, the six language texts, the window description. Only the
// language texts can be changed; the changed texts are written back when the grid asks, and a
// write the database refused keeps them as typed until a later one succeeds.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

class Connection;

class MessageTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column numbers: 0 the message number, 1 to 6 the languages, 7 the window description.
    static constexpr int NumberColumn = 0;
    static constexpr int DescriptionColumn = 7;
    static constexpr int Columns = 8;

    // Works on `connection` (none: nothing can be read), which must outlive the model.
    explicit MessageTableModel(Connection *connection, QObject *parent = nullptr);

    // Reads the messages of Translate that belong to a window of FormTable, ordered by number,
    // all of them at once. False when they cannot be read (lastError() says why); the model then
    // holds no rows and can be asked to read again.
    [[nodiscard]] bool load();
    bool isLoaded() const { return loaded; }

    // Writes every changed text, all in one transaction. True when nothing is left unwritten;
    // false when the database refused (lastError() says why, lastErrorIsLocked() whether another
    // program's lock was the reason): the texts then stay as typed, changed, for the next call.
    [[nodiscard]] bool storeEdits();
    bool hasUnsavedEdits() const;
    // Forgets the changed texts that are not written: the rows show what the database holds.
    void discardEdits();

    QString lastError() const { return error; }
    bool lastErrorIsLocked() const { return locked; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    struct Message {
        std::array<QVariant, Columns> stored;   // as the database holds them
        std::array<QVariant, Columns> shown;    // as the grid shows them, typed texts included
        bool changed = false;
    };
    bool fail();

    Connection *connection;
    QVector<Message> messages;
    std::array<QVariant, Columns> headers;
    bool loaded = false;
    QString error;
    bool locked = false;
};
