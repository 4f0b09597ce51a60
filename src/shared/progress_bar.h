// The progress bar that every long operation draws into a picture box.
#pragma once

#include <QString>
#include <QtGlobal>

class PictureBox;

namespace ModShare {

// Redraws the whole bar: the picture is cleared to white, the text ("*" for the percentage) is
// written centred in the colour, and the done part (fraction of the width, from the left or
// from the right) is laid over it so that it shows in the colour and the text under it in
// white. A fraction of 0 or less draws no bar. Colours are 0x00BBGGRR values.
void DrawProgressBar(PictureBox &picture, float fraction, const QString &text, quint32 color,
                     bool fromRight);

} // namespace ModShare
