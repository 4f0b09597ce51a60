// The system description line and the folder helpers.
#include "checker/os_description.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace OsDescriptionTest {

// Each case feeds describe() fixed facts instead of the live system, so the exact line is checked.
// PRETTY_NAME wins over NAME with VERSION. Only x86_64 and aarch64 show as (x64), the others as
// (x32). An empty release drops the kernel part. With nothing known, two spaces come before
// Unknown System.
TEST(OsDescription, HasTheShapeOfTheLine)
{
    struct OsCase {
        const char *osRelease;
        const char *release;
        const char *machine;
        const char *line;
    };
    const OsCase cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "6.1.0-18-amd64",
         "x86_64", "Linux Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64 (x64)"},
        {"NAME=Fedora\nVERSION='39 (Workstation)'\n", "6.5.6", "aarch64",
         "Linux Fedora 39 (Workstation), kernel 6.5.6 (x64)"},
        {"PRETTY_NAME=Alpine\n", "", "i686", "Linux Alpine (x32)"},
        {"", "5.10", "armv7l", "Linux kernel 5.10 (x32)"},
        {"", "", "", "Linux  Unknown System (x32)"},
    };
    for (const OsCase &c : cases) {
        modSysInfo::SystemFacts facts;
        facts.osRelease = QString::fromLatin1(c.osRelease);
        facts.sysname = QStringLiteral("Linux");
        facts.release = QString::fromLatin1(c.release);
        facts.machine = QString::fromLatin1(c.machine);
        EXPECT_EQ(modSysInfo::describe(facts).toStdString(), c.line);
    }
    // The live description depends on the machine that runs the test, so only its fixed prefix is
    // checked.
    EXPECT_TRUE(modSysInfo::GetOSDescription().startsWith(QStringLiteral("Linux ")));
}

// AddBackslash drops trailing spaces and adds a slash unless the path already ends in a slash or a
// backslash; an empty path becomes "/".
TEST(OsDescription, AddBackslashEndsAFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "/"}, {"/tmp   ", "/tmp/"}, {"/tmp/", "/tmp/"}, {"C:\\Temp\\", "C:\\Temp\\"}};
    for (const auto &[in, out] : cases) {
        QString path = QString::fromLatin1(in);
        modSysInfo::AddBackslash(path);
        EXPECT_EQ(path.toStdString(), out);
    }
    EXPECT_EQ(ModGeneral::TrimAtNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    EXPECT_EQ(ModGeneral::TrimAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
    const QString system = ModGeneral::GetSystemDirectory();
    EXPECT_TRUE(system.endsWith(QLatin1Char('/'))) << system.toStdString();
}

} // namespace OsDescriptionTest
