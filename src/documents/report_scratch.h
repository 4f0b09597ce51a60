// The report builders' scratch boxes (the hidden window frmReadOnly of old): two off-screen
// rich-text boxes in which report headers are filled and documents are put together. They keep
// their content until they are unloaded; the next use after that starts with empty boxes.
#pragma once

class RichTextDocument;

namespace frmReadOnly {

// The design or document being worked on.
RichTextDocument &RichTextBox1();
// The target into which a report header design is filled.
RichTextDocument &RichTextBox2();

// Whether the boxes hold content from an earlier use.
bool Loaded();
// Empties both boxes: the next use starts afresh.
void Unload();

} // namespace frmReadOnly
