// A measurement database with a source machine worth copying (points of every kind, directions,
// settings, description, picture, measurements) and a target machine with contents of its own,
// beside an empty template file made by our own builder.
#pragma once

#include "platform/sql/sql_connection.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace TemplateTest {

// A small PNG, the bytes a picture column holds.
QByteArray pictureBytes(int width = 4, int height = 3);

// An empty template file at `path` (our builder's), opened.
std::unique_ptr<SqlConnection> makeTemplateFile(const QString &path);

// The rows of a query as "column=value" texts, the named columns left out, one text per row.
QStringList rowsOf(Connection &db, const QString &sql, const QVariantList &params,
                   const QStringList &leftOut);

class MachineFixture : public testing::Test {
protected:
    void SetUp() override;

    // A refusing trigger on `table` of `db` for rows named `name`.
    static void refuseRowsNamed(Connection &db, const QString &table, const QString &name);

    std::unique_ptr<SqlConnection> db;
    std::unique_ptr<SqlConnection> templates;
    QString templatePath;
    int plantId = 0, sourceId = 0, targetId = 0;
    int pointA = 0, pointB = 0, pointT = 0;   // two vibration points and a temperature point
    int targetPoint = 0, targetDirection = 0;
};

} // namespace TemplateTest
