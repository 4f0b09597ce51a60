/*
 * Keeps the database editor's contributions in four maps, keyed by panel kind, node level or
 * command, and each map owns its entries. Every add goes through one template that throws
 * ContributionRefused for null or for a key already taken, so the first registration stays.
 * Lookups hand back a pointer the registry still owns, or null.
 */
#include "hierarchy/forms/database_edit_contributions.h"

#include <string>

namespace DatabaseEditRegistry {

template <typename Key, typename Value>
void registerOnce(std::map<Key, std::unique_ptr<Value>> &registered, Key key,
                  std::unique_ptr<Value> contribution, const char *kind)
{
    // This check comes before the duplicate test, so null is refused even for a key that is
    // already taken.
    if (!contribution)
        throw DatabaseEdit::ContributionRefused(std::string("an empty ") + kind
                                                + " contribution to the database editor");
    // The key is printed as its enum's integer. For example, a second RefreshTrendWindows command
    // reads "a second command contribution (5) to the database editor".
    if (registered.count(key))
        throw DatabaseEdit::ContributionRefused(std::string("a second ") + kind + " contribution ("
                                                + std::to_string(int(key))
                                                + ") to the database editor");
    // The map takes ownership only after both checks. On a throw the map is unchanged, and the
    // refused object dies with the parameter.
    registered.emplace(key, std::move(contribution));
}

template <typename Key, typename Value>
Value *lookUp(const std::map<Key, std::unique_ptr<Value>> &registered, Key key)
{
    const auto found = registered.find(key);
    // The pointer stays valid while the registry lives. Callers must not delete it.
    return found == registered.end() ? nullptr : found->second.get();
}

} // namespace DatabaseEditRegistry

void DatabaseEditContributions::addPanel(DatabaseEdit::PanelKind kind,
                                         std::unique_ptr<DatabaseEdit::PanelContribution> panel)
{
    DatabaseEditRegistry::registerOnce(panels, kind, std::move(panel), "settings panel");
}

void DatabaseEditContributions::addList(DatabaseEdit::Level level,
                                        std::unique_ptr<DatabaseEdit::ListContribution> list)
{
    DatabaseEditRegistry::registerOnce(lists, level, std::move(list), "list");
}

void DatabaseEditContributions::addTrendOpener(DatabaseEdit::Level level,
                                               std::unique_ptr<DatabaseEdit::TrendOpener> opener)
{
    DatabaseEditRegistry::registerOnce(trendOpeners, level, std::move(opener), "trend opener");
}

void DatabaseEditContributions::addCommand(
    DatabaseEdit::Command command, std::unique_ptr<DatabaseEdit::CommandContribution> contribution)
{
    DatabaseEditRegistry::registerOnce(commands, command, std::move(contribution), "command");
}

DatabaseEdit::PanelContribution *DatabaseEditContributions::panel(DatabaseEdit::PanelKind kind) const
{
    return DatabaseEditRegistry::lookUp(panels, kind);
}

DatabaseEdit::ListContribution *DatabaseEditContributions::list(DatabaseEdit::Level level) const
{
    return DatabaseEditRegistry::lookUp(lists, level);
}

DatabaseEdit::TrendOpener *DatabaseEditContributions::trendOpener(DatabaseEdit::Level level) const
{
    return DatabaseEditRegistry::lookUp(trendOpeners, level);
}

DatabaseEdit::CommandContribution *DatabaseEditContributions::command(DatabaseEdit::Command command) const
{
    return DatabaseEditRegistry::lookUp(commands, command);
}
