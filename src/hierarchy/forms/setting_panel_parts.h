// The parts the direction setting panels (alarm limits, route settings) share: their row of
// picture buttons, their status bar with the direction's path, their child-window frame, and
// the refill of the database editor's list after a store.
#pragma once

class QEvent;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace SettingPanels {

// The five buttons along the bottom of a panel: Copy, Paste, apply to the whole machine, Save
// (the default button) and Exit, each a picture with a tooltip. applyLeft: the place of the
// apply button in twips.
struct Buttons {
    QPushButton *copy = nullptr;
    QPushButton *paste = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *save = nullptr;
    QPushButton *exit = nullptr;
};
Buttons MakeButtons(QWidget *panel, double applyLeft);

// The status bar along the bottom, and its one pane, which shows a path cut in the middle when
// it is too long.
struct StatusBar {
    QStatusBar *bar = nullptr;
    QLabel *pane = nullptr;
};
StatusBar MakeStatusBar(QWidget *panel);

// Closes the panel: its child-window frame in the main window, or the panel itself.
void ClosePanel(QWidget *panel);

// For the panel's changeEvent: once the panel is put into a child window, the frame gets a
// fixed border without minimise and maximise buttons, and the panel's caption.
void FollowFrame(QWidget *panel, const QEvent *event);

// Refills the database editor's measurement list for the direction selected there, when the
// editor is loaded and a direction is selected: a store may have changed its alarm pictures.
void RefreshEditorDirectionList();

} // namespace SettingPanels
