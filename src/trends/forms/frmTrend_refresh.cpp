// Filling a trend window from the database, its title, the draw dispatch and the cursor date.
#include "trends/forms/frmTrend.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/system/profile_file.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_numbers.h"
#include "shared/busy_pointer.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "shared/forms/next_action_watch.h"
#include "trends/trend_caption.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// Measurements read per measure: "Buffer" of [Trends] in Tavrel.ini, 24 by default, 0 for all.
// Empty when the value is not a number, so that the counts stay as they were.
std::optional<qint32> bufferRows()
{
    const QString text = ProfileFile::readString(modGeneral::ProgramIniFilePath(), QStringLiteral("Trends"),
                                                 QStringLiteral("Buffer"), QStringLiteral("24")).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(VB::roundHalfEven(value));
}

} // namespace

void frmTrend::RefreshTREND()
{
    // The reads may wait for another program's lock.
    const BusyPointer hourglass;
    // What the window shows, kept for a refresh that finds the database locked by another
    // program: the trend of the direction stays as it was rather than turning into "No data".
    const bool wasLoaded = trendLoaded && shownDirection == DirectionID;
    const Trends::TrendWindowState shown = state;
    trendLoaded = false;
    bool hiddenMode = false;
    bool found = false;
    bool namesRead = false;
    if (DirectionID != 0) {
        hiddenMode = globals().HiddenEditMode;
        TrendData &data = state.data;
        if (const auto rows = bufferRows())
            data.OverallCount = data.BCCount = data.EnvelopeCount = *rows;
        // Each array holds only its unused position 0 until the read fills it.
        data.OverallTrend = QVector<TrendRecord>(1);
        data.BCTrend = QVector<TrendRecord>(1);
        data.EnvelopeTrend = QVector<TrendRecord>(1);
        state.CursorIndexRMS = state.CursorIndexBC = state.CursorIndexEN = 0;
        if (const auto path = source->GetDirectionInfo(DirectionID)) {
            namesRead = true;
            NamePlant = path->NamePlant;
            NameMachine = path->NameMachine;
            NamePoint = path->NamePoint;
            NameDirection = path->NameDirection;
            plantId = path->PlantID;
            machineId = path->MachineID;
            pointId = path->PointID;
            found = source->ReadTrendData(DirectionID, metricUnits, data);
        }
    }
    const QString lockRefusal = !found && DirectionID != 0 ? source->lastReadRefusal() : QString();
    if (!lockRefusal.isEmpty() && wasLoaded) {
        state = shown;
        trendLoaded = true;
        return;
    }
    if (!namesRead) {
        // Names and ids that were not read for this direction are none of its own: the title,
        // the report, the notes and the windows that follow this one's cursor take nothing of
        // the direction shown before.
        NamePlant.clear();
        NameMachine.clear();
        NamePoint.clear();
        NameDirection.clear();
        plantId = machineId = pointId = 0;
    }
    // A trend the lock kept from the window is not "No data": the window says why, and reads
    // again at the user's next click or key in it. So does a trend whose limits or rows could not
    // be read for another reason: it is not drawn without them.
    refusal = lockRefusal;
    if (refusal.isEmpty() && namesRead && !found)
        refusal = source->lastTrendReadFailure();
    namesLockedOut = !refusal.isEmpty() && !namesRead;
    spectrumLocked = false;
    watchForReadAgain();
    // The measurements were read again: so is the spectrum under the cursor.
    cursorSpectrum.reset();
    // The strip of the hidden-mode controls shows before the drawing, which starts under it.
    showHiddenModeControls(hiddenMode && DirectionID != 0);
    if (found) {
        shownDirection = DirectionID;
        state.applyAutomaticRanges(&rangeCaption);
        trendLoaded = true;
        setNotepadToolEnabled(true);
        Desenare(0);
        setToolbarEnabled(true);
        // A plot the window has no room for puts no cursor on a measurement.
        enableMeasurementEditing();
    } else {
        setToolbarEnabled(false);
        setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Overall"), 158));
        // Nothing to save until a measurement is under the cursor, whose date the boxes show.
        cmdPellomarSave->setEnabled(false);
        txtPellomarDate->clear();
        txtPellomarTime->clear();
        enableMeasurementEditing();
        picTrend->hide();
        cursorDataId = 0;
        trendLoaded = false;
        setNotepadToolEnabled(false);
        if (!refusal.isEmpty())
            RefreshCaption();
    }
}

void frmTrend::readAgainIfRefused()
{
    if (!refusal.isEmpty())
        RefreshTREND();
}

void frmTrend::watchForReadAgain()
{
    readAgainWatch->setArmed(!refusal.isEmpty() || spectrumLocked);
}

void frmTrend::readAgain()
{
    if (!refusal.isEmpty())
        RefreshTREND();
    else if (spectrumLocked && DrawTarget == &picTrend->picture())
        Draw10Lines();
}

void frmTrend::RefreshCaption()
{
    const double room = innerWidthTwips() - 180 * Twips::perPixelX();
    const QFontMetrics metrics(font());
    TrendCaption::Path path{NamePlant, NameMachine, NamePoint, NameDirection};
    path.lockedOut = namesLockedOut;
    const QString title = TrendCaption::Title(
        typeGrafic, isQuickView, DirectionID, path, room,
        [&metrics](const QString &text) { return metrics.horizontalAdvance(text) * Twips::perPixelX(); });
    setWindowTitle(title);

    // Painted behind the drawing surface in its own large face (paintEvent).
    noData = ModShare::TranslateMessage(QStringLiteral("No data"), 161);
    update();
}

void frmTrend::Desenare(std::uint8_t mode)
{
    switch (typeGrafic) {
    case TrendPlot::Overall: DrawRMS(mode); break;
    case TrendPlot::BearingCondition: DrawBC(mode); break;
    case TrendPlot::Envelope: DrawENV(mode); break;
    default: break;
    }
}

double frmTrend::CursorDate()
{
    if (cursorDate <= TrendCursor::EarliestCursorDate)
        cursorDate = TrendCursor::NoCursorDate;
    return cursorDate;
}

void frmTrend::setCursorDate(double newCursorDate)
{
    // The date is kept whatever the window shows, for the measure it shows next.
    cursorDate = newCursorDate;
    const Trends::MeasureView m = state.measure(typeGrafic);
    if (!m.records) {
        qint32 none = 0;
        PutCursor(none);
        return;
    }
    std::vector<double> dates;
    for (qint32 i = 1; i <= m.count && i < qint32(m.records->size()); ++i)
        dates.push_back((*m.records)[i].MeasDate);
    qint32 position = trendLoaded ? TrendCursor::NearestPosition(dates, newCursorDate, true) : m.count;
    PutCursor(position);
}

float frmTrend::GetRangeY() const
{
    switch (typeGrafic) {
    case TrendPlot::Overall: return state.RangeRMS;
    case TrendPlot::BearingCondition: return state.RangeBC;
    case TrendPlot::Envelope: return state.RangeEN;
    default: return 0;
    }
}

void frmTrend::setGetRangeY(float range)
{
    if (float *target = state.measure(typeGrafic).range)
        *target = range;
}

void frmTrend::setShowAlarm(bool shown)
{
    showAlarm = shown;
    Desenare(0);
}
