// The description of a machine in MachDesc.
#include "documents/machine_description.h"
#include "machine_database.h"
#include "support/qstring_printer.h"

using modDatabase::GetMachineDescription;
using modDatabase::SaveMachineDescription;

using MachineDescription = MachineDatabase;

// With no MachDesc row, a read inserts one holding a single blank, returns it and fills name from
// Machine; the second read finds that row, so the count stays 1.
TEST_F(MachineDescription, AMachineWithoutADescriptionGetsARowOfOneBlankOnce)
{
    QString name;
    EXPECT_EQ(GetMachineDescription(*db, machineId, name), QString(" "));
    EXPECT_EQ(name, "Fan 1");
    EXPECT_EQ(GetMachineDescription(*db, machineId, name), QString(" "));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MachDesc").toInt(), 1);
}

// The first save inserts the row and the second updates it; the text comes back exactly as saved,
// RTF included.
TEST_F(MachineDescription, SavingAddsTheRowAndThenReplacesItsText)
{
    EXPECT_TRUE(SaveMachineDescription(*db, machineId, "{\\rtf1 first}"));
    EXPECT_TRUE(SaveMachineDescription(*db, machineId, "{\\rtf1 second}"));
    QString name;
    EXPECT_EQ(GetMachineDescription(*db, machineId, name), QString("{\\rtf1 second}"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MachDesc").toInt(), 1);
}

// Machine 0 and an unknown machine give no value, leave name as passed and insert no row; a NULL
// Description also reads as no value rather than a blank.
TEST_F(MachineDescription, NoMachineNoDescriptionAndANullOneIsNone)
{
    QString name = "kept";
    EXPECT_FALSE(GetMachineDescription(*db, 0, name).has_value());
    EXPECT_FALSE(GetMachineDescription(*db, machineId + 7, name).has_value());
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MachDesc").toInt(), 0);   // nothing for a stranger
    ASSERT_TRUE(db->exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, NULL)",
                         {machineId}));
    EXPECT_FALSE(GetMachineDescription(*db, machineId, name).has_value());
}
