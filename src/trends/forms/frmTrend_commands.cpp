// The trend window's members that other windows and the main window's Trend menu call: cursor
// synchronisation, the notes, the popup, the copy, the toolbar and the frequency-unit choice.
#include "trends/forms/frmTrend.h"

#include "platform/command_bar.h"
#include "platform/picture_box.h"
#include "platform/forms_registry.h"
#include "platform/settings.h"
#include "platform/vb_numbers.h"
#include "shell/forms/frmMain.h"
#include "shell/globals.h"
#include "shell/notepad_machine.h"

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
    if (!MainForm)
        return;
    CommandBar &bar = MainForm->ABar2();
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

// The word processor, the print preview and the spreadsheet belong to the documents and
// reports windows; until they are there these members leave the window as it is.
void frmTrend::Copy2Word() {}
void frmTrend::PrintValoriRmsBC() {}
void frmTrend::ShowReport() {}
void frmTrend::Send2WordReport() {}
void frmTrend::Send2Excel() {}

// The hidden data-editing mode's writes of a measurement; not available in this version.
void frmTrend::Pellomar_Add() {}
void frmTrend::Pellomar_Save() {}
void frmTrend::Pellomar_Delete() {}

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
    Settings::SaveSetting(AppName, QStringLiteral("Settings"), QStringLiteral("CPM"),
                          index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    Draw10Lines();
}
