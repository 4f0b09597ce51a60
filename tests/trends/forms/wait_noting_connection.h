// The program's active database behind a counting connection that notes, statement by statement,
// whether it may wait for another program's lock (the engine's wait made short); the database
// goes back to the program at the end.
#pragma once

#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/counting_connection.h"

#include <QDir>
#include <QList>
#include <gtest/gtest.h>
#include <memory>

class WaitNotingConnection {
public:
    WaitNotingConnection() : database(std::move(globals().MainConnection))
    {
        EXPECT_TRUE(database->execDirect("PRAGMA busy_timeout = 50"));
        auto counting = std::make_unique<CountingConnection>(*database);
        counting->onEachStep([this] { mayWait << LockWait::WaitAllowed(); });
        globals().MainConnection = std::move(counting);
    }
    ~WaitNotingConnection() { globals().MainConnection = std::move(database); }
    WaitNotingConnection(const WaitNotingConnection &) = delete;
    WaitNotingConnection &operator=(const WaitNotingConnection &) = delete;

    // The database file, for the other program to lock.
    QString file() const { return database->connectionText(); }
    // The sentence that says another program holds it locked.
    QString lockedText() const { return SqlConnection::LockedText(QDir::toNativeSeparators(file())); }

    // For each statement sent since the last clear, whether it could wait for a lock.
    QList<bool> mayWait;

private:
    std::unique_ptr<Connection> database;
};
