/*
 * Keeps both scratch boxes in one lazily created object: either accessor creates it on first use,
 * Loaded reports whether it exists, and Unload destroys it so the next access gets empty boxes.
 */
#include "documents/report_scratch.h"

#include "platform/rtf/rich_text_document.h"

#include <memory>

namespace frmReadOnly {

namespace {

struct Boxes {
    RichTextDocument first;
    RichTextDocument second;
};

std::unique_ptr<Boxes> &boxes()
{
    static std::unique_ptr<Boxes> instance;
    return instance;
}

Boxes &loaded()
{
    if (!boxes())
        boxes() = std::make_unique<Boxes>();
    return *boxes();
}

} // namespace

RichTextDocument &RichTextBox1() { return loaded().first; }

RichTextDocument &RichTextBox2() { return loaded().second; }

bool Loaded() { return boxes() != nullptr; }

void Unload() { boxes().reset(); }

} // namespace frmReadOnly
