// The trend window's members that other windows and the main window's Trend menu call: cursor
// synchronisation, the notes, the popup, the copy, the toolbar and the frequency-unit choice.
#include "trends/forms/frmTrend.h"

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
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/units.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

namespace {

const QString AppName = QStringLiteral("Tavrel");
constexpr std::uint8_t OffScreen = 1;

} // namespace

void frmTrend::SincroTrends()
{
    const QString level = Settings::GetSetting(AppName, QStringLiteral("Trend"), QStringLiteral("LevelSincro"),
                                               QStringLiteral("0"));
    globals().LinkLevel = std::uint8_t(VB::roundHalfEven(VB::val(level)));
    if (Settings::GetSetting(AppName, QStringLiteral("Trend"), QStringLiteral("SincroCursor"), QStringLiteral("0"))
        != QStringLiteral("1"))
        return;
    const double date = CursorDate();
    for (QObject *window : Forms::byName(QStringLiteral("frmTrend"))) {
        auto *other = dynamic_cast<frmTrend *>(window);
        if (!other || other == this)
            continue;
        const bool linked = globals().LinkLevel == 0
                            || (globals().LinkLevel == 1 && other->MachineID() == machineId)
                            || (globals().LinkLevel == 2 && other->PointID() == pointId);
        if (linked)
            other->setCursorDate(date);
    }
}

void frmTrend::Refresh_Notepad()
{
    if (trendLoaded)
        modGeneral::SetNotepadMachine(machineId, cursorDate);
}

void frmTrend::ShowPopup()
{
    if (!services)
        return;
    CommandBar &bar = services->commandBar();
    if (CommandTool *tool = bar.tool(QStringLiteral("butTAlarmLimits"))) {
        tool->setEnabled(alarmLimitsSet);
        tool->setChecked(alarmLimitsSet && showAlarm);
    }
    // A manual-entry trend window disables the appearance menu it has no use for.
    if (CommandTool *tool = bar.tool(QStringLiteral("butTAparence")))
        tool->setEnabled(true);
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
}

void frmTrend::Copy2Word()
{
    Copy2Clip();
    modPrint::CopyPictureToWord(copyPicture().Image());
}

void frmTrend::PrintValoriRmsBC(ReportDocument &report)
{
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
    const QString header = Reports::FilledDesign(Reports::ReadDesign(Reports::TrendDesign), machineId);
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
