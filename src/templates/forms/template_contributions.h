// What the template work adds to the database editor (copy, paste, copy from and to the
// template library, the picture zoom) and to the main window (the template library command).
#pragma once

class DatabaseEditContributions;
class MainWindowServices;

void AddTemplatesToDatabaseEditor(DatabaseEditContributions &contributions);
void InstallTemplateCommands(MainWindowServices &window);
