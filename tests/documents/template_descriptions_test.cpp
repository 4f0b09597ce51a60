// The description of a machine in a template file.
#include "database/schema/create_database_dao.h"
#include "documents/template_descriptions.h"
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>

using modDatabaseDAO::GetTemplateDescription;
using modDatabaseDAO::SaveTemplateDescription;

class TemplateDescriptions : public testing::Test {
protected:
    QString path;
    int machineId = 0;

    // Makes a template file and adds one machine named Gearbox. Its id is kept for the tests, each
    // of which opens the file again by path.
    void SetUp() override
    {
        path = TestEnvironment::programFolder() + "/Template.tp7";
        modCreateDatabaseDAO::CreateTemplate(path);
        QString error;
        auto file = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(file) << error.toStdString();
        ASSERT_TRUE(file->exec("INSERT INTO Machine (Name) VALUES ('Gearbox')"));
        machineId = file->lastInsertId().toInt();
    }
};

TEST_F(TemplateDescriptions, ATemplateWithoutADescriptionGetsOneWhenSaved)
{
    QString description = "unset", name = "unset";
    // With no MachDesc row the read returns false and leaves both outputs as they were.
    EXPECT_FALSE(GetTemplateDescription(path, machineId, description, name));
    EXPECT_EQ(description, "unset");
    // The first save adds the missing description row, and the second save replaces its text.
    EXPECT_TRUE(SaveTemplateDescription(path, machineId, "{\\rtf1 gears}"));
    EXPECT_TRUE(GetTemplateDescription(path, machineId, description, name));
    EXPECT_EQ(description, "{\\rtf1 gears}");
    EXPECT_EQ(name, "Gearbox");
    EXPECT_TRUE(SaveTemplateDescription(path, machineId, "{\\rtf1 changed}"));
    EXPECT_TRUE(GetTemplateDescription(path, machineId, description, name));
    EXPECT_EQ(description, "{\\rtf1 changed}");
}

TEST_F(TemplateDescriptions, ANullDescriptionReadsAsOneBlank)
{
    QString error;
    auto file = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(file->exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, NULL)",
                           {machineId}));
    QString description, name;
    EXPECT_TRUE(GetTemplateDescription(path, machineId, description, name));
    // A stored NULL description reads back as a single space, not as an empty string.
    EXPECT_EQ(description, " ");
}

TEST_F(TemplateDescriptions, AMissingOrDamagedFileFailsWithoutBeingMade)
{
    const QString missing = TestEnvironment::programFolder() + "/Missing.tp7";
    QString description, name;
    // Assigning the result to std::ignore discards it inside EXPECT_THROW. A missing file makes
    // the read throw, while the save returns false and creates no file.
    EXPECT_THROW(std::ignore = GetTemplateDescription(missing, machineId, description, name), std::runtime_error);
    EXPECT_FALSE(SaveTemplateDescription(missing, machineId, "x"));
    EXPECT_FALSE(QFile::exists(missing));

    const QString damaged = TestEnvironment::programFolder() + "/Damaged.tp7";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not make a database file. The save reports failure and the read throws.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(SaveTemplateDescription(damaged, machineId, "x"));
    EXPECT_THROW(std::ignore = GetTemplateDescription(damaged, machineId, description, name), std::runtime_error);
}
