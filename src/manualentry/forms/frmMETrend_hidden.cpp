// The hidden value editing of the manual-entry trend window: a value added at any date, the
// value under the cursor rewritten from three boxes, and a marker dragged to a new value. The
// controls show only while the installation's switch turns the mode on.
#include "manualentry/forms/frmMETrend.h"

#include "manualentry/me_hidden_edit.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/data_changes.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/units.h"
#include "trends/forms/hidden_mode_label.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <utility>

namespace {
namespace meTrendHidden {

const QString ProgramTitle = QStringLiteral("Tavrel");

// Tells a function of the presses of a few controls, which it only watches.
class PressWatcher : public QObject {
public:
    PressWatcher(QObject *parent, std::function<void()> pressed) : QObject(parent), pressed(std::move(pressed)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            pressed();
        return false;
    }

private:
    std::function<void()> pressed;
};

} // namespace meTrendHidden
} // namespace

void frmMETrend::buildHiddenEditing()
{
    // One row in front of the plot's top edge.
    auto button = [this](const QString &text, double left) {
        auto *b = new QPushButton(text, this);
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        b->setGeometry(Twips::toPixels(left, 360, 675, 315));
        b->hide();
        return b;
    };
    auto box = [this](const char *name, double left, double width) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(Twips::toPixels(left, 360, width, 285));
        b->hide();
        return b;
    };
    cmdPellomarNew = button(QStringLiteral("New"), 5040);
    cmdPellomarNew->setObjectName(QStringLiteral("cmdPellomarNew"));
    txtPellomarDate = box("txtPellomarDate", 5820, 1335);
    txtPellomarTime = box("txtPellomarTime", 7200, 915);
    txtPellomarValue = box("txtPellomarValue", 8700, 915);
    cmdPellomarSave = button(QStringLiteral("Save"), 9660);
    cmdPellomarSave->setObjectName(QStringLiteral("cmdPellomarSave"));
    lblHiddenMode = HiddenModeLabel::Make(this, 3480, 390);

    connect(cmdPellomarNew, &QPushButton::clicked, this, [this] { Pellomar_Add(); });
    connect(cmdPellomarSave, &QPushButton::clicked, this, [this] { Pellomar_Save(); });
    // Any change of the value, typed or set, and a click into the date or time box make the
    // boxes worth saving.
    connect(txtPellomarValue, &QLineEdit::textChanged, this, [this] { cmdPellomarSave->setEnabled(true); });
    auto *presses = new meTrendHidden::PressWatcher(this, [this] {
        if (globals().HiddenEditMode)
            cmdPellomarSave->setEnabled(true);
    });
    txtPellomarDate->installEventFilter(presses);
    txtPellomarTime->installEventFilter(presses);
}

void frmMETrend::showHiddenEditing()
{
    const bool on = globals().HiddenEditMode;
    for (QWidget *control : std::initializer_list<QWidget *>{cmdPellomarNew, cmdPellomarSave, txtPellomarDate,
                                                            txtPellomarTime, lblHiddenMode})
        control->setVisible(on);
    if (!on)
        txtPellomarValue->hide();
    // Values of a point that were not read take no edit: the boxes hold nothing of another
    // point, and New and Save wait until the values are read.
    const bool read = pointRead();
    cmdPellomarNew->setEnabled(read);
    if (!read) {
        for (QLineEdit *box : {txtPellomarDate, txtPellomarTime, txtPellomarValue})
            box->clear();
        cmdPellomarSave->setEnabled(false);
    }
}

bool frmMETrend::pointRead() const { return pointId != 0 && shownPoint == pointId; }

void frmMETrend::fillHiddenBoxes(int index)
{
    if (!globals().HiddenEditMode) {
        for (QWidget *control : std::initializer_list<QWidget *>{txtPellomarDate, txtPellomarTime,
                                                                txtPellomarValue, cmdPellomarSave})
            control->hide();
        return;
    }
    const modManualEntry::MEValueRecord &value = trend.values[index];
    txtPellomarDate->setText(VB::formatDate(value.MeasDate, QStringLiteral("Short Date")));
    txtPellomarTime->setText(VB::formatDate(value.MeasDate, QStringLiteral("hh:mm:ss")));
    txtPellomarValue->setText(MEHiddenEdit::ValueText(value.Value));
    txtPellomarDate->show();
    txtPellomarTime->show();
    txtPellomarValue->show();
    // Filled from the value itself: nothing to save yet.
    cmdPellomarSave->setEnabled(false);
}

void frmMETrend::Pellomar_Add()
{
    // The middle of a range that was not read is no value of the point.
    if (!globals().HiddenEditMode || !pointRead())
        return;
    const double now = VB::now();
    txtPellomarDate->setText(VB::formatDate(now, QStringLiteral("Short Date")));
    txtPellomarTime->setText(VB::formatDate(now, QStringLiteral("hh:mm:ss")));
    txtPellomarValue->setText(MEHiddenEdit::ValueText(MEHiddenEdit::MidRange(trend.RangeLO, trend.RangeHI)));
    Pellomar_Save();
}

void frmMETrend::Pellomar_Save()
{
    if (!globals().HiddenEditMode || !pointRead())
        return;
    const MEHiddenEdit::Reading reading = MEHiddenEdit::ReadBoxes(
        txtPellomarDate->text(), txtPellomarTime->text(), txtPellomarValue->text(), trend.conversion);
    if (reading.refused != MEHiddenEdit::Refused::None) {
        // The box that holds no date, time or number says so and takes the focus; nothing is
        // stored.
        QLineEdit *box = reading.refused == MEHiddenEdit::Refused::Time    ? txtPellomarTime
                         : reading.refused == MEHiddenEdit::Refused::Value ? txtPellomarValue
                                                                           : txtPellomarDate;
        prompter().message(MEHiddenEdit::RefusalMessage(reading.refused, box->text()), MsgButtons::OK,
                           MsgIcon::Exclamation, 1, meTrendHidden::ProgramTitle);
        box->setFocus();
        box->selectAll();
        return;
    }
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    const MEHiddenEdit::Outcome outcome = MEHiddenEdit::Store(*connection, pointId, reading.entry, loadDate);
    if (!outcome.stored) {
        // The window keeps what it shows, a dragged value too; the user learns why.
        ModShare::ReportRefusedChange(outcome.refusal, meTrendHidden::ProgramTitle);
        return;
    }
    RefreshDraw();
    // Other windows of the point follow; this one has read the values already.
    const qint32 shown = std::exchange(pointId, 0);
    dataChanges().announceStored(false, shown);
    pointId = shown;
}

void frmMETrend::markerDragBegin(QLabel *, const QPoint &globalPos)
{
    if (!globals().HiddenEditMode)
        return;
    dragLastPoint = globalPos;
    isDragging = true;
}

void frmMETrend::markerDragMove(QLabel *marker, const QPoint &globalPos)
{
    marker->setCursor(Qt::SizeVerCursor);
    if (!isDragging)
        return;
    const int index = marker->property("index").toInt();
    const double newTop = (marker->y() + (globalPos.y() - dragLastPoint.y())) * Twips::perPixelY();
    // The value under the marker's centre, where the drawing puts it again after the store.
    const float value = MEHiddenEdit::DraggedValue(geometry, newTop);
    txtPellomarValue->setText(MEHiddenEdit::ValueText(value));
    lblCursor->setText(ModShare::FormatValue(value, geometry.RangeLO + geometry.ValueSpan) + QLatin1Char(' ')
                       + trend.UnitStr);
    lblCursor->adjustSize();
    if (index >= 0 && index < trend.values.size())
        trend.values[index].Value = value;
    marker->move(marker->x(), Twips::pixelsY(newTop));
    lblCursor->move(marker->x() + Twips::pixelsX(300), Twips::pixelsY(newTop + 400));
    lblCursor->show();
    lblCursor->raise();
    dragLastPoint = globalPos;
}

void frmMETrend::markerDragEnd()
{
    if (!globals().HiddenEditMode || !isDragging)
        return;
    isDragging = false;
    // The store draws anew, which replaces the released marker: it runs once the release has
    // been handled.
    QTimer::singleShot(0, this, [this] { Pellomar_Save(); });
}
