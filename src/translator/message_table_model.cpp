/*
 * Keeps two copies of every message row: stored, as last read or written, and shown, as the grid
 * displays it. setData changes only shown and marks the row changed; storeEdits writes the
 * differing texts and then makes stored equal shown; discardEdits copies stored back. Every
 * failure goes through fail(), which records the connection's error and whether it was a lock, and
 * a successful load or write clears both. Nothing is shown until load() succeeds.
 */
#include "translator/message_table_model.h"

#include "platform/sql/connection.h"
#include "translator/translator_start.h"

#include <QStringList>

namespace {

bool isLanguageColumn(int column)
{
    // Columns 1 to 6 are the languages; the number and the description are never editable.
    return column > MessageTableModel::NumberColumn && column < MessageTableModel::DescriptionColumn;
}

// An editor closed on an empty cell hands back an empty text: that changes nothing.
bool sameText(const QVariant &a, const QVariant &b)
{
    // Null and empty text count as the same, so a Null stored text and an editor's "" compare
    // equal and no write follows.
    if (a.isNull() || b.isNull())
        return a.toString().isEmpty() && b.toString().isEmpty();
    return a.toString() == b.toString();
}

} // namespace

MessageTableModel::MessageTableModel(Connection *messagesConnection, QObject *parent)
    : QAbstractTableModel(parent), connection(messagesConnection)
{
}

bool MessageTableModel::fail()
{
    // Returns false so callers can end with return fail(); the lock flag is false when there is no
    // connection.
    error = connection ? connection->lastError()
                       : QStringLiteral("The messages database is not open.");
    locked = connection && connection->lastErrorIsLocked();
    return false;
}

bool MessageTableModel::load()
{
    if (!connection)
        return fail();
    const std::optional<ResultSet> rows = connection->query(modTranslate::MessageRecordsQuery);
    // A result with other than eight columns is treated as a failure, and the rows already held
    // stay untouched.
    if (!rows || rows->columns.size() != Columns)
        return fail();
    beginResetModel();
    messages.clear();
    messages.reserve(rows->size());
    for (int row = 0; row < rows->size(); ++row) {
        Message message;
        for (int column = 0; column < Columns; ++column)
            message.stored[column] = rows->value(row, column);
        message.shown = message.stored;
        messages.append(message);
    }
    loaded = true;
    endResetModel();
    error.clear();
    locked = false;
    return true;
}

bool MessageTableModel::storeEdits()
{
    if (!hasUnsavedEdits())
        return true;
    if (!connection)
        return fail();
    // Each changed row becomes one UPDATE of just its differing language columns, all inside one
    // inTransaction call; the first refused statement returns false from the lambda, and no row is
    // marked stored. For example, if only Lang3 of message 12 changed, this gives "UPDATE
    // Translate SET Lang3=? WHERE NrCrt=?" with values [text, 12].
    const bool stored = inTransaction(*connection, [this] {
        for (const Message &message : std::as_const(messages)) {
            if (!message.changed)
                continue;
            // Only the texts that changed: another program may have written the others.
            QStringList assignments;
            QVariantList values;
            for (int column = 1; column < DescriptionColumn; ++column) {
                if (!sameText(message.shown[column], message.stored[column])) {
                    assignments << QStringLiteral("Lang%1=?").arg(column);
                    values << message.shown[column];
                }
            }
            // A row typed back to its stored texts writes nothing, yet it is still cleared below
            // once the transaction succeeds.
            if (assignments.isEmpty())
                continue;
            values << message.stored[NumberColumn];
            if (!connection->exec(QStringLiteral("UPDATE Translate SET ") + assignments.join(QLatin1Char(','))
                                      + QStringLiteral(" WHERE NrCrt=?"),
                                  values))
                return false;
        }
        return true;
    });
    if (!stored)
        return fail();
    for (Message &message : messages) {
        message.stored = message.shown;
        message.changed = false;
    }
    error.clear();
    locked = false;
    return true;
}

bool MessageTableModel::hasUnsavedEdits() const
{
    for (const Message &message : messages) {
        if (message.changed)
            return true;
    }
    return false;
}

void MessageTableModel::discardEdits()
{
    for (int row = 0; row < messages.size(); ++row) {
        Message &message = messages[row];
        if (!message.changed)
            continue;
        message.shown = message.stored;
        message.changed = false;
        // The whole row is reported so that the grid redraws the restored texts.
        emit dataChanged(index(row, 0), index(row, Columns - 1));
    }
}

int MessageTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(messages.size());
}

int MessageTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant MessageTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Returns the shown copy, so typed but unwritten texts stay visible.
    return messages[index.row()].shown[index.column()];
}

bool MessageTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !isLanguageColumn(index.column()))
        return false;
    Message &message = messages[index.row()];
    // Returning true without marking the row keeps an unchanged edit from counting as unsaved.
    if (sameText(message.shown[index.column()], value))
        return true;
    message.shown[index.column()] = value.toString();
    message.changed = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags MessageTableModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (isLanguageColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Only horizontal headers come from headers, which setHeaderData fills; vertical ones fall to the
// base class.
QVariant MessageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < Columns
        && (role == Qt::DisplayRole || role == Qt::EditRole))
        return headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MessageTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    headers[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}
