// The picture of the splash window: a rounded panel on a key-coloured ground, which the shaped
// window leaves out, so the splash shows as the panel alone.
#pragma once

#include <QImage>
#include <QSize>

namespace SplashPicture {

// The colour around the panel, a colour value (0x00BBGGRR).
constexpr quint32 KeyColor = 0xFF00FF;

QImage Draw(const QSize &size);

} // namespace SplashPicture
