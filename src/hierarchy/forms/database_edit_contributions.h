// What other subsystems add to the database editor, declared: a settings panel per panel kind,
// a list and its delete per node level, a trend opener per node level and the editor commands
// other work brings. The program's top registers each once; the editor looks them up by what
// they serve and leaves a button disabled where nothing is registered.
#pragma once

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/setting_panel_placement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

class MainWindowServices;
class SettingPanel;
class frmDatabaseEdit;

namespace DatabaseEdit {

// Makes the settings panel of one kind that the editor shows beside itself.
class PanelContribution {
public:
    virtual ~PanelContribution() = default;
    // The panel, hidden when newly made; one already open elsewhere may be handed back.
    virtual SettingPanel *makePanel(MainWindowServices &mainWindow) = 0;
};

// A panel contribution that calls `make` (a callable taking MainWindowServices &).
template <typename Make> std::unique_ptr<PanelContribution> panelMadeBy(Make make)
{
    class Made : public PanelContribution {
    public:
        explicit Made(Make f) : make(std::move(f)) {}
        SettingPanel *makePanel(MainWindowServices &mainWindow) override { return make(mainWindow); }

    private:
        Make make;
    };
    return std::make_unique<Made>(std::move(make));
}

// The editor's list for a node of one level: its fill and the Delete command on the list pane.
class ListContribution {
public:
    virtual ~ListContribution() = default;
    // False when the list could not be read (the main connection's lastError() says why): the
    // editor then says so in the list's place, never an empty list.
    [[nodiscard]] virtual bool fill(frmDatabaseEdit &editor, std::int32_t nodeId) = 0;
    virtual void deleteSelected(frmDatabaseEdit &editor) = 0;
};

// The Show command for a node of one level: opens (or brings forward) its trend window.
class TrendOpener {
public:
    virtual ~TrendOpener() = default;
    virtual void showTrend(frmDatabaseEdit &editor, std::int32_t nodeId) = 0;
};

// The editor's commands that other work brings. The two Unload commands run as the editor
// unloads: the picture window goes before the panels, the trend windows are read again after.
enum class Command {
    ZoomPicture,
    CopyToTemplate,
    CopyFromTemplate,
    PasteMachine,
    UnloadPictureWindow,
    RefreshTrendWindows,
};

class CommandContribution {
public:
    virtual ~CommandContribution() = default;
    virtual void run(frmDatabaseEdit &editor) = 0;
};

// A command contribution that calls `run` (a callable taking frmDatabaseEdit &).
template <typename Run> std::unique_ptr<CommandContribution> commandRunning(Run run)
{
    class Running : public CommandContribution {
    public:
        explicit Running(Run f) : call(std::move(f)) {}
        void run(frmDatabaseEdit &editor) override { call(editor); }

    private:
        Run call;
    };
    return std::make_unique<Running>(std::move(run));
}

// A second registration for a key that has one, or a registration of nothing.
class ContributionRefused : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace DatabaseEdit

// Everything registered for the database editor. Each key takes one contribution; a second
// registration throws DatabaseEdit::ContributionRefused. Lookups give null for a key without one.
class DatabaseEditContributions {
public:
    void addPanel(DatabaseEdit::PanelKind kind, std::unique_ptr<DatabaseEdit::PanelContribution> panel);
    void addList(DatabaseEdit::Level level, std::unique_ptr<DatabaseEdit::ListContribution> list);
    void addTrendOpener(DatabaseEdit::Level level, std::unique_ptr<DatabaseEdit::TrendOpener> opener);
    void addCommand(DatabaseEdit::Command command,
                    std::unique_ptr<DatabaseEdit::CommandContribution> contribution);

    DatabaseEdit::PanelContribution *panel(DatabaseEdit::PanelKind kind) const;
    DatabaseEdit::ListContribution *list(DatabaseEdit::Level level) const;
    DatabaseEdit::TrendOpener *trendOpener(DatabaseEdit::Level level) const;
    DatabaseEdit::CommandContribution *command(DatabaseEdit::Command command) const;

private:
    std::map<DatabaseEdit::PanelKind, std::unique_ptr<DatabaseEdit::PanelContribution>> panels;
    std::map<DatabaseEdit::Level, std::unique_ptr<DatabaseEdit::ListContribution>> lists;
    std::map<DatabaseEdit::Level, std::unique_ptr<DatabaseEdit::TrendOpener>> trendOpeners;
    std::map<DatabaseEdit::Command, std::unique_ptr<DatabaseEdit::CommandContribution>> commands;
};
