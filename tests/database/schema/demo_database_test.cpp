// The build ships an empty measurement database made by the program's own builder as
// Data/TDemo.lv3 in the program folder.
#include "schema_test_support.h"

#include <QFileInfo>

using namespace SchemaTest;

TEST(DemoDatabase, ShipsEmptyWithTheSixteenTables)
{
    const QString path = QStringLiteral(TAVREL_BIN_DIR) + "/Data/TDemo.lv3";
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    auto db = open(path);
    ASSERT_TRUE(db);
    const QStringList tables = tableNames(*db);
    EXPECT_EQ(tables.size(), 16);
    EXPECT_EQ(tables.value(0), "Plant");
    EXPECT_EQ(tables.value(15), "RDirection");
    for (const QString &table : tables)
        EXPECT_EQ(count(*db, table), 0) << table.toStdString();
}
