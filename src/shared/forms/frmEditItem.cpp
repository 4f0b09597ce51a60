/*
 * Builds the name dialog on NameDialog's box and buttons, sized from designed measures that Twips
 * converts to pixels. Ask runs one modal showing on the stack and returns its result. Form_Load,
 * which NameDialog runs before each showing, sets the texts and caption and then widens the dialog
 * to fit that caption.
 */
#include "shared/forms/frmEditItem.h"

#include "platform/windows/twips.h"
#include "shared/forms/name_box.h"
#include "shared/name_entry.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Between the caption's words and the offered name.
const QString CaptionSeparator = QStringLiteral(" : ");

// The designed size, in the units that Twips converts; the height stays fixed while fitCaption may
// widen the width.
constexpr double EditItemDesignedWidth = 4425;
constexpr double EditItemDesignedHeight = 1200;

} // namespace

frmEditItem::frmEditItem(QWidget *owner) : NameDialog(QStringLiteral("frmEditItem"), owner)
{
    setWindowTitle(QStringLiteral("Setting"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setFixedSize(Twips::pixelsX(EditItemDesignedWidth), Twips::pixelsY(EditItemDesignedHeight));
    Text1->setGeometry(Twips::toPixels(120, 60, 4152, 312));
    Command1->setText(QStringLiteral("&Ok"));
    Command1->setGeometry(Twips::toPixels(1020, 600, 792, 432));
    Command2->setText(QStringLiteral("&Cancel"));
    Command2->setGeometry(Twips::toPixels(2640, 600, 792, 432));
}

// A name that is empty or only whitespace leaves the earlier caption name in place.
void frmEditItem::setCapName(const QString &name)
{
    if (!name.trimmed().isEmpty())
        capName = name;
}

QString frmEditItem::Ask(const QString &initialText, QWidget *owner, int nameLimit,
                         const std::optional<QString> &typedBefore)
{
    // The dialog lives only in this call; its result is read after exec returns, since RetValue
    // outlives the closing.
    frmEditItem dialog(owner);
    dialog.setEditString(initialText);
    if (typedBefore)
        dialog.setTypedText(*typedBefore);
    dialog.setNameLimit(nameLimit);
    dialog.exec();
    return dialog.RetValue();
}

QString frmEditItem::Caption(const QString &initialText)
{
    return captionFor(CaptionSeparator, initialText);
}

void frmEditItem::Form_Load()
{
    // The caption has to be set before fitCaption, which measures it to choose the width.
    loadTexts(QStringLiteral("Ok"), CaptionSeparator);
    fitCaption();
}

void frmEditItem::fitCaption()
{
    // Wide enough for the caption with the item's name; the box and buttons follow the width.
    const int width = NameEntry::captionFitWidth(*this, Twips::pixelsX(EditItemDesignedWidth));
    setFixedSize(width, Twips::pixelsY(EditItemDesignedHeight));
    // The control places come back in twips for the fitted width and are converted to pixels one
    // rectangle at a time.
    const NameEntry::DialogPlaces places = NameEntry::placesFor(Twips::fromPixelsX(width));
    for (const auto &[widget, place] : {std::pair<QWidget *, QRectF>{Text1, places.text},
                                        {Command1, places.ok},
                                        {Command2, places.cancel}})
        widget->setGeometry(Twips::toPixels(place.left(), place.top(), place.width(), place.height()));
}
