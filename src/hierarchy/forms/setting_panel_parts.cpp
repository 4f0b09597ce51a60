#include "hierarchy/forms/setting_panel_parts.h"

#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shared/tree_node_key.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/twips.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

namespace SettingPanels {

Buttons MakeButtons(QWidget *panel, double applyLeft)
{
    const auto pictureButton = [panel](double left, QStyle::StandardPixmap picture) {
        auto *button = new QPushButton(panel);
        button->setIcon(panel->style()->standardIcon(picture));
        button->setGeometry(Twips::toPixels(left, 5100, 525, 495));
        return button;
    };
    Buttons buttons;
    buttons.copy = pictureButton(60, QStyle::SP_FileDialogContentsView);
    buttons.paste = pictureButton(660, QStyle::SP_DialogOpenButton);
    buttons.apply = pictureButton(applyLeft, QStyle::SP_DialogApplyButton);
    buttons.save = pictureButton(3420, QStyle::SP_DialogSaveButton);
    buttons.exit = pictureButton(4020, QStyle::SP_DialogCloseButton);
    buttons.save->setDefault(true);
    return buttons;
}

StatusBar MakeStatusBar(QWidget *panel)
{
    StatusBar status;
    status.bar = new QStatusBar(panel);
    status.bar->setSizeGripEnabled(false);
    status.bar->setGeometry(Twips::toPixels(0, 5700, 4725, 330));
    status.pane = new ElidedLabel(status.bar);
    status.bar->addWidget(status.pane, 1);
    return status;
}

void ClosePanel(QWidget *panel)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(panel->parentWidget()))
        frame->close();
    else
        panel->close();
}

void FollowFrame(QWidget *panel, const QEvent *event)
{
    if (event->type() != QEvent::ParentChange)
        return;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(panel->parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint);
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
