// Filing transfer-file records while another program holds the measurement database or the
// transfer file locked: the record stays in the file, the refusal names the file that is locked,
// and the next try after the lock is gone files it through the same attachment.
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "transfer_import_fixture.h"

#include <QDir>

namespace {

class TransferImportLock : public TransferImportFixture {
protected:
    QString path;
    std::unique_ptr<modDatabaseDAO::OpenedTransferFile> listed;
    FileLockHolder otherProgram;

    void SetUp() override
    {
        TransferImportFixture::SetUp();
        path = write({measurement(1, 46000.25), note(2, 46000.5, QStringLiteral("belt replaced")),
                      measurement(3, 46001.25)});
        listed = modDatabaseDAO::OpenedTransferFile::open(path);
        ASSERT_TRUE(listed);
        ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
    }

    TransferImport::Result fileOnto(const QString &key, qint32 target)
    {
        const auto ref = TransferFile::ParseKey(key);
        return TransferImport::FileRecord(*db, *listed, *ref, {!TransferFile::IsNote(ref->kind), target},
                                          OpenedAt);
    }

    static QString lockedText(const QString &what, const QString &file)
    {
        return QStringLiteral("The %1 \"%2\" is locked by another program.")
            .arg(what, QDir::toNativeSeparators(file));
    }
};

} // namespace

// Locked before the first record (the file not yet attached) and after it (attached): each try
// is refused as a lock of the measurement database, never as a second attachment of the file.
TEST_F(TransferImportLock, ALockedDatabaseIsNamedAndTheNextTryFilesTheRecord)
{
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const auto result = fileOnto(QStringLiteral("K1"), pumpH);
        EXPECT_EQ(result.outcome, Outcome::NotStored);
        EXPECT_TRUE(result.databaseWide);
        EXPECT_EQ(result.error, lockedText(QStringLiteral("database"), db->connectionText()));
    }
    ASSERT_TRUE(otherProgram.release());
    ASSERT_EQ(fileOnto(QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);

    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const auto result = fileOnto(QStringLiteral("B2"), pump);
        EXPECT_EQ(result.outcome, Outcome::NotStored);
        EXPECT_EQ(result.error, lockedText(QStringLiteral("database"), db->connectionText()));
    }
    EXPECT_EQ(keys(path), QStringLiteral("B2 K3"));
    ASSERT_TRUE(otherProgram.release());

    const auto filed = fileOnto(QStringLiteral("B2"), pump);
    EXPECT_EQ(filed.outcome, Outcome::Filed) << filed.error.toStdString();
    EXPECT_EQ(keys(path), QStringLiteral("K3"));
    EXPECT_EQ(notes(pump), QStringLiteral("46000:loud\nbelt replaced"));
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));
}

TEST_F(TransferImportLock, ALockedTransferFileIsNamed)
{
    ASSERT_EQ(fileOnto(QStringLiteral("K1"), pumpH).outcome, Outcome::Filed);
    ASSERT_EQ(otherProgram.lockDatabase(path), QString());
    const auto result = fileOnto(QStringLiteral("K3"), pumpH);
    EXPECT_EQ(result.outcome, Outcome::NotStored);
    EXPECT_EQ(result.error, lockedText(QStringLiteral("transfer file"), path));
    ASSERT_TRUE(otherProgram.release());
    EXPECT_EQ(keys(path), QStringLiteral("B2 K3"));
    EXPECT_EQ(dataRows(pumpH), QStringLiteral("46000.25/46100.5/2/0"));

    EXPECT_EQ(fileOnto(QStringLiteral("K3"), pumpH).outcome, Outcome::Filed);
    EXPECT_EQ(keys(path), QStringLiteral("B2"));
}
