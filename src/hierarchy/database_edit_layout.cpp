/*
 * Places each control in twips from the inner size and the fixed sizes in LayoutInput. The button
 * row sits 1000 twips above the inner bottom, and the right-hand column is laid out against the
 * inner right edge. Any rectangle with a negative side becomes nullopt, and later steps then use a
 * fallback rectangle. fitButtons is separate: it widens the designed buttons to their measured
 * captions and derives the width of Frame2 and the smallest inner width from them.
 */
#include "hierarchy/database_edit_layout.h"

#include <algorithm>

namespace DatabaseEdit {

namespace {

std::optional<QRectF> place(double left, double top, double width, double height)
{
    // A zero width or height is still a place; only a negative one is left out.
    if (width < 0 || height < 0)
        return std::nullopt;
    return QRectF(left, top, width, height);
}

} // namespace

LayoutResult layOut(const LayoutInput &in)
{
    const double W = in.innerWidth;
    const double H = in.innerHeight;
    const double buttonTop = H - 1000;
    LayoutResult r;

    // The tree ends 240 twips before the column's width: with W 8000 and Frame2 3975 it is 3785
    // wide, so its right edge is at 3845, and the column starts at 3965, 120 twips to the right.
    r.tree = place(60, 120, W - in.frame2Width - 240, H - 1000 - in.statusBarHeight);
    r.add = place(in.addLeft, buttonTop, in.addWidth, in.buttonHeight);
    r.remove = place(in.deleteLeft, buttonTop, in.deleteWidth, in.buttonHeight);
    r.rename = place(in.renameLeft, buttonTop, in.renameWidth, in.buttonHeight);
    // The Show button's right edge on the tree's right edge.
    const double treeRight = r.tree ? r.tree->right() : 60 + 3912;
    // When the tree got no place, its right edge is taken as 3972, so Show's left edge is 3972 -
    // showWidth (3027 at 945).
    r.show = place(treeRight - in.showWidth, buttonTop, in.showWidth, in.buttonHeight);
    r.exit = place(W - in.exitWidth - 60, buttonTop, in.exitWidth, in.buttonHeight);
    r.moveUp = place(in.moveLeft, buttonTop, in.moveWidth, in.moveUpHeight);
    // Move Down starts where Move Up ends, so the two arrows fill the button row's height
    // together.
    r.moveDown = place(in.moveLeft, buttonTop + in.moveUpHeight, in.moveWidth, in.moveDownHeight);

    const double columnLeft = W - in.frame2Width - 60;
    // Frame2's bottom is 120 twips above the button row.
    r.frame2 = place(columnLeft, H - 1000 - in.frame2Height - 120, in.frame2Width,
                     in.frame2Height);
    r.frame3 = place(columnLeft, 120, in.frame2Width,
                     H - in.frame2Height - in.statusBarHeight - 1110);
    // Frame1 takes exactly Frame3's rectangle, because the two panels share one place.
    r.frame1 = r.frame3;
    // When Frame3 has no place, the controls inside it are still laid out against a 3975 x 3495
    // panel.
    const QRectF frame3 = r.frame3.value_or(QRectF(4080, 60, 3975, 3495));
    // Label2 is centred vertically in Frame3, but in the window's coordinates rather than the
    // frame's.
    r.label2 = place(frame3.left(), frame3.top() + 0.5 * frame3.height() - 0.5 * in.label2Height,
                     frame3.width(), in.label2Height);

    r.machineName = place(120, 180, frame3.width() - 180, in.machineNameHeight);
    const double text1Bottom = in.text1Top + in.text1Height;
    // The picture starts 60 twips below Text1: 900 + 288 + 60 = 1248 at the defaults.
    r.picBear = place(60, text1Bottom + 60, frame3.width() - 120,
                      frame3.height() - 555 - text1Bottom - 120);
    const double text3Top = frame3.height() - in.text3Height - 60;
    // With a machine selected, Text3 ends 60 twips before the zoom button's current left edge
    // (zoomLeftNow), not before the zoom place worked out below.
    const double text3Width =
        in.machineSelected ? in.zoomLeftNow - 120 : frame3.width() - 120;
    r.text3 = place(60, text3Top, text3Width, in.text3Height);
    r.refitPicture = in.machineSelected;
    r.label4 = place(60, text3Top - in.label4Height, 915, in.label4Height);
    const double browseLeft = frame3.width() - in.browseWidth - 60;
    const double browseTop = frame3.height() - in.browseHeight - 30;
    r.browse = place(browseLeft, browseTop, in.browseWidth, in.browseHeight);
    // The zoom button stands directly left of Browse and is always 555 high.
    r.zoom = place(browseLeft - in.zoomWidth, browseTop, in.zoomWidth, 555);
    r.listView = place(60, 200, frame3.width() - 120, frame3.height() - 260);

    const QRectF show = r.show.value_or(QRectF(3000, 4860, in.showWidth, in.buttonHeight));
    const QRectF exit = r.exit.value_or(QRectF(7080, 4860, in.exitWidth, in.buttonHeight));
    const double gapLeft = show.left() + show.width();
    // The gap between Show's right edge and Exit's left edge. When it is negative, both the copy
    // label and the progress bar are left out.
    const double gapWidth = exit.left() - show.left() - show.width();
    r.lblCopy = place(gapLeft, show.top() + 100, gapWidth, in.lblCopyHeight);
    r.progressBar = place(gapLeft, show.top() + 400, gapWidth, in.progressHeight);
    return r;
}

ButtonFit fitButtons(const CaptionWidths &needed)
{
    const ButtonFit designed;
    ButtonFit fit;
    // The row below the tree keeps the designed gaps between its buttons.
    fit.addWidth = std::max(designed.addWidth, needed.add);
    // Each left edge follows the widened button before it, plus the designed gap (950 - 60 - 855 =
    // 35): an Add caption that needs 1000 puts Delete at 1095.
    fit.deleteLeft = fit.addLeft + fit.addWidth + (designed.deleteLeft - designed.addLeft - designed.addWidth);
    fit.deleteWidth = std::max(designed.deleteWidth, needed.remove);
    fit.renameLeft =
        fit.deleteLeft + fit.deleteWidth + (designed.renameLeft - designed.deleteLeft - designed.deleteWidth);
    fit.renameWidth = std::max(designed.renameWidth, needed.rename);
    fit.moveLeft =
        fit.renameLeft + fit.renameWidth + (designed.moveLeft - designed.renameLeft - designed.renameWidth);
    fit.showWidth = std::max(designed.showWidth, needed.show);
    fit.exitWidth = std::max(designed.exitWidth, needed.exit);

    // Frame2: two columns, the right one after the wider button of the left one.
    const auto widened = [](QRectF place, double width) {
        place.setWidth(std::max(place.width(), width));
        return place;
    };
    fit.setAlarm = widened(designed.setAlarm, needed.setAlarm);
    fit.copyFromTemplate = widened(designed.copyFromTemplate, needed.copyFromTemplate);
    // The designed gap is 2160 - 1995 = 165. If Set Alarm needs 2000, its right edge is 2240, so
    // the right column starts at 2405.
    const double columnGap = designed.setRoute.left() - designed.copyFromTemplate.right();
    const double rightLeft =
        std::max(designed.setRoute.left(),
                 std::max(fit.setAlarm.right(), fit.copyFromTemplate.right()) + columnGap);
    fit.setRoute = widened(designed.setRoute, needed.setRoute);
    fit.copyToTemplate = widened(designed.copyToTemplate, needed.copyToTemplate);
    fit.setRoute.moveLeft(rightLeft);
    fit.copyToTemplate.moveLeft(rightLeft);
    // 3975 - 3855 = 120 twips are kept right of the right column.
    const double rightMargin = designed.frame2Width - designed.setRoute.right();
    // The list sits 60 twips in from either side of the column.
    constexpr double ListMargins = 120;
    fit.frame2Width = std::max({designed.frame2Width,
                                std::max(fit.setRoute.right(), fit.copyToTemplate.right()) + rightMargin,
                                needed.valueList + ListMargins});

    // The tree ends 180 twips left of the frame, the Show button on the tree's right edge, a
    // little right of the move arrows (195 wide).
    constexpr double MoveWidth = 195, ShowGap = 75, TreeToFrame = 180;
    // At the designed sizes this is 2730 + 195 + 75 + 945 + 180 + 3975 = 8100, the default
    // minimumInnerWidth.
    fit.minimumInnerWidth =
        fit.moveLeft + MoveWidth + ShowGap + fit.showWidth + TreeToFrame + fit.frame2Width;
    return fit;
}

} // namespace DatabaseEdit
