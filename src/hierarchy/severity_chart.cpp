/*
 * Builds the layout of the severity picture. The Limits table gives each column its group,
 * foundation spelling and three boundary values. columns() turns these into twip rectangles by
 * looking each value up in Boundaries and taking that boundary's row. The other functions give the
 * band colours, the label texts and the hint tooltips.
 */
#include "hierarchy/severity_chart.h"

#include "platform/vb/vbformat.h"
#include "shared/units.h"

namespace SeverityChart {

namespace {

struct ColumnLimits {
    int group;
    const char *foundation;
    std::array<double, 3> limits;
};

// Groups 1 and 3 take the same boundaries, and so do groups 2 and 4.
constexpr std::array<ColumnLimits, ColumnCount> Limits = {{
    {1, "Rigid", {2.3, 4.5, 7.1}},
    {1, "Flex.", {3.5, 7.1, 11}},
    {2, "Rigid", {1.4, 2.8, 4.5}},
    {2, "Flex", {2.3, 4.5, 7.1}},
    {3, "Rigid", {2.3, 4.5, 7.1}},
    {3, "Flex.", {3.5, 7.1, 11}},
    {4, "Rigid", {1.4, 2.8, 4.5}},
    {4, "Flex", {2.3, 4.5, 7.1}},
}};

// ColumnWidth 435 is 15 more than the 420 step, so each column's right edge lies over its
// neighbour's left edge.
constexpr int FirstColumn = 660;
constexpr int ColumnStep = 420;

} // namespace

QColor bandColour(int band)
{
    switch (band) {
    case 0: return QColor(0, 192, 0);
    case 1: return QColor(255, 255, 128);
    case 2: return QColor(255, 128, 0);
    default: return QColor(255, 0, 0);
    }
}

int boundaryIndex(double value)
{
    for (int i = 0; i < BoundaryCount; ++i)
        if (Boundaries[size_t(i)] == value)
            return i;
    return -1;
}

std::array<Column, ColumnCount> columns()
{
    std::array<Column, ColumnCount> out;
    for (int c = 0; c < ColumnCount; ++c) {
        const ColumnLimits &given = Limits[size_t(c)];
        Column &column = out[size_t(c)];
        column.group = given.group;
        column.foundation = QString::fromLatin1(given.foundation);
        column.left = FirstColumn + ColumnStep * c;
        column.limits = given.limits;
        int top = CellsTop;
        // For column 0, the limits 2.3, 4.5 and 7.1 are boundaries 1, 4 and 5, with rows 1680,
        // 2760 and 3120. The bands then run 960 to 1695, 1680 to 2775, 2760 to 3135 and 3120 to
        // 3855, each band's top being the previous band's row.
        for (int band = 0; band < BandCount; ++band) {
            const bool last = band == BandCount - 1;
            const int row = last ? CellsBottom : rowOf(boundaryIndex(given.limits[size_t(band)]));
            const int bottom = last ? CellsBottom : row + CellOverlap;
            column.cells[size_t(band)] = QRect(column.left, top, ColumnWidth, bottom - top);
            top = row;
        }
    }
    return out;
}

QStringList boundaryLabels(bool imperial)
{
    QStringList labels;
    // Imperial labels keep three decimals; metric ones use QString::number, so 11 shows as "11".
    for (double value : Boundaries)
        labels.append(imperial ? VB::format(value / ModShare::MillimetresPerInch, QStringLiteral("0.000"))
                               : QString::number(value));
    return labels;
}

QString groupHint(int group)
{
    switch (group) {
    case 1: return QStringLiteral("Group 1 - Large machines with rated power between 300kW - 50MW");
    case 2: return QStringLiteral("Group 2 - Medium size machines with rated power between 15kW-300kW");
    case 3:
        return QStringLiteral("Group 3 - Pumps with multivane impeller and with separate driver "
                              "with power above 15 kW");
    default:
        return QStringLiteral("Group 4 - Pumps with multivane impeller and with integrated driver "
                              "with power above 15 kW");
    }
}

} // namespace SeverityChart
