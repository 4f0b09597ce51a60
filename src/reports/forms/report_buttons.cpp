#include "reports/forms/report_buttons.h"

#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "documents/notepad_modes.h"
#include "platform/icon_theme.h"
#include "shared/globals.h"

#include <QPushButton>

namespace Reports {

QPushButton *ReportButton(QWidget *parent, const char *name, const char *icon,
                          const QString &caption, const QString &tip)
{
    auto *button = new QPushButton(IconTheme::icon(QString::fromLatin1(icon)), caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

void ShowDescriptionOf(qint32 machineId)
{
    Globals &g = globals();
    auto *description = qobject_cast<frmNotePad *>(g.DescriptionWindow.data());
    if (!description || g.DescriptionWindowShown)
        return;
    g.DescriptionWindowShown = true;
    description->setTypeContents(Notepad::Description);
    description->setNrMach(machineId);
    description->RefaceDescription();
    Notepad::ShowModal(*description);
}

} // namespace Reports
