/*
 * Maps an editor mode to the word its window place is stored under, answers two yes/no questions
 * about modes, and reads, stores and fits that place. ReadPlace and SavePlace use the settings
 * store under one application and section, with keys made of the mode word followed by "Left",
 * "Top", "Width" or "Height". PlaceOnScreen then turns the stored twips into pixels and keeps the
 * result inside a given screen area.
 */
#include "documents/notepad_modes.h"

#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_numbers.h"

#include <algorithm>

namespace Notepad {

namespace {

const QString App = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("Position");

// A null text means the key is absent, so the fallback applies; the text of a present key goes
// through VB::val instead.
double readNumber(const QString &key, double fallback)
{
    const QString text = Settings::GetSetting(App, Section, key, QString());
    return text.isNull() ? fallback : VB::val(text);
}

} // namespace

QString ModeWord(int mode)
{
    switch (mode) {
    case DatedNotes: return QStringLiteral("NotePad");
    case AllNotes: return QStringLiteral("AllNote");
    case Description: return QStringLiteral("Description");
    // Both design modes share "ReportHeader", so their windows share one stored place.
    case ReportDesign:
    case OptionsDesign: return QStringLiteral("ReportHeader");
    case TemplateDescription: return QStringLiteral("TemplateDescription");
    case PreviewRtf: return QStringLiteral("PrintPreviewRTF");
    case PreviewTable: return QStringLiteral("PrintPreviewTABLE");
    default: return {};
    }
}

bool IsDesignMode(int mode) { return mode == ReportDesign || mode == OptionsDesign; }

bool ShowsNavigation(int mode) { return mode == DatedNotes || mode == AllNotes; }

WindowPlace ReadPlace(const QString &modeWord)
{
    // The fallbacks come from the member initializers: 200, 200, 7900 and 5600 twips.
    const WindowPlace defaults;
    WindowPlace place;
    place.left = readNumber(modeWord + QStringLiteral("Left"), defaults.left);
    place.top = readNumber(modeWord + QStringLiteral("Top"), defaults.top);
    place.width = readNumber(modeWord + QStringLiteral("Width"), defaults.width);
    place.height = readNumber(modeWord + QStringLiteral("Height"), defaults.height);
    return place;
}

void SavePlace(const QString &modeWord, const WindowPlace &place)
{
    // Values are rounded to whole twips before storing, so a left of 200.6 is stored as "201".
    const auto save = [&modeWord](const char *key, double value) {
        Settings::SaveSetting(App, Section, modeWord + QString::fromLatin1(key),
                              QString::number(qRound64(value)));
    };
    save("Left", place.left);
    save("Top", place.top);
    save("Width", place.width);
    save("Height", place.height);
}

QRect PlaceOnScreen(const WindowPlace &place, const QRect &screen, const QSize &minimum)
{
    // The lower bound is the minimum but never more than the screen, so std::clamp never gets a
    // lower bound above its upper one; a 300-pixel minimum on a 250-pixel-wide screen gives a
    // width of 250.
    const int width = std::clamp(Twips::pixelsX(place.width), std::min(minimum.width(), screen.width()),
                                 screen.width());
    const int height = std::clamp(Twips::pixelsY(place.height),
                                  std::min(minimum.height(), screen.height()), screen.height());
    // Left is clamped only after the width is known, so the right edge stays on screen: with a
    // screen from 0 to 1000 and a width of 400, a stored left of 800 pixels becomes 600.
    const int left = std::clamp(Twips::pixelsX(place.left), screen.left(),
                                screen.left() + screen.width() - width);
    const int top = std::clamp(Twips::pixelsY(place.top), screen.top(),
                               screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

} // namespace Notepad
