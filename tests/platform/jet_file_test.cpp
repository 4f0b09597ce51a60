/*
 * Writes each header sample into a file in the program folder and checks isJetDatabase against the
 * expected answer. It then asks about a path that does not exist, which must read as not Jet.
 */
#include "platform/jet_file.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(JetFile, RecognisesJetAndAceHeadersOnly)
{
    struct Case {
        QByteArray bytes;
        bool jet;
    };
    const Case cases[] = {
        {QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20), true},
        {QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20), true},
        {QByteArray("SQLite format 3\x00", 16), false},
        {QByteArray("\x00\x01\x00\x00Standard Jet", 16), false},
        {QByteArray(), false},
    };
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/file.mdb");
    for (const Case &c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // The hex dump names the failing sample, since the empty and binary cases print nothing
        // readable.
        EXPECT_EQ(JetFile::isJetDatabase(path), c.jet) << c.bytes.toHex().toStdString();
    }
    EXPECT_FALSE(JetFile::isJetDatabase(TestEnvironment::programFolder() + QStringLiteral("/none")));
}
