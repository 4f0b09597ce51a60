// The records SQLite keeps of a commit of several database files, which a killed program leaves
// beside the database: the stale ones go, and every one that SQLite may still need stays.
#include "platform/sql/super_journals.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture and so its own temporary directory. The database, a super-journal
// of SQLite's naming beside it, the database's own journal and the journal of a second file all
// live in that one directory.
class SuperJournals : public testing::Test {
public:   // the cases of a table arrange the files through the fixture
    // Declared first because the paths below are built from it in member initialisers, and those
    // run in declaration order.
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("site.lv3"));
    QString superJournal = database + QStringLiteral("-mj0A1B2C93F");
    QString ownJournal = database + QStringLiteral("-journal");
    QString otherJournal = dir.filePath(QStringLiteral("in.tr3-journal"));

    // Writes all of bytes, replacing any earlier content. A failed ASSERT here returns only from
    // this function, so the calling test carries on and fails at its own checks.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // What SQLite writes at the end of a journal whose commit a super-journal records: the
    // name, its length, the sum of its bytes and the journal's magic number.
    static QByteArray namingTail(const QString &named, int checksumError = 0)
    {
        const QByteArray name = QFile::encodeName(named);
        quint32 sum = 0;
        // Each byte is added as a signed value, so a byte of 0x80 or more counts below zero. For
        // example, 0xC3 adds -61, and the sum wraps modulo 2^32.
        for (char c : name)
            sum += quint32(qint32(static_cast<signed char>(c)));
        // A nonzero checksumError spoils the sum, so the reader must reject the tail.
        sum += quint32(checksumError);
        // Example: for the name "ab" the bytes 0x61 and 0x62 sum to 195. The tail is then "ab", 00
        // 00 00 02, 00 00 00 C3 and the eight magic bytes.
        QByteArray tail = name;
        // Length and sum each go out as four bytes, most significant first.
        for (quint32 value : {quint32(name.size()), sum})
            for (int shift = 24; shift >= 0; shift -= 8)
                tail.append(char((value >> shift) & 0xFF));
        tail.append(QByteArray::fromHex("d9d505f920a163d7"));
        return tail;
    }

    // A journal of some pages, then the tail.
    static QByteArray journal(const QByteArray &tail) { return QByteArray(1024, 'p') + tail; }

    void writeSuperJournal()
    {
        // The super-journal lists both journals, each name ended by a NUL byte.
        write(superJournal, QFile::encodeName(ownJournal) + '\0' + QFile::encodeName(otherJournal) + '\0');
    }

    QStringList left() const
    {
        // Gives file names only, sorted by name so a result can be compared with a fixed list. The
        // table test also uses it to empty the directory between cases.
        return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(SuperJournals, AJournalTellsTheSuperJournalItNames)
{
    // An empty named means no super-journal is read. This covers a spoiled sum, a changed last
    // byte of the magic number, and a length of 0x7fffffff that reaches before the file's start.
    // It also covers a journal with no tail and eight bytes with no room for length and sum.
    const struct {
        const char *what;
        QByteArray bytes;
        QString named;
    } cases[] = {
        {"names it", journal(namingTail(QStringLiteral("/data/site.lv3-mj0A1B2C93F"))),
         QStringLiteral("/data/site.lv3-mj0A1B2C93F")},
        {"a name beyond ASCII", journal(namingTail(QStringLiteral("/data/Werk Süd.lv3-mj0A1B2C93F"))),
         QStringLiteral("/data/Werk Süd.lv3-mj0A1B2C93F")},
        {"a wrong check value", journal(namingTail(QStringLiteral("/data/site.lv3-mj0A1B2C93F"), 1)), {}},
        {"no magic number", journal(namingTail(QStringLiteral("/data/x")).chopped(1) + 'x'), {}},
        {"a length past the start", journal(QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(4, 0)
                                            + QByteArray::fromHex("d9d505f920a163d7")),
         {}},
        {"pages only", journal({}), {}},
        {"too short", QByteArray::fromHex("d9d505f920a163d7"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same journal, so no case sees an earlier case's bytes.
        write(ownJournal, c.bytes);
        EXPECT_EQ(SqliteFiles::SuperJournalNamedBy(ownJournal), c.named);
    }
    // A file that does not exist names nothing either.
    EXPECT_EQ(SqliteFiles::SuperJournalNamedBy(dir.filePath(QStringLiteral("missing"))), QString());
}

TEST_F(SuperJournals, OnlySQLitesNamesOfTheDatabasesSuperJournalsCount)
{
    const struct {
        const char *name;
        bool counts;
    } cases[] = {
        {"site.lv3-mj0A1B2C93F", true},
        {"site.lv3-mjFFFFFF900", true},
        {"site.lv3-mj0A1B2C83F", false},    // the third character from the end is always 9
        {"site.lv3-mj0a1b2c93f", false},    // SQLite writes capitals
        {"site.lv3-mj0A1B2C93", false},
        {"site.lv3-mj0A1B2C93FF", false},
        {"site.lv3-journal", false},
        {"other.lv3-mj0A1B2C93F", false},
        {"site.lv3.bak-mj0A1B2C93F", false},
    };
    // Only the exact database name, then "-mj", then nine capitals with a 9 third from the end,
    // counts. Eight or ten characters, lower case, another base name or an extra extension all
    // fail.
    for (const auto &c : cases)
        EXPECT_EQ(SqliteFiles::IsSuperJournalName(QStringLiteral("site.lv3"), QString::fromLatin1(c.name)),
                  c.counts)
            << c.name;
}

// SQLite's own rule: a super-journal is needed while a journal it lists exists and names it.
TEST_F(SuperJournals, AStaleSuperJournalGoesAndANeededOneStays)
{
    const struct {
        const char *what;
        std::function<void(SuperJournals &)> arrange;
        bool removed;
    } cases[] = {
        {"no journal is left", [](SuperJournals &) {}, true},
        {"the database's journal names it",
         [](SuperJournals &t) { t.write(t.ownJournal, journal(namingTail(t.superJournal))); }, false},
        {"the attached file's journal names it",
         [](SuperJournals &t) { t.write(t.otherJournal, journal(namingTail(t.superJournal))); }, false},
        {"the journals name no super-journal",
         [](SuperJournals &t) {
             t.write(t.ownJournal, journal({}));
             t.write(t.otherJournal, journal({}));
         },
         true},
        {"a journal names another super-journal",
         [](SuperJournals &t) {
             t.write(t.ownJournal, journal(namingTail(t.database + QStringLiteral("-mjFFFFFF900"))));
         },
         true},
        {"the journal naming it was killed before its header was written",
         [](SuperJournals &t) {
             t.write(t.ownJournal, QByteArray(28, '\0') + journal(namingTail(t.superJournal)));
         },
         true},
        {"a journal's check value is wrong",
         [](SuperJournals &t) { t.write(t.ownJournal, journal(namingTail(t.superJournal, 7))); }, true},
        {"the super-journal is empty (killed as it was made)",
         [](SuperJournals &t) { t.write(t.superJournal, {}); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so files left by the previous case are removed first.
        // Otherwise a journal written for an earlier case could keep or drop this case's
        // super-journal.
        for (const QString &name : left())
            QFile::remove(dir.filePath(name));
        write(database, "database");
        // Restores the super-journal, which the previous case may have removed or emptied.
        writeSuperJournal();
        // Runs after the common setup, so a case can add journals or overwrite the super-journal.
        c.arrange(*this);
        // The answer lists the bare file names of what was removed, not paths.
        const QStringList removed = SqliteFiles::RemoveStaleSuperJournals(database);
        EXPECT_EQ(QFile::exists(superJournal), !c.removed);
        EXPECT_EQ(removed, c.removed ? QStringList{QStringLiteral("site.lv3-mj0A1B2C93F")} : QStringList());
        // The database itself stays in every case.
        EXPECT_TRUE(QFile::exists(database));
    }
}

// A commit still at work holds its super-journal open until every journal names it.
TEST_F(SuperJournals, ASuperJournalAnotherProcessHoldsOpenStays)
{
    write(database, "database");
    writeSuperJournal();
    FileLockHolder committing;
    // An empty answer from holdOpen is taken as success. While the handle stays open, the
    // super-journal is kept even though no journal names it.
    ASSERT_EQ(committing.holdOpen(superJournal), QString());
    EXPECT_EQ(SqliteFiles::RemoveStaleSuperJournals(database), QStringList());
    EXPECT_TRUE(QFile::exists(superJournal));
    ASSERT_TRUE(committing.release());
    // Once released, the same file with no journal naming it is stale and goes.
    EXPECT_EQ(SqliteFiles::RemoveStaleSuperJournals(database), QStringList{QFileInfo(superJournal).fileName()});
}

// Nothing but a regular file of SQLite's name is touched: a link is left with what it points to.
TEST_F(SuperJournals, ALinkOrAnotherNameIsLeftAlone)
{
    write(database, "database");
    const QString target = dir.filePath(QStringLiteral("precious"));
    write(target, "keep");
    // The super-journal's exact name is given to a symbolic link to another file. Neither the link
    // nor the file it points to may be removed.
    ASSERT_TRUE(QFile::link(target, superJournal));
    // Beside the link sit a name two characters short and the super-journal name of another
    // database.
    write(database + QStringLiteral("-mj0A1B2C8"), "not SQLite's");
    write(dir.filePath(QStringLiteral("other.lv3-mj0A1B2C93F")), "");
    EXPECT_EQ(SqliteFiles::RemoveStaleSuperJournals(database), QStringList());
    // All five entries remain, the link included.
    EXPECT_EQ(left(), (QStringList{QStringLiteral("other.lv3-mj0A1B2C93F"), QStringLiteral("precious"),
                                   QStringLiteral("site.lv3"), QStringLiteral("site.lv3-mj0A1B2C8"),
                                   QStringLiteral("site.lv3-mj0A1B2C93F")}));
}
