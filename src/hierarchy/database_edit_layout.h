// The layout of the database editor, in twips: where each control goes for an inner size of
// the window, and the window's minimum and default sizes.
#pragma once

#include <QRectF>
#include <optional>

namespace DatabaseEdit {

// The smallest outer size the window is given, which is also its size when no stored rectangle
// is there.
constexpr double MinimumWidth = 8200;
constexpr double MinimumHeight = 6300;

// What the layout reads: the inner size and the sizes (and a few places) of the controls that it
// does not change. Places inside a frame are relative to the frame.
struct LayoutInput {
    double innerWidth = 0, innerHeight = 0;
    double frame2Width = 3975, frame2Height = 1395;
    double statusBarHeight = 255;
    double text1Top = 900, text1Height = 288;
    double text3Height = 255;
    double label4Height = 195;
    double label2Height = 375;
    double browseWidth = 555, browseHeight = 555;
    double zoomWidth = 555;
    double zoomLeftNow = 2700;   // Text3 ends beside the zoom button where it stands before
    double showWidth = 945;
    double exitWidth = 945;
    double moveUpHeight = 336;
    double addLeft = 60, deleteLeft = 950, renameLeft = 1860;
    double addWidth = 855, deleteWidth = 885, renameWidth = 855, buttonHeight = 672;
    double moveLeft = 2730, moveWidth = 195, moveDownHeight = 336;
    double lblCopyHeight = 195, progressHeight = 195;
    bool machineSelected = false;   // a machine node ("M") is selected
};

// The places the layout gives; a step that cannot be applied (a negative width or height) is
// left out and the control keeps its place.
struct LayoutResult {
    std::optional<QRectF> tree, add, remove, rename, show, exit, moveUp, moveDown;
    std::optional<QRectF> frame2, frame3, frame1, label2;
    // Inside Frame3 and Frame1.
    std::optional<QRectF> picBear, text3, label4, browse, zoom, listView;
    std::optional<QRectF> lblCopy, progressBar;
    bool refitPicture = false;   // the machine picture is fitted anew after the layout
};

LayoutResult layOut(const LayoutInput &in);

} // namespace DatabaseEdit
