// The databases the benchmarks run on: laid by our own schema builder and upgrade, as the
// program lays a new file, then filled fast through sqlite3 to the size of a real plant.
#pragma once

#include <QList>
#include <QString>
#include <string>

struct PlantLayout {
    int plants;
    int machinesPerPlant;
    int pointsPerMachine;
    int directionsPerPoint;
    int measurementsPerDirection;

    int machines() const { return plants * machinesPerPlant; }
    int directions() const { return machines() * pointsPerMachine * directionsPerPoint; }
};

// 1,000 or 10,000 directions (plants of 50 machines, 4 points a machine, 5 directions a point),
// each with 100 measurements; every other direction also has 10 envelope values, and every
// tenth measurement its time signal.
PlantLayout directionsLayout(int directions);
// One plant of 500 machines with 4 points of 3 directions each and no measurements: the tree
// that a user opens machine after machine.
PlantLayout fiveHundredMachinePlant();
// The text a table of results shows for a layout.
std::string layoutName(const PlantLayout &layout);

// The database of a layout, made once per run in a temporary folder. Do not change it: take a
// working copy.
QString pristineDatabase(const PlantLayout &layout);

// Lays a new database file at `path` and fills it with the layout; ends the process with a
// message when it cannot.
QString MakePlantDatabase(const PlantLayout &layout, const QString &path);

// A fresh copy of the layout's database under a name of its own. The copy for a raw loop also
// gets the index that serves the raw loop best.
QString workingCopy(const PlantLayout &layout, const QString &name);
QString rawWorkingCopy(const PlantLayout &layout, const QString &name);

// The measurements a delete benchmark removes: every tenth, each with a time signal.
QList<qint32> measurementsToDelete(const QString &path);

// Counts the rows of a table; for checks that the two sides did the same work.
long long countRows(const QString &path, const char *sql);
