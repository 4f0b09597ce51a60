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
    double machineNameHeight = 315;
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
    // Inside Frame3 and Frame1. The machine's name spans the panel, so that a long name has all
    // the room the panel has.
    std::optional<QRectF> machineName, picBear, text3, label4, browse, zoom, listView;
    std::optional<QRectF> lblCopy, progressBar;
    bool refitPicture = false;   // the machine picture is fitted anew after the layout
};

LayoutResult layOut(const LayoutInput &in);

// What the buttons' captions need, in twips, as the window measures them (the width at which a
// button shows its caption and picture whole).
struct CaptionWidths {
    double add = 0, remove = 0, rename = 0, show = 0, exit = 0;
    double setAlarm = 0, setRoute = 0, copyFromTemplate = 0, copyToTemplate = 0;
    // The measurement list with its columns whole, its frame and scroll bar included.
    double valueList = 0;
};

// The buttons' sizes and places, widened from the design where a caption needs more and never
// narrower than designed: the row below the tree (Add, Delete, Rename, then the move arrows,
// each after the one before it with the designed gaps) and the settings frame (Frame2), whose
// two columns of buttons push the frame, and with it the right column of the window, wider.
// The right column is also made wide enough for the measurement list below its margins.
struct ButtonFit {
    double addLeft = 60, addWidth = 855;
    double deleteLeft = 950, deleteWidth = 885;
    double renameLeft = 1860, renameWidth = 855;
    double moveLeft = 2730;
    double showWidth = 945, exitWidth = 945;
    double frame2Width = 3975;
    // The inner width below which the Show button would cover the move arrows: the window is
    // not made narrower than this.
    double minimumInnerWidth = 8100;
    // Inside Frame2.
    QRectF setAlarm{240, 420, 1695, 312}, setRoute{2160, 420, 1695, 312};
    QRectF copyFromTemplate{240, 960, 1755, 312}, copyToTemplate{2160, 960, 1695, 312};
};
ButtonFit fitButtons(const CaptionWidths &needed);

} // namespace DatabaseEdit
