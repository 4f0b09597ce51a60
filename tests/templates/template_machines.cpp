/*
 * Builds the data every template test starts from. It makes a measurement database with a source
 * machine and a target machine in another plant. The source has three points, three directions, a
 * description, a picture and one measurement; the target has one point, direction and measurement
 * of its own. Beside them sits an empty template file in the program folder. `SetUp` inserts rows
 * in order because each later row takes an id returned by an earlier insert. The helpers serve the
 * tests' checks: `rowsOf` turns query results into comparable texts, `pictureBytes` makes the
 * expected picture, and `refuseRowsNamed` makes an insert fail part way.
 */
#include "template_machines.h"

#include "database/schema/create_database_dao.h"
#include "support/measurement_database.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QBuffer>
#include <QImage>

namespace TemplateTest {

// The tests compare a stored picture with a fresh call of the same size, so the one-colour fill
// must encode to the same PNG bytes each time.
QByteArray pictureBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The builder runs under a prompter with no expectations, ended before the file is opened.
// EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT needs a void function; a null
// result is returned and checked by the caller.
std::unique_ptr<SqlConnection> makeTemplateFile(const QString &path)
{
    {
        ScopedPrompter noBoxes;
        modCreateDatabaseDAO::CreateTemplate(path);
    }
    QString error;
    std::unique_ptr<SqlConnection> file = SqlConnection::openSqlite(path, &error);
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}

QStringList rowsOf(Connection &db, const QString &sql, const QVariantList &params,
                   const QStringList &leftOut)
{
    // Column names are upper-cased and NULL is written "<null>", so NULL and an empty text differ.
    // One row reads, for example, "NAME=Oil;FLAGKEY=2".
    QStringList texts;
    const std::optional<ResultSet> rows = db.query(sql, params);
    EXPECT_TRUE(rows) << db.lastError().toStdString();
    if (!rows)
        return texts;
    for (int r = 0; r < rows->size(); ++r) {
        QStringList fields;
        for (int c = 0; c < rows->columns.size(); ++c) {
            // leftOut is matched without regard to case, so "Z2ID" also drops a column named Z2Id.
            if (leftOut.contains(rows->columns.at(c), Qt::CaseInsensitive))
                continue;
            const QVariant value = rows->value(r, c);
            fields << rows->columns.at(c).toUpper() + "="
                          + (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        texts << fields.join(";");
    }
    return texts;
}

// The trigger is named refuse_<table>, and table and name are spliced into the SQL. RAISE(ABORT,
// 'row refused') aborts the insert with the text the tests look for in errors.
void MachineFixture::refuseRowsNamed(Connection &db, const QString &table, const QString &name)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.Name = '%2'"
                                       " BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                            .arg(table, name)))
        << db.lastError().toStdString();
}

void MachineFixture::SetUp()
{
    db = MeasurementDatabase::create();
    ASSERT_TRUE(db);
    templatePath = TestEnvironment::programFolder() + "/Template.tp7";
    templates = makeTemplateFile(templatePath);
    ASSERT_TRUE(templates);

    // Returns the new row's id, which later inserts use as their parent reference.
    const auto insert = [&](const QString &sql, const QVariantList &values) {
        EXPECT_TRUE(db->exec(sql, values)) << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    };
    plantId = insert("INSERT INTO Plant (Name) VALUES (?)", {"Mill"});
    const int otherPlant = insert("INSERT INTO Plant (Name) VALUES (?)", {"Boiler house"});
    // Source in plant Mill, at tree order 3, with the default 4x3 picture.
    sourceId = insert("INSERT INTO Machine (PlantID, Name, Note, ValueRPM, LblRPM, BeltLen, "
                      "TreeOrder, MachPicture) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {plantId, "Fan 1", "Bearing replaced", 24.5, "Fan", 1250.0, 3,
                       pictureBytes()});
    insert("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
           {sourceId, "{\\rtf1 Fan with belt drive}"});
    // Two vibration points that refer to each other, and a temperature point.
    pointA = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBPFO1) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {sourceId, "Motor DE", "0", 1, "6205", 3.58});
    // B refers to A at insert; A can refer back only once B's id exists, which the update then
    // sets.
    pointB = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, Z2ID) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {sourceId, "Motor NDE", "0", 2, pointA});
    EXPECT_TRUE(db->exec("UPDATE Point SET Z2ID = ? WHERE PointID = ?", {pointB, pointA}));
    pointT = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, ?, ?, ?)",
                    {sourceId, "Oil", "2", 3});
    // H's id is kept so the measurement can hang under it.
    const int horizontal = insert(
        "INSERT INTO Direction (PointID, Name, OverallW, OverallD, RFmax, TreeOrder) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {pointA, "H", 4.5, 7.1, 1000.0, 1});
    insert("INSERT INTO Direction (PointID, Name, OverallW, TreeOrder) VALUES (?, ?, ?, ?)",
           {pointA, "V", 2.8, 2});
    insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, ?, ?)", {pointB, "A", 1});
    insert("INSERT INTO Data (DirectionID, MeasDate, TotalRMSV) VALUES (?, ?, ?)",
           {horizontal, 46000.5, 3.2});

    // The target, in another plant, with a point, a direction and a measurement of its own.
    targetId = insert("INSERT INTO Machine (PlantID, Name, Note, MachPicture) VALUES (?, ?, ?, ?)",
                      {otherPlant, "Pump 7", "Old note", pictureBytes(2, 2)});
    // The target's own point, direction and measurement are what the paste must remove.
    targetPoint = insert("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, ?, ?)",
                         {targetId, "Old point", "0"});
    targetDirection = insert("INSERT INTO Direction (PointID, Name) VALUES (?, ?)",
                             {targetPoint, "Old direction"});
    insert("INSERT INTO Data (DirectionID, MeasDate, TotalRMSV) VALUES (?, ?, ?)",
           {targetDirection, 46001.0, 9.9});
}

} // namespace TemplateTest
