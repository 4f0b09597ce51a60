// The manual-entry trend window's report: shown in the print preview or sent to the word
// processor, and the window's picture sent to the word processor.
#include "manualentry/forms/frmMETrend.h"

#include "platform/views/picture_box.h"
#include "platform/print/report_document.h"
#include "reports/forms/report_output.h"
#include "manualentry/me_trend_report.h"
#include "reports/report_header.h"
#include "reports/word_export.h"
#include "shared/forms/main_window_services.h"

#include <QGuiApplication>
#include <stdexcept>

void frmMETrend::Copy2Word()
{
    Copy2Clip();
    // The hand-over tells its own failure; the picture is on the clipboard either way.
    std::ignore = modPrint::CopyPictureToWord(copyPicture().Image());
}

void frmMETrend::PrintValori(ReportDocument &report)
{
    // A point whose values or names were not read makes no report of what the window does not
    // hold.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    // The header first: a machine the database refused makes no report (this throws).
    const QString header = Reports::MachineHeader(Reports::TrendDesign, machineId);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Reports::METrendReportData data;
    data.plant = NamePlant;
    data.machine = NameMachine;
    data.point = NamePoint;
    data.trend = trend;
    data.count = nrRecords;
    data.valueFormat = valueFormat;
    data.aspect = innerHeightTwips() > 0 ? innerWidthTwips() / innerHeightTwips() : 0;
    Reports::BuildMETrendReport(report, header, data, [this](double width, double height) {
        copyPicture().setSize(width, height);
        DrawGraph(1);
        return copyPicture().Image();
    });
    DrawGraph(0);
    QGuiApplication::restoreOverrideCursor();
}

void frmMETrend::ShowReport()
{
    Reports::ShowInPreview(m_mainWindow ? &m_mainWindow->ownerWindow() : window(),
                           [this](ReportDocument &report) { PrintValori(report); });
}

void frmMETrend::Send2WordReport()
{
    Reports::SendToWord(m_mainWindow ? &m_mainWindow->ownerWindow() : nullptr,
                        [this](ReportDocument &report) { PrintValori(report); });
}
