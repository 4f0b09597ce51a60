/*
 * Builds the parts that the direction setting panels share: a row of picture buttons and a status
 * bar placed in twips, the direction's path shown in that bar, and the closing and framing of a
 * panel inside an MDI area. The path is read from the database when possible; when the read fails,
 * it falls back to a path the caller gives or to the database editor's tree. KeepWhole puts at
 * most one event filter on each MDI frame, and that filter pulls the frame back inside its area
 * when the frame is shown or resized. AlarmLimitControls creates its widgets in
 * buildLimitControls, and every other member dereferences them, so that call must come first. Its
 * other members then move values between the widgets and AlarmLimitFields::PanelValues, with
 * limitBox naming the line edit for each LimitBox.
 */
#include "hierarchy/forms/setting_panel_parts.h"

#include "hierarchy/bearing_chart.h"
#include "hierarchy/forms/frmBearing.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shared/tree_node_key.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/windows/forms/colour_square.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/forms/numeric_text_box.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace SettingPanels {

Buttons MakeButtons(QWidget *panel, double applyLeft)
{
    // All five buttons share a top of 5100 twips and a size of 525 by 495; only the left edge
    // differs. The fixed columns step by 600, for example Copy at 60 and Paste at 660, or Save at
    // 3420 and Exit at 4020.
    const auto pictureButton = [panel](double left, QStyle::StandardPixmap picture) {
        auto *button = new QPushButton(panel);
        button->setIcon(panel->style()->standardIcon(picture));
        button->setGeometry(Twips::toPixels(left, 5100, 525, 495));
        return button;
    };
    Buttons buttons;
    buttons.copy = pictureButton(60, QStyle::SP_FileDialogContentsView);
    buttons.paste = pictureButton(660, QStyle::SP_DialogOpenButton);
    // The apply button is the only one whose column the caller chooses.
    buttons.apply = pictureButton(applyLeft, QStyle::SP_DialogApplyButton);
    buttons.save = pictureButton(3420, QStyle::SP_DialogSaveButton);
    buttons.exit = pictureButton(4020, QStyle::SP_DialogCloseButton);
    buttons.save->setDefault(true);
    return buttons;
}

void TranslateButtonTips(QPushButton *copy, QPushButton *paste, QPushButton *save, QPushButton *exit)
{
    // The apply button gets no tooltip here. The number passed with each English text goes to
    // TranslateMessage together with it.
    copy->setToolTip(ModShare::TranslateMessage(QStringLiteral("Copy"), 41));
    paste->setToolTip(ModShare::TranslateMessage(QStringLiteral("Paste"), 97));
    exit->setToolTip(ModShare::TranslateMessage(QStringLiteral("Exit"), 16));
    save->setToolTip(ModShare::TranslateMessage(QStringLiteral("Save"), 131));
}

StatusBar MakeStatusBar(QWidget *panel)
{
    StatusBar status;
    status.bar = new QStatusBar(panel);
    status.bar->setSizeGripEnabled(false);
    // The bar is 4725 twips wide and sits at 5700, below the buttons, which start at 5100 and are
    // 495 high.
    status.bar->setGeometry(Twips::toPixels(0, 5700, 4725, 330));
    status.pane = new ElidedLabel(status.bar);
    // A stretch factor of 1 lets the pane take the whole width of the bar, so the ElidedLabel has
    // that width to fit the path into before it cuts it.
    status.bar->addWidget(status.pane, 1);
    return status;
}

namespace {

// The direction's place as the database editor's tree names it, below the tree's root; empty when
// the editor is not loaded or its tree holds no node of the direction.
QString pathInEditorTree(qint32 directionId)
{
    const frmDatabaseEdit *editor = frmDatabaseEdit::loaded();
    if (!editor)
        return {};
    const KeyedTree &tree = editor->tvTreeView->tree();
    // The walk starts at the node whose key is built from 'D' and the id. It climbs through
    // parents, putting each text in front, and stops at a null node or at the node keyed "R",
    // which is not itself included. For example, texts North, Fan, P1 and H give "North\Fan\P1\H".
    QStringList names;
    for (KeyedTreeNode node = tree.node(modDatabase::MakeTreeNodeKey(QLatin1Char('D'), directionId));
         node && node.key() != QLatin1String("R"); node = node.parent())
        names.prepend(node.text());
    return names.join(QLatin1Char('\\'));
}

} // namespace

std::optional<modDatabase::DirectionInfo> ShowDirectionPath(QLabel *pane, qint32 directionId,
                                                            const QString &treePath)
{
    std::optional<modDatabase::DirectionInfo> info;
    QString error;
    // When openMainConnection gives no connection, no read happens, so info stays empty and error
    // stays empty.
    if (Connection *connection = openMainConnection())
        info = modDatabase::GetDirectionInfo(*connection, directionId, &error);
    // Only a non-empty error takes this branch. The caller's treePath wins over the editor's tree,
    // and the optional is still handed back, possibly empty.
    if (!error.isEmpty()) {
        // A path that could not be read is no row of empty names.
        pane->setText(!treePath.isEmpty() ? treePath : pathInEditorTree(directionId));
        return info;
    }
    // A read that finds no row gives an empty optional; every name is then empty and the pane
    // shows only the three separators. With plant North, machine Fan, point P1 and direction H,
    // the pane reads "North\Fan\P1\H".
    const modDatabase::DirectionInfo names = info.value_or(modDatabase::DirectionInfo{});
    pane->setText(QStringList{names.plantName, names.machineName, names.pointName, names.directionName}
                      .join(QLatin1Char('\\')));
    return info;
}

void ClosePanel(QWidget *panel)
{
    // A panel hosted in an MDI area closes through its frame; a panel with no QMdiSubWindow parent
    // closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(panel->parentWidget()))
        frame->close();
    else
        panel->close();
}

namespace {
namespace panelFrames {

// This object name marks the filter on a frame, so that KeepWhole can find it and not add a second
// one.
const QString WatchName = QStringLiteral("keepWhole");

void moveInside(QWidget *frame)
{
    const QWidget *area = frame->parentWidget();
    // A frame with no parent has no area to fit, and a hidden frame is left where it is until its
    // Show event.
    if (!area || !frame->isVisible())
        return;
    const QRect inside = area->rect();
    // Each axis is clamped to the range from 0 to the area size minus the frame size, and 0 wins.
    // Example: an area 800 wide, a frame 300 wide at x 600 gives min(600, 500) = 500, so the frame
    // moves 100 left. A frame 900 wide gives min(600, -100) = -100, then max(0, -100) = 0, so the
    // frame's left edge stays visible.
    const QPoint at(std::max(0, std::min(frame->x(), inside.width() - frame->width())),
                    std::max(0, std::min(frame->y(), inside.height() - frame->height())));
    if (at != frame->pos())
        frame->move(at);
}

// Watches a panel's frame for its showing and its changes of size. Moves are not watched: a
// scroll of the area or a drag of the user's moves the frame where they take it.
class InsideArea : public QObject {
public:
    // Parented to the frame, the filter is destroyed with it.
    explicit InsideArea(QWidget *frame) : QObject(frame)
    {
        setObjectName(WatchName);
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *frame = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show) {
            moveInside(frame);
            // An opener may place the frame just after showing it.
            QTimer::singleShot(0, frame, [frame] { moveInside(frame); });
        } else if (event->type() == QEvent::Resize) {
            moveInside(frame);
        }
        // Returning false lets the frame handle its Show and Resize events as usual.
        return false;
    }
};

} // namespace panelFrames
} // namespace

void KeepWhole(QWidget *panel, const QEvent *event)
{
    if (event->type() != QEvent::ParentChange)
        return;
    auto *frame = qobject_cast<QMdiSubWindow *>(panel->parentWidget());
    // Only direct children are searched, so a panel that enters the same frame again leaves the
    // existing filter as the only one.
    if (frame && !frame->findChild<QObject *>(panelFrames::WatchName, Qt::FindDirectChildrenOnly))
        new panelFrames::InsideArea(frame);
}

void FollowFrame(QWidget *panel, const QEvent *event)
{
    // KeepWhole checks the event type itself, so it is called before the early return below.
    KeepWhole(panel, event);
    if (event->type() != QEvent::ParentChange)
        return;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(panel->parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint);
        // The caption is copied once, when the panel enters the frame.
        frame->setWindowTitle(panel->windowTitle());
    }
}

void RefreshEditorDirectionList()
{
    // The editor's list shows the direction selected there, which need not be the one stored.
    if (frmDatabaseEdit *editor = frmDatabaseEdit::loaded())
        editor->RefillList(DatabaseEdit::Level::Direction);
}

} // namespace SettingPanels

namespace Fields = AlarmLimitFields;

namespace {
namespace alarmLimitControls {

QLineEdit *numberBox(QWidget *frame, double left, double top, double width)
{
    auto *box = new QLineEdit(frame);
    // Each box is 264 twips high and aligned right, as numbers are.
    box->setAlignment(Qt::AlignRight);
    Twips::place(box, left, top, width, 264);
    modGeneral::MakeNumericTextBox(box);
    return box;
}

void colourSquare(QWidget *frame, double left, double top, const QColor &colour)
{
    QLabel *square = makeColourSquare(frame, colour);
    // The square sits 45 twips below the row top, so the 180-twip square lies near mid-height of a
    // 264-twip box: (264 - 180) / 2 = 42.
    Twips::place(square, left, top + 45, 180, 180);
}

} // namespace alarmLimitControls
} // namespace

void AlarmLimitControls::buildLimitControls(QWidget *window, const Layout &layout)
{
    using alarmLimitControls::numberBox;
    // The three frames are made first because every other control is placed inside one of them.
    for (size_t i = 0; i < limitFrames.size(); ++i)
        limitFrames[i] = Twips::placed<QGroupBox>(window, 60, layout.frameTops[i], layout.frameWidth,
                                                  layout.frameHeights[i]);
    // The binding copies the three frame pointers, in the order overall, bearing condition,
    // envelope.
    const auto [overall, bearing, envelope] = limitFrames;

    Label11 = Twips::placed<QLabel>(overall, 120, layout.unitTop + 40, 1250, 240);
    Combo1 = Twips::placed<QComboBox>(overall, layout.boxLeft, layout.unitTop, 1155, 315);
    Combo2 = Twips::placed<QComboBox>(overall, layout.boxLeft, layout.detectorTop,
                                      layout.detectorWidth, 315);
    Command1 = Twips::placed<QPushButton>(overall, layout.chartLeft, layout.isoTop,
                                          layout.chartWidth, 400);

    const double overallTop = layout.overallRowTop;
    txtWarning = numberBox(overall, layout.boxLeft, overallTop, layout.overallBoxWidth);
    txtDanger = numberBox(overall, layout.boxLeft, overallTop + 360, layout.overallBoxWidth);
    txtWarningG = numberBox(bearing, layout.boxLeft, 240, 1110);
    txtDangerG = numberBox(bearing, layout.boxLeft, 600, 1110);
    Command2 = Twips::placed<QPushButton>(bearing, layout.chartLeft, layout.bearingChartTop,
                                          layout.chartWidth, 400);
    txtW_EN = numberBox(envelope, layout.boxLeft, 240, 1110);
    txtD_EN = numberBox(envelope, layout.boxLeft, 600, 1110);

    // Unit labels right of the boxes, and the warning and danger words left of them.
    const std::array<std::pair<QWidget *, double>, 6> unitPlaces = {{{bearing, 240},
                                                                     {bearing, 600},
                                                                     {overall, overallTop + 360},
                                                                     {overall, overallTop},
                                                                     {envelope, 240},
                                                                     {envelope, 600}}};
    // Label3 ends up in this order: 0 and 1 beside the bearing boxes, 2 beside the overall danger
    // box, 3 beside the overall warning box, and 4 and 5 beside the envelope boxes.
    // translateLimitTexts and relabelOverallUnits rely on these indexes.
    for (size_t i = 0; i < unitPlaces.size(); ++i) {
        const auto &[frame, top] = unitPlaces[i];
        Label3[i] = Twips::placed<QLabel>(frame, 2700, top + 20, 1700, 240);
    }
    // The envelope unit is fixed text and is not passed through translation.
    Label3[4]->setText(QStringLiteral("gE"));
    Label3[5]->setText(QStringLiteral("gE"));
    const std::array<std::pair<QGroupBox *, double>, 3> rows = {
        {{overall, overallTop}, {bearing, 240}, {envelope, 240}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &[frame, top] = rows[i];
        warningLabels[i] = Twips::placed<QLabel>(frame, 120, top + 20, layout.rowLabelWidth, 240);
        alarmLimitControls::colourSquare(frame, layout.squareLeft, top, Qt::yellow);
        // The danger word stands 380 below the row top, which is the danger row at 360 plus the
        // same 20 drop. Example: an overall row top of 600 puts the warning word at 620, the
        // danger box at 960 and the danger word at 980.
        dangerLabels[i] = Twips::placed<QLabel>(frame, 120, top + 380, layout.rowLabelWidth, 240);
        alarmLimitControls::colourSquare(frame, layout.squareLeft, top + 360, Qt::red);
        // Without underlining, the loop moves on after placing the labels and squares.
        if (!layout.underlinedRowLabels)
            continue;
        for (QLabel *label : {warningLabels[i], dangerLabels[i]}) {
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
        }
    }
}

void AlarmLimitControls::translateLimitTexts()
{
    for (QLabel *label : warningLabels)
        label->setText(ModShare::TranslateMessage(QStringLiteral("Warning"), 132));
    for (QLabel *label : dangerLabels)
        label->setText(ModShare::TranslateMessage(QStringLiteral("Danger"), 133));
    Label11->setText(ModShare::TranslateMessage(QStringLiteral("Unit"), 134));
    limitFrames[0]->setTitle(ModShare::TranslateMessage(QStringLiteral("Overall alarms"), 135));
    limitFrames[1]->setTitle(ModShare::TranslateMessage(QStringLiteral("Bearing condition alarms"), 136));
    limitFrames[2]->setTitle(ModShare::TranslateMessage(QStringLiteral("Envelope alarms"), 137));
    Label3[0]->setText(ModShare::TranslateMessage(QStringLiteral("g"), 80));
    // Label 1 copies label 0's translated text, so both bearing units read the same after a single
    // lookup.
    Label3[1]->setText(Label3[0]->text());
    Command1->setText(ModShare::TranslateMessage(QStringLiteral("ISO 10816"), 138));
    Command2->setText(ModShare::TranslateMessage(QStringLiteral("BC Value"), 139));
}

void AlarmLimitControls::fillLimitLists(bool imperial)
{
    Combo1->clear();
    // Adding items to an empty QComboBox makes item 0 current, so both indexes are reset below.
    Combo1->addItems(Fields::unitItems(imperial));
    Combo2->clear();
    Combo2->addItems(Fields::detectorItems());
    // A unit or detector outside the lists selects no item.
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
}

void AlarmLimitControls::showLimitValues(const Fields::PanelValues &values)
{
    // A negative index leaves the list's current item as it was.
    if (values.unitIndex >= 0)
        Combo1->setCurrentIndex(values.unitIndex);
    if (values.detectorIndex >= 0)
        Combo2->setCurrentIndex(values.detectorIndex);
    for (const Fields::LimitBox which : Fields::LimitBoxes)
        limitBox(which)->setText(Fields::boxText(values, which));
    // The overall unit labels are set last, once both lists hold their final items.
    relabelOverallUnits();
}

Fields::PanelValues AlarmLimitControls::limitValues() const
{
    Fields::PanelValues values;
    values.unitIndex = Combo1->currentIndex();
    values.detectorIndex = Combo2->currentIndex();
    for (const Fields::LimitBox which : Fields::LimitBoxes)
        Fields::boxText(values, which) = limitBox(which)->text();
    return values;
}

QLineEdit *AlarmLimitControls::limitBox(Fields::LimitBox which) const
{
    switch (which) {
    case Fields::LimitBox::Warning: return txtWarning;
    case Fields::LimitBox::Danger: return txtDanger;
    case Fields::LimitBox::WarningG: return txtWarningG;
    case Fields::LimitBox::DangerG: return txtDangerG;
    case Fields::LimitBox::WarningEnv: return txtW_EN;
    // DangerEnv falls through to the shared return, so any value not matched above also yields
    // txtD_EN and the method never returns null.
    case Fields::LimitBox::DangerEnv: break;
    }
    return txtD_EN;
}

void AlarmLimitControls::relabelOverallUnits()
{
    // A list with index -1 has empty currentText, and that empty text is what overallUnitLabel
    // receives.
    const QString label = Fields::overallUnitLabel(Combo1->currentText(), Combo2->currentText());
    Label3[2]->setText(label);
    // Labels 2 and 3 are the two overall rows, so they always carry the same unit text.
    Label3[3]->setText(label);
}

bool AlarmLimitControls::limitBoxesReadable(Fields::Refused refused, bool inchOverall)
{
    const Fields::PanelValues values = limitValues();
    // Only the box unreadableBox picks is reported, even when several boxes hold bad text.
    const std::optional<Fields::LimitBox> unreadable = Fields::unreadableBox(values, inchOverall);
    if (!unreadable)
        return true;
    prompter().message(Fields::unreadableMessage(*unreadable, Fields::boxText(values, *unreadable),
                                                 refused),
                       MsgButtons::OK, MsgIcon::Exclamation, 1);
    QLineEdit *offending = limitBox(*unreadable);
    // Focusing the box and selecting its text lets the user type over the refused value at once.
    offending->setFocus();
    offending->selectAll();
    return false;
}

void AlarmLimitControls::placeBearingLimits(QWidget *owner, double speedRpm)
{
    // A box without a number passes 0 to limitsForChart, and the warningGiven and dangerGiven
    // flags it returns decide which boxes are written back.
    const float warning = Fields::typedLimit(txtWarningG->text()).value_or(0);
    const float danger = Fields::typedLimit(txtDangerG->text()).value_or(0);
    const BearingChart::GivenLimits given = BearingChart::limitsForChart(warning, danger);

    frmBearing chart(owner);
    chart.War = given.warning;
    chart.Dang = given.danger;
    // The chart starts with no current value and is told the machine speed.
    chart.CurValue = 0;
    chart.SpeedRef = speedRpm;
    // The chart hands back its limits when it closes, however it was closed.
    chart.exec();

    // A limit that was not given is not written back, so the box keeps whatever text it had.
    if (given.warningGiven)
        txtWarningG->setText(Fields::limitText(float(chart.War)));
    if (given.dangerGiven)
        txtDangerG->setText(Fields::limitText(float(chart.Dang)));
    // Each box that now holds a number is rewritten through limitText, so typed and chart-given
    // values look alike. A box whose text is no number keeps that text.
    for (QLineEdit *box : {txtWarningG, txtDangerG})
        if (const std::optional<float> limit = Fields::typedLimit(box->text()))
            box->setText(Fields::limitText(*limit));
}
