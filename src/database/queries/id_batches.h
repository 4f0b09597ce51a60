// Ids sent to the engine as bound lists, in batches that every engine takes: Oracle reads at most
// 1000 items of an IN list, and SQL Server binds at most 2100 values to one statement.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace modDatabase {

// A batch small enough that a statement may name its list up to four times.
constexpr int IdBatchSize = 500;

// The ids in batches of at most IdBatchSize, in their order.
QList<QList<qint32>> IdBatches(const QList<qint32> &ids);

// The list of a batch: placeholders for IdBatchSize values, whatever the size of the batch, so
// that every batch of a loop runs one statement kept for reuse.
QString BatchList();

// The values of BatchList for a batch, filled up to IdBatchSize with Null, which an IN list
// never matches, the whole `times` over for a statement that names the list so often.
QVariantList BoundBatch(const QList<qint32> &batch, int times = 1);

} // namespace modDatabase
