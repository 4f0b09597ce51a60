// What the user typed into a dialog to be stored, offered again in that dialog while the store is
// refused, until it is stored or the user drops it: a refusal (another program's lock, a full
// disk) never throws away what was typed.
#pragma once

#include <optional>
#include <utility>

namespace OfferAgain {

// What one try to store what was typed came to. Each value means one thing.
enum class Store {
    Done,      // stored
    Refused,   // not stored, and the user told why (another program's lock, a read-only file, a
               // constraint, a full disk): the dialog comes again holding what was typed
    Gone,      // nothing left to store into (the item, or the database, went meanwhile): nothing
               // more is asked
    Declined,  // the user answered No to a question of the store's own (replace the entry of
               // the same name?): nothing is stored and nothing more is asked
};

// Shows the dialog through `ask` and stores what it hands back through `store`, again and again
// while the store is refused. `ask(refused)` shows the dialog modally, holding `refused` (what
// was typed the time before; nullopt at the first showing, which holds the dialog's own offer),
// and hands back what was typed, or nullopt when the user cancelled. `store(typed)` tries once
// and tells the user of a refusal itself. The result is what was stored, or nullopt when the
// user cancelled, nothing was left to store into, or the user declined the store. Each OK is an
// action of its own: it waits for a lock at most once.
template <typename Typed, typename Ask, typename StoreTyped>
std::optional<Typed> UntilStored(Ask &&ask, StoreTyped &&store)
{
    std::optional<Typed> refused;
    for (;;) {
        std::optional<Typed> typed = ask(std::as_const(refused));
        if (!typed)
            return std::nullopt;
        switch (store(std::as_const(*typed))) {
        case Store::Done:
            return typed;
        case Store::Gone:
        case Store::Declined:
            return std::nullopt;
        case Store::Refused:
            break;
        }
        refused = std::move(typed);
    }
}

} // namespace OfferAgain
