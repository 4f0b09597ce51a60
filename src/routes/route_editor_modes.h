// What the route editor shows and does in each of its two kinds: routes and filters.
#pragma once

#include "routes/route_lists.h"
#include "routes/route_records.h"

#include <QString>
#include <cstdint>

namespace RouteEditor {

// The kind the editor edits (its TypeRoute): 2 routes, 4 filters. Any other value edits routes.
constexpr std::uint8_t EditRoutes = 2;
constexpr std::uint8_t EditFilters = 4;

struct Mode {
    QString caption;            // the window's caption
    QString listLabel;          // above the list
    QString structureLabel;     // above the route tree
    int helpTopic = 0;
    modDatabase::RouteListKind listKind = modDatabase::RouteListKind::Routes;
    QString newName;            // the name offered for a new entry
    modDatabase::RouteKind kind = modDatabase::RouteKind::Route;   // of a new entry
    QString deleteWord;         // the first words of the delete question
    QString notAdded;           // says that the database did not take a new entry
    // A plant or machine added brings its manual-entry points too.
    bool includeManualEntry = false;
};

// The mode of a TypeRoute, with its texts translated.
Mode ModeOf(std::uint8_t typeRoute);

} // namespace RouteEditor
