/*
 * Builds the editor's Mode for a TypeRoute value. The Mode holds the translated caption and
 * labels, the help topic, the list and entry kinds, the new-entry name, the delete and failure
 * texts, and whether added machines bring their manual-entry points.
 */
#include "routes/route_editor_modes.h"

#include "shared/translation.h"

using ModShare::TranslateMessage;

namespace RouteEditor {

Mode ModeOf(std::uint8_t typeRoute)
{
    Mode mode;
    // Only EditFilters takes this branch; EditRoutes, 0 and any other value fall through to the
    // route texts below.
    if (typeRoute == EditFilters) {
        mode.caption = TranslateMessage(QStringLiteral("Edit filter"), 375);
        mode.listLabel = TranslateMessage(QStringLiteral("Filter's list"), 376);
        mode.structureLabel = TranslateMessage(QStringLiteral("Filter structure"), 377);
        mode.helpTopic = 202;
        mode.listKind = modDatabase::RouteListKind::Filters;
        mode.newName = TranslateMessage(QStringLiteral("NewFilter"), 383);
        mode.kind = modDatabase::RouteKind::Filter;
        mode.deleteWord = TranslateMessage(QStringLiteral("Delete filter"), 384);
        mode.notAdded = TranslateMessage(QStringLiteral("The filter was not added."), 10151);
        // Filters take the manual-entry points with each added plant or machine; routes leave them
        // out.
        mode.includeManualEntry = true;
        return mode;
    }
    mode.caption = TranslateMessage(QStringLiteral("Edit Route"), 372);
    mode.listLabel = TranslateMessage(QStringLiteral("Route list"), 373);
    mode.structureLabel = TranslateMessage(QStringLiteral("Route structure"), 374);
    mode.helpTopic = 40;
    mode.listKind = modDatabase::RouteListKind::Routes;
    mode.newName = TranslateMessage(QStringLiteral("NewRoute"), 382);
    mode.kind = modDatabase::RouteKind::Route;
    mode.deleteWord = TranslateMessage(QStringLiteral("Delete route"), 385);
    mode.notAdded = TranslateMessage(QStringLiteral("The route was not added."), 10150);
    mode.includeManualEntry = false;
    return mode;
}

} // namespace RouteEditor
