// The vibration severity reference picture: four machine groups on a rigid and a flexible
// foundation, each of these eight columns cut into four coloured bands by the boundaries of its
// overall velocity; all places in twips of the picture, the rows evenly spaced whatever the
// values (an ordered list of boundaries, not a scale).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

namespace SeverityChart {

constexpr int ColumnCount = 8;
constexpr int BoundaryCount = 7;
constexpr int BandCount = 4;

// The boundary values in mm/s, top row to bottom row.
constexpr std::array<double, BoundaryCount> Boundaries = {1.4, 2.3, 2.8, 3.5, 4.5, 7.1, 11};

// The rows of the boundaries, top to bottom, and where the dotted rows run across.
constexpr int FirstRow = 1320;
constexpr int RowStep = 360;
constexpr int RowLeft = 60;
constexpr int RowRight = 4020;
constexpr int rowOf(int boundary) { return FirstRow + RowStep * boundary; }

// The band cells run from the top of the cells to their bottom; every band but the last
// reaches this far past its lower boundary, so that the outlines of neighbours coincide.
constexpr int CellsTop = 960;
constexpr int CellsBottom = 3855;
constexpr int CellOverlap = 15;
constexpr int ColumnWidth = 435;

// Green, yellow, orange and red, from the top band down.
QColor bandColour(int band);

struct Column {
    int group = 0;                 // 1 to 4
    QString foundation;            // "Rigid", "Flex." or "Flex" as the picture spells them
    int left = 0;                  // twips
    std::array<double, 3> limits{};   // green to yellow, yellow to orange, orange to red
    std::array<QRect, BandCount> cells{};   // top band first
};

// The eight columns, left to right: groups 1 to 4, each rigid then flexible.
std::array<Column, ColumnCount> columns();

// The index of a boundary value in Boundaries; -1 when it is none of them.
int boundaryIndex(double value);

// The texts of the seven boundary labels: the mm/s values, or in the imperial system the
// values divided by the millimetres in an inch with three decimals.
QStringList boundaryLabels(bool imperial);

// The tooltip of a group's hint area (group 1 to 4), the same in every language.
QString groupHint(int group);

} // namespace SeverityChart
