#include "database/queries/id_batches.h"

namespace modDatabase {

QList<QList<qint32>> IdBatches(const QList<qint32> &ids)
{
    QList<QList<qint32>> batches;
    for (qsizetype first = 0; first < ids.size(); first += IdBatchSize)
        batches << ids.mid(first, IdBatchSize);
    return batches;
}

namespace {

// "?, ?, ?": the placeholders of a list of `count` values.
QString placeholders(qsizetype count)
{
    QString list;
    list.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return list;
}

} // namespace

QString BatchList()
{
    static const QString list = placeholders(IdBatchSize);
    return list;
}

QVariantList BoundBatch(const QList<qint32> &batch, int times)
{
    // A Null of a whole-number type, which every driver can bind.
    const QVariant none(QMetaType::fromType<qint32>());
    QVariantList values;
    values.reserve(IdBatchSize * times);
    for (int t = 0; t < times; ++t)
        for (qsizetype i = 0; i < IdBatchSize; ++i)
            values << (i < batch.size() ? QVariant(batch[i]) : none);
    return values;
}

} // namespace modDatabase
