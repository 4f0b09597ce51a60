// The Qt face of a CommandBar on a main window: a QMenuBar, QToolBars, a QStatusBar of panes
// and a QMenu per popup band, with one QAction per tool shared by every place it shows.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class CommandBand;
class CommandBar;
class CommandTool;
class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class QWidget;

class QtCommandBar : public QObject {
    Q_OBJECT
public:
    // Builds the widgets of every band of `bar`, whose layout is complete by then, on `window`.
    // The bar and the window outlive this object.
    QtCommandBar(CommandBar &bar, QMainWindow &window);

    // The widgets by the names of their tools and bands; null for a name that has none.
    // Every widget and action also carries its tool's or band's name as object name.
    QAction *action(const QString &toolName) const;
    QMenu *menu(const QString &bandName) const;
    QToolBar *toolBar(const QString &bandName) const;
    QLabel *pane(const QString &toolName) const;
    QComboBox *comboBox(const QString &toolName) const;

    // Puts a widget of the program (a progress picture) in place of a status pane's text;
    // null gives the pane its text back. The pane keeps the widget's ownership with the caller.
    void setPaneWidget(const QString &toolName, QWidget *widget);

    // The MDI area whose child windows the window-list tools list.
    void setWindowListArea(QMdiArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenuBar(CommandBand *band);
    void buildToolBar(CommandBand *band);
    void buildStatusBar(CommandBand *band);
    QMenu *popupMenu(const QString &bandName);
    void fillMenu(QMenu *menu, CommandBand *band);
    QAction *actionFor(CommandTool *tool);
    // Status panes cut a text longer than their width with "…" (ElidedLabel).
    QLabel *labelFor(CommandTool *tool, QWidget *parent, bool statusPane = false);
    QComboBox *comboFor(CommandTool *tool, QWidget *parent);
    void watch(CommandTool *tool);
    void sync(CommandTool *tool);
    void syncBand(CommandBand *band);
    void listWindows(QMenu *menu, QAction *placeholder);

    CommandBar &bar;
    QMainWindow &window;
    QPointer<QMdiArea> windowArea;
    QSet<CommandTool *> watchedTools;
    QHash<CommandTool *, QAction *> actions;
    QMultiHash<CommandTool *, QLabel *> labels;
    QHash<CommandTool *, QComboBox *> combos;
    // Buttons of a status band, which show and hide with their tool.
    QMultiHash<CommandTool *, QWidget *> statusButtons;
    // The toolbar entry of a label; it shows and hides the label there.
    QMultiHash<CommandTool *, QAction *> labelActions;
    QHash<QString, QMenu *> menus;        // keys: case-folded band names
    QHash<QString, QToolBar *> toolBars;
    QStatusBar *statusPanes = nullptr;
    // A widget shown in a pane, with the parent and flags it goes back to.
    struct HostedWidget {
        QPointer<QWidget> widget;
        QPointer<QWidget> parent;
        Qt::WindowFlags flags;
    };
    QHash<QLabel *, HostedWidget> paneWidgets;
    QHash<QMenu *, QList<QAction *>> windowEntries;
};
