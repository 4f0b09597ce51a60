// The hidden data-editing mode of the trend window: adding, rewriting and deleting the
// measurement under the cursor, and dragging a marker to a new value.
#include "trends/forms/frmTrend.h"

#include "measurements/alarm_band_refresh.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/vb/vb_date_locale.h"
#include "platform/vb/vb_numeric_text.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/data_changes.h"
#include "shared/date_range.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/typed_date.h"
#include "shared/units.h"
#include "trends/hidden_measurement_edit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <functional>
#include <utility>

namespace {

// Shows the events of a few controls to a function, which only watches them.
class HiddenEditEvents : public QObject {
public:
    HiddenEditEvents(QObject *parent, std::function<void(QObject *, QEvent *)> seen)
        : QObject(parent), seen(std::move(seen))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> seen;
};

// The lines of the boxes: amplitudes in the display unit (0 when not a number), frequencies in
// Hz or CPM (25 Hz when not a number, 1 Hz for 0).
HiddenEdit::Lines linesOfBoxes(const std::array<QLineEdit *, 11> &amplitudes,
                               const std::array<QLineEdit *, 11> &frequencies, bool inHz,
                               const HiddenEdit::Display &display)
{
    HiddenEdit::Lines lines{};
    for (int i = 1; i <= 10; ++i) {
        float frequency = 25;
        if (const auto typed = VB::numberFromText(frequencies[size_t(i)]->text())) {
            frequency = float(inHz ? *typed : *typed / 60);
            if (frequency == 0)
                frequency = 1;
        }
        const float shown = float(VB::numberFromText(amplitudes[size_t(i)]->text()).value_or(0));
        lines[size_t(i - 1)] = {HiddenEdit::LineToVelocity(shown, frequency, display), frequency};
    }
    return lines;
}

const QString ProgramTitle = QStringLiteral("Tavrel");

// After a stored change: the alarm band shows the mark, and the other windows of the direction
// follow. The window that stored the change shows it already and does not follow itself: its
// reading again would put the cursor back on the newest measurement.
void afterStoredChange(MainWindowServices *services, Connection *connection, qint32 &shownDirection)
{
    if (services)
        // A band that a lock kept from its record says "Not read" until its next refresh
        // reads it.
        std::ignore = modONLINE::RefreshAlarmStatus(services->commandBar(), connection);
    const qint32 directionId = std::exchange(shownDirection, 0);
    dataChanges().announceStored(true, directionId);
    shownDirection = directionId;
}

// The time typed into the time box: as any box takes a time, or in the long time the box shows.
std::optional<double> typedTime(const QString &text)
{
    if (const auto time = TypedDate::TimeFromText(text))
        return time;
    const QLocale locale;
    const QTime shown = locale.toTime(text.trimmed(), VB::DateLocale::longTimeFormat(locale));
    if (!shown.isValid())
        return std::nullopt;
    return shown.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

void frmTrend::connectHiddenEditing()
{
    // Save waits for an edit of the measurement under the cursor; without one read there is
    // nothing to save.
    for (int i = 1; i <= 10; ++i)
        for (QLineEdit *box : {txtA[size_t(i)], txtF[size_t(i)]})
            connect(box, &QLineEdit::textEdited, this, [this] {
                cmdPellomarSave->setEnabled(measurementUnderCursor() != nullptr);
            });

    auto *events = new HiddenEditEvents(this, [this](QObject *, QEvent *event) {
        // Only a click into the date or time box counts as a date edit; typing into a box
        // reached with the keyboard does not.
        if (event->type() == QEvent::MouseButtonPress && globals().HiddenEditMode && measurementUnderCursor()) {
            cmdPellomarSave->setEnabled(true);
            dateEdited = true;
        }
    });
    txtPellomarDate->installEventFilter(events);
    txtPellomarTime->installEventFilter(events);
}

const TrendRecord *frmTrend::measurementUnderCursor()
{
    if (!trendLoaded)
        return nullptr;
    switch (typeGrafic) {
    case TrendPlot::Overall: return state.record(TrendPlot::Overall, state.CursorIndexRMS);
    case TrendPlot::BearingCondition: return state.record(TrendPlot::BearingCondition, state.CursorIndexBC);
    case TrendPlot::Envelope: return state.record(TrendPlot::Envelope, state.CursorIndexEN);
    default: return nullptr;
    }
}

void frmTrend::enableMeasurementEditing()
{
    // Del, the date and time boxes and Save act on the measurement under the cursor: without
    // one read (nothing stored, or a read the lock refused) they are off.
    const bool read = measurementUnderCursor() != nullptr;
    cmdPellomarDel->setEnabled(read);
    txtPellomarDate->setEnabled(read);
    txtPellomarTime->setEnabled(read);
    if (!read)
        cmdPellomarSave->setEnabled(false);
}

void frmTrend::Pellomar_Add()
{
    if (!globals().HiddenEditMode || DirectionID == 0)
        return;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const HiddenEdit::Outcome outcome = HiddenEdit::AddMeasurement(*connection, DirectionID, VB::now(), loadDate);
    if (!outcome.done) {
        if (!outcome.refusal.isEmpty())
            ModShare::ReportRefusedChange(outcome.refusal, ProgramTitle);
        return;
    }
    machineId = outcome.machineId;
    RefreshTREND();
    afterStoredChange(services, connection, DirectionID);
}

bool frmTrend::lineBoxesEdited() const
{
    for (int i = 1; i <= 10; ++i) {
        QString amplitude = QStringLiteral("0"), frequency = QStringLiteral("0");
        if (lineBoxesFilled && i <= TrendSpectrum::TableRows) {
            amplitude = table.rows[size_t(i - 1)].amplitude;
            frequency = table.rows[size_t(i - 1)].frequency;
        }
        if (txtA[size_t(i)]->text() != amplitude || txtF[size_t(i)]->text() != frequency)
            return true;
    }
    return false;
}

void frmTrend::Pellomar_Save()
{
    if (!globals().HiddenEditMode)
        return;
    const auto day = TypedDate::DateFromText(txtPellomarDate->text());
    if (!day || !DateRange::contains(*day)) {
        txtPellomarDate->setFocus();
        return;
    }
    const auto time = typedTime(txtPellomarTime->text());
    if (!time) {
        txtPellomarTime->setFocus();
        return;
    }
    const double measDate = *day + *time;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    // A new date gives its day the machine's note in the same transaction: a note that could not
    // be read or made moves nothing, and the refusal is told with the typed date kept.
    const qint32 noteDirection = dateEdited ? DirectionID : 0;

    HiddenEdit::Outcome outcome;
    switch (typeGrafic) {
    case TrendPlot::Overall: {
        const TrendRecord *overall = state.record(TrendPlot::Overall, state.CursorIndexRMS);
        const TrendRecord *bearing = state.record(TrendPlot::BearingCondition, state.CursorIndexRMS);
        if (!overall)
            return;
        HiddenEdit::OverallEdit edit;
        edit.dataId = overall->DataID;
        edit.measDate = measDate;
        edit.shownValue = overall->Value;
        edit.bc = bearing ? bearing->Value : 0;
        edit.display = {state.data.AlarmUnit, state.data.AlarmAverage, metricUnits};
        // The lines table shows its amplitudes in the unit system of the setting at its drawing.
        const HiddenEdit::Display lineDisplay{state.data.AlarmUnit, state.data.AlarmAverage,
                                              ModShare::MetricUnits()};
        edit.lines = linesOfBoxes(txtA, txtF, TrendSpectrum::FrequencyInHz(), lineDisplay);
        edit.linesEdited = lineBoxesEdited();
        // The boxes hold this measurement's lines only when its spectrum was read and drawn.
        edit.linesRead = lineBoxesFilled;
        outcome = HiddenEdit::SaveOverall(*connection, edit, noteDirection);
        break;
    }
    case TrendPlot::BearingCondition: {
        const TrendRecord *bearing = state.record(TrendPlot::BearingCondition, state.CursorIndexBC);
        if (!bearing)
            return;
        outcome = HiddenEdit::SaveBearingCondition(*connection, bearing->DataID, measDate, bearing->Value,
                                                     noteDirection);
        break;
    }
    case TrendPlot::Envelope: {
        const TrendRecord *envelope = state.record(TrendPlot::Envelope, state.CursorIndexEN);
        if (!envelope)
            return;
        outcome = HiddenEdit::SaveEnvelope(*connection, envelope->DataID, measDate, envelope->Value, noteDirection);
        break;
    }
    default: return;
    }
    if (!outcome.done) {
        if (!outcome.refusal.isEmpty())
            ModShare::ReportRefusedChange(outcome.refusal, ProgramTitle);
        else
            tellMeasurementGone();
        return;
    }
    if (dateEdited) {
        // A new date may move the measurement to another day, which got its note with the save,
        // and to another place in the trend.
        dateEdited = false;
        machineId = outcome.machineId;
        RefreshTREND();
    } else {
        // The cursor stays where it is: the drawing shows the stored lines with their shares
        // under it, and Save waits for the next edit.
        cursorSpectrum.reset();
        Desenare(0);
    }
    afterStoredChange(services, connection, DirectionID);
}

void frmTrend::tellMeasurementGone()
{
    // Another program deleted it after the window read it: the window says so and shows what is
    // stored.
    prompter().message(QStringLiteral("This measurement is no longer in the database."), MsgButtons::OK,
                       MsgIcon::Exclamation, 1, ProgramTitle);
    RefreshTREND();
}

void frmTrend::Pellomar_Delete()
{
    if (!globals().HiddenEditMode)
        return;
    // Only a measurement that was read can be deleted: without one there is nothing to ask about.
    const TrendRecord *record = measurementUnderCursor();
    if (!record) {
        if (!refusal.isEmpty())
            prompter().message(QStringLiteral("The measurement was not read:\r\n\r\n") + refusal, MsgButtons::OK,
                               MsgIcon::Exclamation, 1, ProgramTitle);
        return;
    }
    const qint32 dataId = record->DataID;
    if (prompter().message(QStringLiteral("Delete this measurement?"), MsgButtons::YesNo, MsgIcon::None, 2,
                           ProgramTitle)
        != MsgResult::Yes)
        return;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const auto table = typeGrafic == TrendPlot::Envelope ? HiddenEdit::Table::Envelope : HiddenEdit::Table::Data;
    const HiddenEdit::Outcome outcome = HiddenEdit::DeleteMeasurement(*connection, table, dataId);
    if (!outcome.done) {
        if (!outcome.refusal.isEmpty()) {
            ModShare::ReportRefusedChange(outcome.refusal, ProgramTitle);
            return;
        }
        tellMeasurementGone();
        return;
    }
    RefreshTREND();
    afterStoredChange(services, connection, DirectionID);
}

void frmTrend::markerDragBegin(QLabel *marker, const QPoint &globalPos)
{
    if (!globals().HiddenEditMode || !marker)
        return;
    // The cursor, and with it the measurement that the release stores, is the marker's.
    qint32 position = marker->property("position").toInt();
    PutCursor(position);
    dragLastPoint = globalPos;
    markerDragging = true;
}

void frmTrend::markerDragMove(QLabel *marker, const QPoint &globalPos)
{
    if (!globals().HiddenEditMode || !marker)
        return;
    marker->setCursor(Qt::SizeVerCursor);
    if (!markerDragging)
        return;
    const double newTop = (marker->y() + (globalPos.y() - dragLastPoint.y())) * Twips::perPixelY();
    if (typeGrafic >= TrendPlot::Overall && typeGrafic <= TrendPlot::Envelope) {
        const float range = GetRangeY();
        // The value is read at the marker's top edge; nothing limits it upwards.
        float value = float(range - (newTop - geometry.MarginTop) * geometry.ValuePerTwip);
        if (!(value >= 0))
            value = 0;
        QString unit;
        switch (typeGrafic) {
        case TrendPlot::Overall: unit = QStringLiteral(" ") + state.data.UnitName; break;
        case TrendPlot::BearingCondition: unit = QStringLiteral(" g"); break;
        default: unit = QStringLiteral(" ") + globals().UnitTextEnvelope; break;
        }
        QLabel *label = lblCursor;
        label->setText(ModShare::FormatValue(value, range) + unit);
        label->adjustSize();
        QVector<TrendRecord> &records = typeGrafic == TrendPlot::Overall ? state.data.OverallTrend
                                        : typeGrafic == TrendPlot::BearingCondition ? state.data.BCTrend
                                                                                     : state.data.EnvelopeTrend;
        const qint32 position = marker->property("position").toInt();
        if (position >= 1 && position < records.size())
            records[position].Value = value;
    }
    marker->move(marker->x(), Twips::pixelsY(newTop));
    QLabel *label = lblCursor;
    label->move(marker->x() + Twips::pixelsX(300), Twips::pixelsY(newTop + 400));
    label->show();
    label->raise();
    dragLastPoint = globalPos;
}

void frmTrend::markerDragEnd(QLabel *)
{
    if (!globals().HiddenEditMode || !markerDragging)
        return;
    markerDragging = false;
    lblCursor->hide();
    // The drawing replaces the markers, the released one among them: it runs once the release
    // has been handled.
    QTimer::singleShot(0, this, [this] {
        Desenare(0);
        Pellomar_Save();
    });
}
