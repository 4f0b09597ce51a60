// The words that tell the user a trend-like window is in the hidden data-editing mode, shown
// beside the mode's row of controls while that row shows.
#pragma once

#include "platform/windows/twips.h"

#include <QLabel>
#include <QString>

namespace HiddenModeLabel {

// A hidden label at the place given in twips; the window shows it with the mode's controls.
inline QLabel *Make(QWidget *parent, double left, double top)
{
    auto *label = new QLabel(QStringLiteral("Editing values"), parent);
    label->setObjectName(QStringLiteral("lblHiddenMode"));
    label->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    label->setGeometry(Twips::toPixels(left, top, 1440, 255));
    label->hide();
    return label;
}

} // namespace HiddenModeLabel
