// A measurement database with a small hierarchy for route tests: plant "North" with machines
// "Fan" (stored first) and "Pump", plant "South" with machine "Mixer". Pump has a vibration
// point "1A" with directions V, H, A (in stored order), a manual-entry point "Oil", a
// temperature point "Bearing" and a speed point "Shaft"; Fan has vibration point "2A" with
// direction "H"; Mixer has vibration point "3A" with direction "R".
#pragma once

#include "hierarchy/hierarchy_database.h"
#include "platform/views/keyed_tree.h"
#include "routes/route_keys.h"

class RouteDatabase : public HierarchyDatabase {
protected:
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        north = plant("North", 1);
        south = plant("South", 2);
        pump = machine(north, "Pump", 2);
        fan = machine(north, "Fan", 1);
        mixer = machine(south, "Mixer", 1);
        point1A = point(pump, "1A", "0", 1);
        oil = point(pump, "Oil", "1", 2);
        bearing = point(pump, "Bearing", "2", 3);
        shaft = point(pump, "Shaft", "3", 4);
        pumpH = direction(point1A, "H", 2);
        pumpV = direction(point1A, "V", 1);
        pumpA = direction(point1A, "A", 3);
        point2A = point(fan, "2A", "0", 1);
        fanH = direction(point2A, "H", 1);
        point3A = point(mixer, "3A", "0", 1);
        mixerR = direction(point3A, "R", 1);
    }

    std::int32_t north = 0, south = 0, pump = 0, fan = 0, mixer = 0;
    std::int32_t point1A = 0, oil = 0, bearing = 0, shaft = 0, point2A = 0, point3A = 0;
    std::int32_t pumpH = 0, pumpV = 0, pumpA = 0, fanH = 0, mixerR = 0;

    static QString key(char letter, std::int32_t id)
    {
        return RouteKeys::MakeTreeKey(QLatin1Char(letter), id);
    }

    // One column of a query's rows, in the order the query gives them.
    QVariantList column(const QString &sql, const QVariantList &params = {})
    {
        QVariantList values;
        const auto rows = db->query(sql, params);
        EXPECT_TRUE(rows) << sql.toStdString() << ": " << db->lastError().toStdString();
        for (int r = 0; rows && r < rows->size(); ++r)
            values << rows->value(r, 0);
        return values;
    }

    // The texts of nodes, in the order of the keys.
    static QStringList texts(const KeyedTree &tree, const QStringList &keys)
    {
        QStringList out;
        for (const QString &k : keys)
            out << tree.node(k).text();
        return out;
    }
};
