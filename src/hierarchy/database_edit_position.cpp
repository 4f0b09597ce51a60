#include "hierarchy/database_edit_position.h"

#include "hierarchy/database_edit_layout.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace DatabaseEdit {

namespace {

const QString App = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("DatabaseEdit");

QString stored(const char *key, const char *fallback)
{
    return Settings::GetSetting(App, Section, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// A stored number; nullopt when the text is none, so that the window is not sent to a place
// read from rubbish.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

Placement readPlacement(double mainInnerWidth, double mainInnerHeight)
{
    if (VB::val(stored("Left", "0")) == 0) {
        return {PlacementKind::CentredDefault,
                QRectF(mainInnerWidth / 2 - MinimumWidth / 2,
                       mainInnerHeight / 2 - MinimumHeight / 2, MinimumWidth, MinimumHeight)};
    }
    const auto left = number(stored("Left", "0"));
    const auto top = number(stored("Top", "0"));
    const auto width = number(stored("Width", "8200"));
    const auto height = number(stored("Height", "6300"));
    if (!left || !top || !width || !height || *width < 0 || *height < 0)
        return {};
    // A place stored on a larger screen (or main window) would leave the window partly out of
    // sight: it moves left and up as far as it stood past the inner area, never past its origin.
    const auto within = [](double start, double size, double room) {
        return std::max(0.0, std::min(start, room - size));
    };
    return {PlacementKind::Stored, QRectF(within(*left, *width, mainInnerWidth),
                                          within(*top, *height, mainInnerHeight), *width, *height)};
}

void savePlacement(const QRectF &outer)
{
    const auto save = [](const char *key, double value) {
        Settings::SaveSetting(App, Section, QString::fromLatin1(key),
                              QString::number(qRound64(value)));
    };
    save("Left", outer.left());
    save("Top", outer.top());
    save("Width", outer.width());
    save("Height", outer.height());
}

} // namespace DatabaseEdit
