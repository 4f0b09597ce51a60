// The trend window's members that other windows and the main window's Trend menu call: cursor
// synchronisation, the notes, the popup, the copy, the toolbar and the frequency-unit choice.
#include "trends/forms/frmTrend.h"
#include "shared/ini_settings.h"

#include "platform/windows/command_bar.h"
#include "platform/views/picture_box.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "platform/print/report_document.h"
#include "reports/forms/report_output.h"
#include "reports/report_header.h"
#include "reports/trend_report.h"
#include "reports/word_export.h"
#include "shared/action_lock_wait.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/units.h"
#include "trends/trend_plot_pointer.h"

#include <QClipboard>
#include <QCursor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

using modGeneral::AppName;
const QString TrendSection = QStringLiteral("Trend");
const QString TrendWindowName = QStringLiteral("frmTrend");
constexpr std::uint8_t OnScreen = 0;
constexpr std::uint8_t OffScreen = 1;

} // namespace

void frmTrend::SincroTrends()
{
    const auto level = TrendPointer::ParseLinkLevel(
        Settings::GetSetting(AppName, TrendSection, QStringLiteral("LevelSincro"), QStringLiteral("0")));
    if (level)
        globals().LinkLevel = *level;
    if (Settings::GetSetting(AppName, TrendSection, QStringLiteral("SincroCursor")) != QStringLiteral("1"))
        return;
    // Only a cursor on a measurement this window read has a date to give: a window that holds no
    // trend of its direction (the lock kept it back, a read failed, there are no measurements)
    // keeps the date of the item shown before, or none, which moves no other window's cursor.
    if (!measurementUnderCursor())
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // What this window offers is taken now: it may itself close while the others are visited.
    const frmTrend *self = this;
    const double date = cursorDate;
    const qint32 machine = machineId, point = pointId;
    const std::uint8_t linkLevel = globals().LinkLevel;
    QList<QPointer<QObject>> windows;
    for (QObject *window : Forms::all())
        windows.append(window);
    // A database another program holds locked costs the cursor's move one wait: this window's
    // own read may have spent it already, and events run before each window that follows.
    ActionLockWait lockWait;
    lockWait.afterStep();
    for (const QPointer<QObject> &window : std::as_const(windows)) {
        QCoreApplication::processEvents();
        // Windows closed meanwhile, manual-entry trend windows and other windows take no part.
        if (!window || Forms::nameOf(window) != TrendWindowName)
            continue;
        auto *other = dynamic_cast<frmTrend *>(window.data());
        if (!other || other == self)
            continue;
        if (TrendPointer::Linked(linkLevel, machine, point, other->MachineID(), other->PointID()))
            other->setCursorDate(date);
        lockWait.afterStep();
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmTrend::Refresh_Notepad()
{
    if (trendLoaded)
        modGeneral::SetNotepadMachine(machineId, cursorDate);
}

void frmTrend::ShowPopup()
{
    // The window comes in front of the others, in the child area as on its own.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    else
        raise();
    if (const auto level = TrendPointer::ParseLinkLevel(
            Settings::GetSetting(AppName, TrendSection, QStringLiteral("LevelSincro"), QStringLiteral("0"))))
        globals().LinkLevel = *level;
    if (!services)
        return;
    CommandBar &bar = services->commandBar();
    const auto set = [&bar](const char *name, std::optional<bool> checked, std::optional<bool> enabled) {
        if (CommandTool *tool = bar.tool(QString::fromLatin1(name))) {
            if (enabled)
                tool->setEnabled(*enabled);
            if (checked)
                tool->setChecked(*checked);
        }
    };
    const std::uint8_t level = globals().LinkLevel;
    set("butTLinkLevelGlobal", level == 0, {});
    set("butTLinkLevelMachine", level == 1, {});
    set("butTLinkLevelPoint", level == 2, {});
    set("butTAlarmLimits", alarmLimitsSet && showAlarm, alarmLimitsSet);
    set("butTGrid", showGrid, true);
    // A manual-entry trend window disables the appearance menu it has no use for.
    for (const char *name : {"butTCopy", "butTShowNotepad", "butTShowPicture", "butTAparence", "butTColor",
                             "butTReport"})
        set(name, {}, true);
    bar.ShowPopup(QStringLiteral("popTrend"), QCursor::pos());
}

void frmTrend::Copy2Clip()
{
    copyPicture().setSize(innerWidthTwips(), innerHeightTwips());
    Desenare(OffScreen);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(copyPicture().Image());
    }
    // The window draws, and places its cursor, on its own picture again.
    Desenare(OnScreen);
}

void frmTrend::Copy2Word()
{
    Copy2Clip();
    // The hand-over tells the user itself why the document could not be opened.
    std::ignore = modPrint::CopyPictureToWord(copyPicture().Image());
}

void frmTrend::PrintValoriRmsBC(ReportDocument &report)
{
    // A direction whose trend was not read makes no report of what the window does not hold.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    // The header first: a machine the database refused makes no report (this throws).
    const QString header = Reports::MachineHeader(Reports::TrendDesign, machineId);
    const std::uint8_t shown = typeGrafic;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Reports::TrendReportData data;
    data.plant = NamePlant;
    data.machine = NameMachine;
    data.point = NamePoint;
    data.direction = NameDirection;
    const TrendData &loaded = state.data;
    data.overall = &loaded.OverallTrend;
    data.overallCount = loaded.OverallCount;
    data.bearing = &loaded.BCTrend;
    data.bearingCount = loaded.BCCount;
    data.envelope = &loaded.EnvelopeTrend;
    data.envelopeCount = loaded.EnvelopeCount;
    data.overallMax = loaded.OverallMax;
    data.unitText = loaded.UnitName;
    data.detectorText = loaded.DetectorName;
    data.aspect = innerHeightTwips() > 0 ? innerWidthTwips() / innerHeightTwips() : 0;
    Reports::BuildTrendReport(report, header, data,
                              [this](quint8 measure, double width, double height) {
                                  typeGrafic = measure;
                                  copyPicture().setSize(width, height);
                                  Desenare(OffScreen);
                                  return copyPicture().Image();
                              });
    typeGrafic = shown;
    Desenare(0);
    QGuiApplication::restoreOverrideCursor();
}

void frmTrend::ShowReport()
{
    Reports::ShowInPreview(services ? &services->ownerWindow() : window(),
                           [this](ReportDocument &report) { PrintValoriRmsBC(report); });
}

void frmTrend::Send2WordReport()
{
    Reports::SendToWord(services ? &services->ownerWindow() : nullptr,
                        [this](ReportDocument &report) { PrintValoriRmsBC(report); });
}

void frmTrend::Toolbar1_ButtonClick(int button)
{
    switch (button) {
    case 1: case 2: case 3:
        typeGrafic = std::uint8_t(button);
        Desenare(0);
        break;
    case 5: Send2WordReport(); break;
    case 6: Send2Excel(); break;
    default: break;
    }
}

void frmTrend::Option1_Click(int index)
{
    if (loading)
        return;
    ModShare::SaveFrequencyInRpm(index == 0);
    Draw10Lines();
}
