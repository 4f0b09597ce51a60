// Tells open windows that the stored values or the alarm limits of a direction or of a
// manual-entry point, or the stored order of a level of the hierarchy, changed, so that they
// show what the database holds now.
#pragma once

#include <QObject>
#include <QStringList>
#include <QtGlobal>

class DataChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A stored record: of a direction (a vibration record) or of a point (a manual-entry,
    // temperature or speed value).
    void announceStored(bool ofDirection, qint32 itemId)
    {
        if (ofDirection)
            emit directionDataChanged(itemId);
        else
            emit pointDataChanged(itemId);
    }

signals:
    void directionDataChanged(qint32 directionId);
    void directionLimitsChanged(qint32 directionId);
    void pointDataChanged(qint32 pointId);
    void pointLimitsChanged(qint32 pointId);
    // The siblings of one level (plants, the machines of a plant, the points of a machine or
    // the directions of a point) were stored in a new order: their tree keys in that order.
    void treeOrderChanged(const QStringList &siblingKeys);
};

// The notifier of the running program, kept in the globals (a reset gives a new one).
DataChanges &dataChanges();
