// The stored outer rectangle of the database editor (settings section "DatabaseEdit", in
// twips), and where the window goes when it opens.
#pragma once

#include <QRectF>

namespace DatabaseEdit {

enum class PlacementKind {
    CentredDefault,   // no stored Left (or 0, or no number): 8200 x 6300, centred
    Stored,           // the stored rectangle, moved into the inner area as far as it fits
    KeepDesigned,     // a stored value that is no number: the window keeps its own place
};

struct Placement {
    PlacementKind kind = PlacementKind::KeepDesigned;
    QRectF outer;     // twips, relative to the main window's inner area
};

// Where the window opens, given the main window's inner size in twips.
Placement readPlacement(double mainInnerWidth, double mainInnerHeight);

// Stores the outer rectangle, each number as whole twips.
void savePlacement(const QRectF &outer);

} // namespace DatabaseEdit
