/*
 * Builds the modal dialog in which a new route or filter is named, on top of NameDialog. The
 * constructor lays out the box and two buttons at their designed twips size and limits the name's
 * length. Ask runs one showing and returns RetValue. Form_Load widens the window to fit the
 * caption.
 */
#include "routes/forms/frmRouteTip.h"

#include "shared/forms/name_box.h"
#include "shared/name_entry.h"
#include "platform/windows/twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double DesignedWidth = 4170;
constexpr double DesignedHeight = 1080;
// The characters Route.RRName holds.
constexpr int RouteNameLength = 255;

} // namespace

frmRouteTip::frmRouteTip(QWidget *owner) : NameDialog(QStringLiteral("frmRouteTip"), owner)
{
    nameLimit = RouteNameLength;
    setFixedSize(Twips::pixelsX(DesignedWidth), Twips::pixelsY(DesignedHeight));
    Text1->setGeometry(Twips::toPixels(120, 60, 3975, 312));
    Command1->setGeometry(Twips::toPixels(2340, 540, 792, 432));
    Command2->setGeometry(Twips::toPixels(3300, 540, 792, 432));
}

QString frmRouteTip::Ask(const QString &offeredName, QWidget *owner,
                         const std::optional<QString> &typedBefore)
{
    frmRouteTip dialog(owner);
    dialog.setEditString(offeredName);
    // A typed name whose store was refused goes in after the offered name, so the box shows it
    // instead.
    if (typedBefore)
        dialog.setTypedText(*typedBefore);
    dialog.exec();
    return dialog.RetValue();
}

void frmRouteTip::Form_Load()
{
    loadTexts(QStringLiteral("OK"), QStringLiteral(": "));
    retTip = 0;
    // Wide enough for the caption; the box grows with the window, the buttons keep its right.
    const int width = NameEntry::captionFitWidth(*this, Twips::pixelsX(DesignedWidth));
    // For example, if captionFitWidth returns 40 pixels more than the designed width, grown is 40:
    // the box widens by 40 and both buttons move right by 40, keeping their distance from the
    // right edge.
    const int grown = width - Twips::pixelsX(DesignedWidth);
    setFixedSize(width, Twips::pixelsY(DesignedHeight));
    Text1->setGeometry(Twips::toPixels(120, 60, 3975, 312).adjusted(0, 0, grown, 0));
    Command1->setGeometry(Twips::toPixels(2340, 540, 792, 432).translated(grown, 0));
    Command2->setGeometry(Twips::toPixels(3300, 540, 792, 432).translated(grown, 0));
}
