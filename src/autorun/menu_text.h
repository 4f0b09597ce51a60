// The menu text of the start menu, Autorun.txt: reading it, splitting it into the general
// section and the four button sections, and splitting a section into caption and description.
#pragma once

#include <QString>
#include <array>

namespace AutorunMenu {

// The text used when Autorun.txt is missing, unreadable or empty.
extern const QString BuiltInText;

// The sections of a menu text: section 0 and the sections of buttons 1 to 4. A section that
// was not found is empty.
struct MenuSections {
    QString general;
    std::array<QString, 4> buttons;
    // The number of the last button section read (1 to 4), 0 when none was.
    int lastButtonRead = 0;
};

// Splits a menu text at its markers "[0]", "[1]", ...: each section runs from the character
// after its marker to the character before the next number's marker, or to the end of the text
// with its last character. The first number without a marker ends the reading; text before
// "[0]" and sections from 5 on are dropped.
MenuSections splitSections(const QString &text);

struct CaptionDescription {
    QString caption;
    QString description;
};

// The caption is the text before the first ";", the description the text after it; both lose
// the spaces at their ends (tabs and line breaks stay). Without ";" the caption is empty and the
// whole text is the description.
CaptionDescription splitCaption(const QString &section);

// The folder without blanks at its ends, followed by the separator unless it ends with one.
QString normPath(const QString &folder);

// The whole of Autorun.txt in `folder`, decoded from Windows-1252, every byte kept (the last
// one too, whether or not a line break ends the file). The built-in text when the file is
// missing, unreadable or empty.
QString readMenuText(const QString &folder);

} // namespace AutorunMenu
