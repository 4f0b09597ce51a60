/*
 * Tests ReopenMainConnection against the global MainConnection. A closed connection to an existing
 * file is swapped for an open one on the same file, and that connection sees a row written before
 * the close. A removed file leaves the old, closed connection in place, and the file is not made
 * again. Without a connection, the call returns null and sets nothing.
 */
#include "database/connection/main_connection_reopen.h"

#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using ModShareConnection::ReopenMainConnection;

TEST(ReopenMainConnection, ALostConnectionIsReplacedByAnOpenOneOfTheSameDatabase)
{
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/Plant.lv3");
    globals().MainConnection = MeasurementDatabase::create(path);
    ASSERT_TRUE(globals().MainConnection);
    // Reading back Mill after the reopen shows that the new connection reads the same file and not
    // a new, empty one.
    ASSERT_TRUE(globals().MainConnection->exec(
        QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {QStringLiteral("Mill")}));
    globals().MainConnection->close();

    Connection *reopened = ReopenMainConnection();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened, globals().MainConnection.get());
    EXPECT_TRUE(reopened->isOpen());
    EXPECT_EQ(reopened->scalar(QStringLiteral("SELECT Name FROM Plant")).toString(), "Mill");
}

TEST(ReopenMainConnection, AFailedOpenKeepsTheOldConnection)
{
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/Plant.lv3");
    globals().MainConnection = MeasurementDatabase::create(path);
    ASSERT_TRUE(globals().MainConnection);
    Connection *old = globals().MainConnection.get();
    old->close();
    // A database file that has gone is not made anew, empty, in its place.
    ASSERT_TRUE(QFile::remove(path));

    // The returned pointer is the old connection itself, still closed.
    EXPECT_EQ(ReopenMainConnection(), old);
    EXPECT_FALSE(old->isOpen());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReopenMainConnection, WithoutAMainConnectionNothingIsOpened)
{
    EXPECT_EQ(ReopenMainConnection(), nullptr);
    EXPECT_FALSE(globals().MainConnection);
}
