/*
 * Reads and writes a chart window's place through the Settings store, under the application key
 * and the "Position" section, with one key per coordinate named prefix plus Left, Top, Width or
 * Height. On the way in, left and top are pulled back to 0.95 of a screen size given in twips,
 * which screenTwips works out from the primary screen. Width and height are taken as stored. On
 * the way out, each value is rounded to whole twips and saved as text.
 */
#include "hierarchy/chart_window_place.h"

#include "platform/system/settings.h"
#include "platform/windows/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <QtGlobal>

namespace ChartPlace {

namespace {

const QString App = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("Position");

double storedNumber(const QString &key, double fallback)
{
    return Settings::GetNumber(App, Section, key, fallback);
}

void storeNumber(const QString &key, double value)
{
    // qRound64 rounds to the nearest whole twip, so 1234.5 is saved as "1235".
    Settings::SaveSetting(App, Section, key, QString::number(qRound64(value)));
}

} // namespace

QSizeF screenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the size falls back to 1024 x 768 pixels before it is turned into
    // twips.
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return {Twips::fromPixelsX(size.width()), Twips::fromPixelsY(size.height())};
}

double keptOnScreen(double place, double screenExtent)
{
    const double mark = 0.95 * screenExtent;
    // Only the upper side is bounded: with an extent of 20000 the mark is 19000, so 19500 comes
    // back as 19000, while 18000 or a negative place comes back unchanged.
    return place > mark ? mark : place;
}

Place read(const QString &prefix, const Place &defaults, const QSizeF &screen, bool withSize)
{
    Place place = defaults;
    place.left = keptOnScreen(storedNumber(prefix + QStringLiteral("Left"), defaults.left),
                              screen.width());
    place.top = keptOnScreen(storedNumber(prefix + QStringLiteral("Top"), defaults.top),
                             screen.height());
    if (withSize) {
        // The size is not checked against the screen, so a stored size larger than the screen is
        // kept.
        place.height = storedNumber(prefix + QStringLiteral("Height"), defaults.height);
        place.width = storedNumber(prefix + QStringLiteral("Width"), defaults.width);
    }
    return place;
}

void save(const QString &prefix, const Place &place, bool withSize)
{
    storeNumber(prefix + QStringLiteral("Left"), place.left);
    storeNumber(prefix + QStringLiteral("Top"), place.top);
    if (withSize) {
        storeNumber(prefix + QStringLiteral("Height"), place.height);
        storeNumber(prefix + QStringLiteral("Width"), place.width);
    }
}

} // namespace ChartPlace
