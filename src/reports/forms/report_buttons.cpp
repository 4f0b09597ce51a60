/*
 * Builds the picture buttons shared by the report windows, each with an object name, a theme icon,
 * a translated caption and a tip. Also runs a report build into the print preview's rich-text box
 * and shows the preview in place of the window. Opens the shared description window for one
 * machine, unless it is already shown.
 */
#include "reports/forms/report_buttons.h"

#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "documents/notepad_modes.h"
#include "platform/windows/icon_theme.h"
#include "reports/forms/frmPrintPreview.h"
#include "reports/forms/report_output.h"
#include "reports/machine_reports.h"
#include "shared/translation.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <exception>

namespace Reports {

QPushButton *ReportButton(QWidget *parent, const char *name, const char *icon,
                          const QString &caption, const QString &tip)
{
    auto *button = new QPushButton(IconTheme::icon(QString::fromLatin1(icon)), caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // Without auto-default, Enter presses only a button that is explicitly made the default.
    button->setAutoDefault(false);
    return button;
}

using ModShare::TranslateMessage;

QPushButton *HeaderButton(QWidget *parent)
{
    return ReportButton(parent, "cmdHeader", "document-edit",
                        TranslateMessage(QStringLiteral("Header"), 226),
                        TranslateMessage(QStringLiteral("Design Header"), 232));
}

QPushButton *BodyButton(QWidget *parent)
{
    return ReportButton(parent, "cmdBody", "document-edit",
                        TranslateMessage(QStringLiteral("Body"), 227),
                        TranslateMessage(QStringLiteral("Design Body"), 184));
}

QPushButton *PrintButton(QWidget *parent, bool preview)
{
    const QString tip = TranslateMessage(QStringLiteral("Preview and print report"), 234);
    if (preview)
        return ReportButton(parent, "cmdPreview", "document-print-preview",
                            TranslateMessage(QStringLiteral("Preview"), 190), tip);
    // Print and Preview share one tip; they differ in object name, icon and caption.
    return ReportButton(parent, "cmdPrint", "document-print",
                        TranslateMessage(QStringLiteral("Print"), 189), tip);
}

QPushButton *CancelButton(QWidget *parent)
{
    return ReportButton(parent, "cmdCancel", "dialog-cancel",
                        TranslateMessage(QStringLiteral("Cancel"), 92),
                        TranslateMessage(QStringLiteral("Cancel report printing"), 233));
}

void PreviewFromBox(QDialog &window,
                    const std::function<void(RichTextDocument &box, Connection &connection)> &build)
{
    Connection *connection = globals().MainConnection.get();
    // Without a connection the function returns before any preview is made, and the window stays
    // open.
    if (!connection)
        return;
    frmPrintPreview report(window.parentWidget());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        build(report.rtPreview(), *connection);
    } catch (const std::exception &error) {
        // A report whose data could not be read is not shown as if it were whole: the user
        // learns why, and the window stays for another try.
        QGuiApplication::restoreOverrideCursor();
        SayNotMade(QString::fromStdString(error.what()));
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    // The built rich text is copied into the preview's printable document only after the build
    // succeeds.
    PutInDocument(report.VSPrinter1(), report.rtPreview());
    // The window is hidden while the preview is shown and is accepted only after the modal preview
    // returns.
    window.hide();
    report.showModal();
    window.accept();
}

void ShowDescriptionOf(qint32 machineId)
{
    Globals &g = globals();
    auto *description = qobject_cast<frmNotePad *>(g.DescriptionWindow.data());
    // Does nothing without a description window, or while the flag says one is shown. The flag is
    // set before the modal call, so a second request made meanwhile returns at once.
    if (!description || g.DescriptionWindowShown)
        return;
    g.DescriptionWindowShown = true;
    description->setTypeContents(Notepad::Description);
    description->setNrMach(machineId);
    description->RefaceDescription();
    Notepad::ShowModal(*description);
}

} // namespace Reports
