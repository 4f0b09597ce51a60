// What the trend windows add to the database editor: Show on a direction opens the direction's
// trend window, and the open trend windows are read again when the editor closes.
#pragma once

class DatabaseEditContributions;

void AddTrendsToDatabaseEditor(DatabaseEditContributions &contributions);
