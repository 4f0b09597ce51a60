// The stores of the machine's documents when the database does not take a write: another
// connection holds the write lock, or the disk is full. Each store says so, with the engine's
// reason, and the stored value stays as it was.
#include "documents/machine_description.h"
#include "documents/machine_note.h"
#include "documents/machine_notes.h"
#include "documents/machine_picture.h"
#include "machine_database.h"
#include "support/qstring_printer.h"

#include <QImage>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace {

// What keeps the database from taking a write, and how it is lifted again.
enum class Refusal { Locked, DiskFull };

const char *nameOf(Refusal refusal) { return refusal == Refusal::Locked ? "locked" : "disk full"; }

} // namespace

class RefusedWrites : public MachineDatabase {
protected:
    std::unique_ptr<SqlConnection> other;
    QString path() { return TestEnvironment::programFolder() + QStringLiteral("/Machines.lv3"); }

    void refuse(Refusal refusal)
    {
        if (refusal == Refusal::Locked) {
            // A short wait, so that the lock is given up on at once.
            ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
            QString error;
            other = SqlConnection::openSqlite(path(), &error);
            ASSERT_TRUE(other) << error.toStdString();
            ASSERT_TRUE(other->execDirect(QStringLiteral("BEGIN EXCLUSIVE")));
        } else {
            const int pages = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
            ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
        }
    }

    void lift()
    {
        if (other) {
            // No transaction is open once the other program's own work ended.
            std::ignore = other->execDirect(QStringLiteral("ROLLBACK"));
            other.reset();
        }
        EXPECT_TRUE(db->execDirect(QStringLiteral("PRAGMA max_page_count = 1073741823")));
    }

    // A text that needs more room than one free page.
    static QString large(const char *word) { return QString::fromLatin1(word).repeated(4000); }
};

TEST_F(RefusedWrites, EveryStoreSaysSoAndKeepsTheStoredValue)
{
    ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, 38117, 'old note')",
                         {machineId}));
    ASSERT_TRUE(db->exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, 'old description')",
                         {machineId}));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString picture = TestEnvironment::programFolder() + QStringLiteral("/fan.bmp");
    ASSERT_TRUE(image.save(picture, "BMP"));

    struct Store {
        const char *name;
        std::function<bool()> write;   // false or a throw: refused
        std::function<QVariant()> stored;
        bool grows = true;   // needs a new page of the file (a short note of 255 characters does not)
    };
    double day = 38117;
    double newDay = 0;
    const Store stores[] = {
        {"note of a day",
         [&] { return modDatabase::SaveNote(*db, machineId, day, large("changed ")); },
         [&] { return db->scalar("SELECT Notes FROM NotePad WHERE NoteDate = 38117"); }},
        {"new note",
         [&] { return modDatabase::SaveNote(*db, machineId, newDay, large("new ")); },
         [&] { return db->scalar("SELECT COUNT(*) FROM NotePad"); }},
        {"description",
         [&] { return modDatabase::SaveMachineDescription(*db, machineId, large("changed ")); },
         [&] { return db->scalar("SELECT Description FROM MachDesc"); }},
        {"short note",
         [&] { return modDatabase::SaveMachineNote(*db, machineId, QStringLiteral("changed")); },
         [&] { return column("Note"); }, false},
        {"picture",
         [&] { return modDatabase::SaveMachinePicture(*db, machineId, picture) > 0; },
         [&] { return column("MachPicture"); }},
    };
    for (Refusal refusal : {Refusal::Locked, Refusal::DiskFull})
        for (const Store &store : stores) {
            if (refusal == Refusal::DiskFull && !store.grows)
                continue;
            SCOPED_TRACE(std::string(store.name) + ", " + nameOf(refusal));
            const QVariant old = store.stored();
            refuse(refusal);
            bool written = true;
            QString reason;
            try {
                written = store.write();
                reason = db->lastError();
            } catch (const std::runtime_error &error) {
                written = false;
                reason = QString::fromStdString(error.what());
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(reason.contains(refusal == Refusal::Locked ? "locked" : "full")) << reason.toStdString();
            lift();
            EXPECT_EQ(store.stored(), old);
        }
    // The new note was never dated, as it was never stored.
    EXPECT_EQ(newDay, 0);
}
