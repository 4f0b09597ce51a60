// Brings manual entry into the program: the alarm judgement of the whole-database update and
// the main window's keypad command; and, for the database editor, the settings panel, the value
// list with its delete and the trend window of a manual-entry point.
#pragma once

class DatabaseEditContributions;
class MainWindowServices;

void InstallManualEntry(MainWindowServices &window);

// Registers manual entry's panel, list and trend opener for the database editor.
void AddManualEntryToDatabaseEditor(DatabaseEditContributions &contributions);
