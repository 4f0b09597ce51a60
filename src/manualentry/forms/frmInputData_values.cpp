// The value side of the manual vibration input window: the shown row, its save, add and delete.
#include "manualentry/forms/frmInputData.h"

#include "hierarchy/forms/setting_panel_parts.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/prompter.h"
#include "shared/forms/frmCalendar.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/numeric_key.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "trends/hidden_measurement_edit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

using ModShare::TranslateMessage;
using VibrationInput::Kind;

// Takes the current indexes of Combo1 and Combo2 and the imperial flag. UpdateData keeps this as
// shownUnit, so the row stays in the unit it was read in.
VibrationInput::ValueUnit frmInputData::valueUnit() const
{
    VibrationInput::ValueUnit unit;
    unit.unitIndex = Combo1->currentIndex();
    unit.detectorIndex = Combo2->currentIndex();
    unit.imperial = imperial;
    return unit;
}

QString frmInputData::relabelValueUnit() const
{
    if (currentKind == Kind::Envelope)
        return QStringLiteral("gE");
    const QString detector = shownUnit.detectorIndex >= 0 ? Combo2->itemText(shownUnit.detectorIndex)
                                                          : Combo2->itemText(0);
    return Combo1->itemText(shownUnit.unitIndex) + QLatin1Char(' ') + detector;
}

// The id and kind are checked before anything else. The pending edits of the previous row are
// stored before the read, so switching rows loses none. An error text tells a refused read apart
// from a missing row.
bool frmInputData::UpdateData(const QVariant &inDataID, int tipVib_BC_Env)
{
    const std::optional<qint32> dataId = VibrationInput::IdOf(inDataID);
    const std::optional<Kind> kind = VibrationInput::KindOf(tipVib_BC_Env);
    if (!dataId || !kind)
        return false;
    if (!storePending())
        return false;
    Connection *connection = openMainConnection();
    if (!connection)
        return false;
    QString error;
    const std::optional<VibrationInput::StoredRow> row =
        VibrationInput::ReadRow(*connection, *kind, *dataId, &error);
    if (!row && !error.isEmpty()) {
        // A row that could not be read is no row of the direction: the window says why in place
        // of its values, takes no edit, and reads the limits and the row again at the user's
        // next action.
        clearShownRow();
        // Kept so that readAgain reads this row again together with the limits.
        unreadRow = {*dataId, *kind};
        if (unread.isEmpty())   // else the window says already what it could not read
            showUnread(error, true);
        return false;
    }
    // For a missing row, the row shown before and its boxes are left as they were.
    if (!row) {
        prompter().message(TranslateMessage(QStringLiteral("No data"), 161), MsgButtons::OK,
                           MsgIcon::Exclamation, 1);
        return false;
    }
    // Forgets an earlier refused request, so readAgain does not bring it back over this row.
    unreadRow.reset();
    currentDataId = *dataId;
    currentKind = *kind;
    shownRow = row;
    // Fixes the unit used for ShownOverall, for the label and for TotalOfShown when the value is
    // stored.
    shownUnit = valueUnit();
    showRow();
    return true;
}

void frmInputData::showRow()
{
    if (!shownRow)
        return;
    filling = true;
    Text1->setText(VibrationInput::DateText(shownRow->measDate));
    Text5->setText(VibrationInput::TimeText(shownRow->measDate));
    if (currentKind == Kind::Envelope) {
        Label14->setText(QStringLiteral("gE"));
        Label12->setText(QStringLiteral("Envelope value"));
        Text2->setText(VibrationInput::NumberText(shownRow->totalRMSA));
        Text2->setEnabled(true);
        // The bearing-condition box is given "-1" and hidden; rowEdit never reads it for envelope
        // rows.
        Text3->setText(QStringLiteral("-1"));
        Text3->setVisible(false);
        Label13->setVisible(false);
        Label15->setVisible(false);
    } else {
        Label12->setText(QStringLiteral("Vibration value"));
        const std::optional<double> shown = VibrationInput::ShownOverall(*shownRow, shownUnit);
        // Without a unit the value cannot be shown or taken in one: the box is not for typing.
        Text2->setEnabled(shown.has_value());
        if (shown) {
            Text2->setText(VibrationInput::NumberText(*shown));
            Label14->setText(relabelValueUnit());
        } else {
            Label14->clear();
        }
        Text3->setText(VibrationInput::NumberText(shownRow->bc));
        Text3->setVisible(true);
        Label13->setVisible(true);
        Label15->setVisible(true);
    }
    filling = false;
    // The texts just filled become the baseline rowEdit compares with, so only boxes the user
    // changes are stored.
    shownDate = Text1->text();
    shownTime = Text5->text();
    shownValue = Text2->text();
    shownBC = Text3->text();
}

// The box is focused and selected so the user can retype it at once.
void frmInputData::refuseValueBox(QLineEdit *box, const QString &message)
{
    prompter().message(message, MsgButtons::OK, MsgIcon::Exclamation, 1);
    box->setFocus();
    box->selectAll();
}

// With no row shown, it returns an empty edit rather than nullopt, so a save still succeeds and
// stores nothing for the row.
std::optional<VibrationInput::RowEdit> frmInputData::rowEdit()
{
    VibrationInput::RowEdit edit;
    if (currentKind == Kind::None || !shownRow)
        return edit;
    edit.kind = currentKind;
    edit.dataId = currentDataId;

    // Date and time are parsed together when either one changed, then added: day 45000 with time
    // 0.5 gives 45000.5.
    if (Text1->text() != shownDate || Text5->text() != shownTime) {
        const QString invalid = TranslateMessage(QStringLiteral("Invalid date"), 298);
        const std::optional<double> day = VibrationInput::TypedDay(Text1->text());
        if (!day) {
            refuseValueBox(Text1, Label8->text() + QStringLiteral(": \"") + Text1->text()
                                      + QStringLiteral("\" - ") + invalid);
            return std::nullopt;
        }
        const std::optional<double> time = VibrationInput::TypedTime(Text5->text());
        if (!time) {
            refuseValueBox(Text5, Label9->text() + QStringLiteral(": \"") + Text5->text()
                                      + QStringLiteral("\" - ") + invalid);
            return std::nullopt;
        }
        edit.measDate = *day + *time;
    }
    // NumericBoxValue decides what counts as a number; a refusal names the box by its label and
    // quotes the typed text.
    const auto number = [this](QLineEdit *box, QLabel *label) -> std::optional<double> {
        const std::optional<double> value = modGeneral::NumericBoxValue(box->text());
        if (!value)
            refuseValueBox(box, label->text() + QStringLiteral(": \"") + box->text()
                                    + QStringLiteral("\" ")
                                    + TranslateMessage(QStringLiteral("is not a number."), 8054));
        return value;
    };
    if (Text2->text() != shownValue) {
        const std::optional<double> value = number(Text2, Label12);
        if (!value)
            return std::nullopt;
        // Envelope values are stored as typed under TotalRMSA. Others are converted back from the
        // shown unit by TotalOfShown.
        if (currentKind == Kind::Envelope)
            edit.total = VibrationInput::StoredTotal{QStringLiteral("TotalRMSA"), *value};
        else
            edit.total = VibrationInput::TotalOfShown(*value, shownUnit);
    }
    if (currentKind != Kind::Envelope && Text3->text() != shownBC) {
        const std::optional<double> value = number(Text3, Label13);
        if (!value)
            return std::nullopt;
        edit.bc = *value;
    }
    return edit;
}

// Does nothing before a row is shown. The new row is stamped with the current time cut to whole
// seconds, and a refused add is reported in the window's title.
void frmInputData::AddData()
{
    if (currentKind == Kind::None)
        return;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const VibrationInput::AddOutcome outcome = VibrationInput::AddRow(
        *connection, directionId, currentKind, HiddenEdit::WholeSecond(VB::now()));
    if (!outcome.added) {
        ModShare::ReportRefusedChange(outcome.error, windowTitle());
        return;
    }
    announceStored(connection);
}

// rowGone is checked before deleted: a row that is already gone is told as nothing deleted, not as
// a refusal.
void frmInputData::DelData()
{
    if (currentKind == Kind::None)
        return;
    const MsgResult answer = prompter().message(
        TranslateMessage(QStringLiteral("Delete this measurement(s)"), 108) + QLatin1Char('?'),
        MsgButtons::YesNo, MsgIcon::Exclamation, 2);
    if (answer != MsgResult::Yes)
        return;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const VibrationInput::DeleteOutcome outcome =
        VibrationInput::DeleteRow(*connection, currentKind, currentDataId);
    if (outcome.rowGone) {
        prompter().message(TranslateMessage(QStringLiteral("No records has been deleted"), 142),
                           MsgButtons::OK, MsgIcon::Exclamation, 1);
        return;
    }
    if (!outcome.deleted) {
        ModShare::ReportRefusedChange(outcome.error, windowTitle());
        return;
    }
    announceStored(connection);
}

// The calendar opens on the typed date if it can be read, else on the shown row's day (floor drops
// its time), else on today. Only the date box changes.
void frmInputData::cmdCalendar1_Click()
{
    frmCalendar calendar(&services.ownerWindow());
    const std::optional<double> typed = VibrationInput::TypedDay(Text1->text());
    calendar.setValDate(typed ? *typed : (shownRow ? std::floor(shownRow->measDate) : VB::today()));
    calendar.move(cmdCalendar1->mapToGlobal(QPoint(cmdCalendar1->width(), 0)));
    calendar.exec();
    Text1->setText(VibrationInput::DateText(calendar.ValDate()));
}
