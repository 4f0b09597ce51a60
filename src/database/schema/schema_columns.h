// Shorthands that the table descriptions are written in: one maker per column kind, giving the
// kind's type and usual default on every engine, with changes for the columns that differ.
#pragma once

#include "database/schema/schema_description.h"

namespace Schema::Columns {

// A column being described; converts to Column where the table lists it.
class Col {
public:
    explicit Col(Column column) : c(std::move(column)) {}
    operator Column() const { return c; }   // NOLINT: lets a table list makers and columns alike

    Col &sqlServerDefault(const QString &value) { c.sqlServerDefault = value; return *this; }
    Col &constraintSpelling(const QString &spelling)
    {
        c.sqlServerConstraintSpelling = spelling;
        return *this;
    }
    Col &oracleDefault(const QString &value) { c.oracleDefault = value; return *this; }
    Col &noOracleDefault() { c.oracleDefault.reset(); return *this; }
    Col &oracleNullable() { c.oracleNullable = true; return *this; }
    Col &accessDefault(const QString &value) { c.accessDefault = value; return *this; }
    Col &noAccessDefault() { c.accessDefault.reset(); return *this; }
    Col &accessSize(int size) { c.accessSize = size; return *this; }
    Col &autoIncrement()
    {
        c.autoIncrement = true;
        c.accessDefault.reset();
        return *this;
    }

private:
    Column c;
};

// The key given by the engine: identity, sequence and trigger, AutoIncrement.
Col key(const QString &name);
// A 32-bit integer with the default 0 on every engine.
Col int32(const QString &name);
// A 32-bit link to a parent's key: Oracle gives it no default.
Col link(const QString &name);
// TreeOrder: a new row sorts after the ordered ones on SQL Server (2147480000, not the maximum).
Col treeOrder();
Col int16(const QString &name);
Col int16Short(const QString &name);
Col byte(const QString &name);
// A flag that MS Access keeps as Boolean, and one that it keeps as Byte.
Col flag(const QString &name);
Col byteFlag(const QString &name);
// Reals: single precision on SQL Server, and double precision there; Single on MS Access.
Col single(const QString &name);
Col dbl(const QString &name);
Col date(const QString &name);
Col text(const QString &name, int size);
Col picture(const QString &name);
Col richText(const QString &name);

// A column of the template file, which exists on MS Access alone: its DAO type, text size
// (0: none given) and DefaultValue (none unless given).
Col field(const QString &name, AccessType type, int size = 0);

// The primary index of a keyed MS Access table: <Key>Index, unique and primary.
QVector<Index> primaryIndex(const QString &key);

} // namespace Schema::Columns
