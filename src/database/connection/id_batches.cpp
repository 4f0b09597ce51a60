/*
 * Splits ID lists into batches of IdBatchSize and builds the matching "?" placeholder lists and
 * bound values for batched queries.
 */
#include "database/connection/id_batches.h"

namespace modDatabase {

QList<QList<qint32>> IdBatches(const QList<qint32> &ids)
{
    QList<QList<qint32>> batches;
    for (qsizetype first = 0; first < ids.size(); first += IdBatchSize)
        batches << ids.mid(first, IdBatchSize);
    return batches;
}

QString Placeholders(qsizetype count)
{
    QString list;
    // The reserve of three characters per ID covers ", ?", so for a count of 3 the result is "?,
    // ?, ?".
    list.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return list;
}

QString BatchList()
{
    // The list is built once, on the first call, and reused afterwards.
    static const QString list = Placeholders(IdBatchSize);
    return list;
}

QVariantList BoundBatch(const QList<qint32> &batch, int times)
{
    QVariantList values;
    if (batch.isEmpty())
        return values;
    values.reserve(IdBatchSize * times);
    for (int t = 0; t < times; ++t)
        for (qsizetype i = 0; i < IdBatchSize; ++i)
            values << (i < batch.size() ? batch[i] : batch.last());
    return values;
}

QVariantList BoundIds(const QList<qint32> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (qint32 id : ids)
        values << id;
    return values;
}

} // namespace modDatabase
