// The tables and columns that the schema upgrade adds to a measurement database, described once
// for every engine in the terms of the schema description.
#pragma once

#include "database/schema/schema_description.h"

#include <QString>
#include <QVector>

namespace SchemaUpgrade {

// The five added tables, in the order the upgrade adds them (AlarmStatus, MEData, GMEData,
// TimeSignalData, EnvelopeData), as the servers lay them: without the columns that later
// steps add to them.
const QVector<Schema::Table> &addedTables();

// One added table by name (without regard to case); nullptr for any other name.
const Schema::Table *addedTable(const QString &name);

// A column that the upgrade adds to a table that exists by then.
struct AddedColumn {
    QString table;
    Schema::Column column;
};

// Every added column in the order the MS Access kind appends them: FlagAlarm of the hierarchy,
// the later columns of Data, the comment and label columns of the two measurement tables, the
// envelope range of Direction and the saved speed of EnvelopeData.
const QVector<AddedColumn> &addedColumns();

// The table with the date of AlarmStatus spelled LastUpDate, as the Oracle and MS Access forms
// write it; both engines take it for the same column as LastUpdate.
Schema::Table withLastUpDateSpelling(const Schema::Table &table);

// An added table as the MS Access kind lays it: GMEData carries four more fields there, and
// the date of AlarmStatus is spelled LastUpDate.
Schema::Table accessForm(const Schema::Table &table);

// The MS Access form with the added columns of that table appended, in their order: the whole
// table as a current database holds it.
Schema::Table currentAccessForm(const Schema::Table &table);

} // namespace SchemaUpgrade
