// The routines every numeric text box of the program shares: the key filter, select-all on
// entering the box and the number check on leaving it, wired to a box with one call.
#pragma once

class QLineEdit;
class QWidget;

namespace modGeneral {

// The key-press routine: a character that IsNumericKey refuses is set to 0, which drops it,
// and the system beep sounds.
void FilterNumericKey(int &keyAscii);

// Selects the whole text of an editable control (line edit, spin box, editable combo box, text
// edit). Any other control, or none, is left as it is.
void SelectAllText(QWidget *control);

// The lost-focus routine. An empty box gives false and nothing else happens; a text that is a
// number as NumericBoxValue reads it gives true; any other text is selected whole, the box takes the
// focus back and the result is false.
bool ValidateNumericText(QLineEdit *box);

// Makes a line edit a numeric text box: typed characters pass FilterNumericKey, gaining the
// focus selects the whole text and losing it runs ValidateNumericText. Keys that type no
// character (moving the cursor, Enter and Escape for the dialog's buttons, editing shortcuts)
// are left to the box.
void MakeNumericTextBox(QLineEdit *box);

} // namespace modGeneral
