// The installer's file functions: quotes and separators as tables, and a file that another
// process holds.
#include "installer/cab_lumavex.h"

#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

TEST(CabLumavex, QuotesAndSeparators)
{
    const std::pair<const char *, const char *> stripped[] = {
        {"  \"C:\\a b\"  ", "C:\\a b"}, {"\"half", "\"half"}, {"\"", "\""}, {" plain ", "plain"}};
    for (const auto &[in, out] : stripped)
        EXPECT_EQ(modCabLumavex::StripQuotes(in), QString::fromLatin1(out)) << in;
    const std::pair<const char *, const char *> slashed[] = {
        {"/opt/tavrel", "/opt/tavrel/"}, {"/opt/tavrel/  ", "/opt/tavrel/"},
        {"C:\\x\\", "C:\\x\\"}, {"", "/"}};
    for (const auto &[in, out] : slashed) {
        QString text = QString::fromLatin1(in);
        modCabLumavex::AddTrailingSlash(text);
        EXPECT_EQ(text, QString::fromLatin1(out)) << in;
    }
    EXPECT_EQ(modCabLumavex::NormalizePath("  /opt/tavrel "), QStringLiteral("/opt/tavrel/"));
}

TEST(CabLumavex, FilesAndFolders)
{
    const QString folder = TestEnvironment::programFolder();
    const QString file = folder + QStringLiteral("/tavrel");
    ASSERT_TRUE(FileBytes::write(file, "x"));
    EXPECT_TRUE(modCabLumavex::FileExists(file));
    EXPECT_TRUE(modCabLumavex::FileExists(QStringLiteral(" \"%1\" ").arg(file)));
    EXPECT_FALSE(modCabLumavex::FileExists(folder));
    EXPECT_FALSE(modCabLumavex::FileExists(folder + QStringLiteral("/missing")));
    EXPECT_TRUE(modCabLumavex::FolderExists(folder));
    EXPECT_FALSE(modCabLumavex::FolderExists(file));
    EXPECT_FALSE(modCabLumavex::IsFileInUse(folder + QStringLiteral("/missing")));
    EXPECT_FALSE(modCabLumavex::IsFileInUse(file));
}

// Another program that locks the file, or only holds it open (an idle database connection holds
// no lock): the install must not replace the file under it, where that program would go on
// using the old one.
TEST(CabLumavex, AFileHeldByAnotherProcessIsInUse)
{
    const QString file = TestEnvironment::programFolder() + QStringLiteral("/MessageTL.mdb");
    ASSERT_TRUE(FileBytes::write(file, "database"));
    using Hold = QString (FileLockHolder::*)(const QString &);
    const std::pair<const char *, Hold> holds[] = {{"locked", &FileLockHolder::lock},
                                                   {"open", &FileLockHolder::holdOpen}};
    for (const auto &[name, hold] : holds) {
        SCOPED_TRACE(name);
        FileLockHolder holder;
        ASSERT_EQ((holder.*hold)(file), QString());

        EXPECT_TRUE(modCabLumavex::IsFileInUse(file));

        ASSERT_TRUE(holder.release());
        EXPECT_FALSE(modCabLumavex::IsFileInUse(file));
    }
}
