// A source measurement database holding one fully described machine (picture, description,
// notes, points of every kind with references, directions with settings, a year of
// measurements) and an empty destination, for the tests of the machine copy.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

namespace MachineCopyFixture {

struct SourceMachine {
    std::int32_t plantId = 0;
    std::int32_t machineId = 0;
    std::int32_t otherMachineId = 0;   // a second machine of the plant, not copied
    QVector<std::int32_t> points;      // vibration, manual entry, temperature, vibration
    QVector<std::int32_t> directions;  // two under the first point, one under the last
    int dataRows = 0;                  // Data rows of the machine
    int referenceRows = 0;             // rows with BaseLine set, over the three tables
    int meRows = 0;                    // MEData rows of the non-vibration points
};

// Fills `db` with the machine; `days` days of two measurements each on every direction.
SourceMachine fillSource(Connection &db, int days = 365);

// A destination with a plant "Receiving plant" and a machine with one point and direction
// already in it, so that new ids differ from the source's; answers the plant's id.
std::int32_t fillDestination(Connection &db);

QByteArray picture();

} // namespace MachineCopyFixture
