// The table descriptions, one maker per table, written per table group; assembled in order by
// schema_description.cpp.
#pragma once

#include "database/schema/schema_description.h"

namespace Schema::Tables {

// Measurement database: the plant hierarchy.
Table plant();
Table machine();
Table machDesc();
Table notePad();
Table point();
Table direction();
Table data();

// Measurement database: graphic pages.
Table graphDatabase();
Table gPlant();
Table gMachine();
Table gDirection();

// Measurement database: routes and filters.
Table route();
Table rPlant();
Table rMachine();
Table rPoint();
Table rDirection();

// Template file.
Table templateDirection();
Table templatePoint();
Table templateMachDesc();
Table templateMachine();

} // namespace Schema::Tables
