// Brings manual entry into the program: the alarm judgement of the whole-database update, the
// database editor's value list, delete and Show for manual-entry points, its settings panel,
// and the main window's keypad command.
#pragma once

class MainWindowServices;

void InstallManualEntry(MainWindowServices &window);
