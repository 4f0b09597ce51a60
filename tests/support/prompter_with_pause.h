// A scripted prompter that runs an action of the test just before it answers the next message
// box, as a user may let another program finish its work while a box is up.
#pragma once

#include "support/scripted_prompter.h"

#include <functional>
#include <utility>

class PrompterWithPause : public ScopedPrompter {
public:
    // Runs once, before the next message box is answered; it may set the next one.
    std::function<void()> beforeNextMessage;

    MsgResult message(const MessageRequest &request) override
    {
        if (beforeNextMessage)
            std::exchange(beforeNextMessage, {})();
        return ScriptedPrompter::message(request);
    }
    using ScriptedPrompter::message;
};
