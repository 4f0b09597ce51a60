/*
 * Tests ConnectionText, which builds a connection string from a kind number, a driver, a database
 * name and a service. Also tests ConnectionTextValue, which reads one key back out of such a
 * string, and OpenConnectionText, which opens a connection from one. A table of cases covers each
 * kind, with the password slot filled in by expectTexts; kinds 0 and 5 are expected to give an
 * empty text. Further tests check that values holding separators are braced so they stay one
 * value, and that opening reaches the named file or reports that it is missing.
 */
#include "support/connection_fixtures.h"
#include "database/connection/connection_texts.h"
#include "platform/system/settings.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ModShareConnection::ConnectionText;
using ModShareConnection::ConnectionTextValue;

// One expected text per kind; expected is empty for the kinds that produce no text.
struct TextCase {
    int kind;
    const char *driver;
    const char *name;
    const char *service;
    const char *expected;   // %1 stands for the server password
};

// Kinds 1 to 4 each produce a full text; kinds 0 and 5 must give "" even with a valid driver, name
// and service.
const TextCase kTexts[] = {
    // The local server is always "(Local)", whatever the registration names.
    {1, "{SQL Server}", "Plant", "ELSEWHERE",
     "DRIVER={SQL Server};SERVER=(Local);DSN=;DATABASE=Plant;UID=ORV;PWD=%1"},
    {2, "{SQL Server}", "Plant", "SRV1",
     "DRIVER={SQL Server};SERVER=SRV1;DSN=;DATABASE=Plant;UID=ORV;PWD=%1"},
    {2, "{SQL Server}", "Plant", " ",
     "DRIVER={SQL Server};SERVER= ;DSN=;DATABASE=Plant;UID=ORV;PWD=%1"},
    {3, "{Microsoft ODBC for Oracle}", "PLANTB", "orcl",
     "DRIVER={Microsoft ODBC for Oracle};SERVER=orcl;DSN=;UID=PLANTB;PWD=%1"},
    // A blank stays between the path and ";DefaultDir=", and ";;" follows it.
    {4, "{Microsoft Access Driver (*.mdb)}", "/opt/tavrel/Data/TDemo.lv3", "MS Access",
     "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=/opt/tavrel/Data/TDemo.lv3 ;DefaultDir=;;"
     "UID=admin;PWD=;DSN="},
    {0, "{SQL Server}", "Plant", "SRV1", ""},
    {5, "{SQL Server}", "Plant", "SRV1", ""},
};

// Runs every case against the given password, so the same table serves both the built-in and the
// configured password.
void expectTexts(const QString &password)
{
    for (const TextCase &c : kTexts) {
        QString expected = QString::fromLatin1(c.expected);
        // The empty expectations have no "%1", and calling arg on them would only draw Qt's
        // missing-argument warning. For example, kind 2 with "SRV1" and "QJZ" becomes
        // "...UID=ORV;PWD=QJZ".
        if (expected.contains(QStringLiteral("%1")))
            expected = expected.arg(password);
        EXPECT_EQ(ConnectionText(c.kind, QString::fromLatin1(c.driver),
                                 QString::fromLatin1(c.name), QString::fromLatin1(c.service)),
                  expected)
            << "kind " << c.kind;
    }
}

// With no ServerPassword setting stored, every text carries the built-in password.
TEST(ConnectionText, EachEngineWithTheBuiltInPassword) { expectTexts(QStringLiteral("QJZ")); }

TEST(ConnectionText, EachEngineWithTheConfiguredPassword)
{
    // Once the setting is saved, the same calls produce the configured password, which shows that
    // ConnectionText reads the setting each time it is called.
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("Site7pw"));
    expectTexts(QStringLiteral("Site7pw"));
}

TEST(ConnectionTextValue, ReadsOneKeyAsDriversDo)
{
    // The Access kind is built with no service at all, and the text is still complete.
    const QString access = ConnectionText(4, QStringLiteral("{Microsoft Access Driver (*.mdb)}"),
                                          QStringLiteral("/data/my plant.lv3"), {});
    const QString path = QStringLiteral("/data/my plant.lv3");
    // The text holds the path followed by a blank before ";DefaultDir=", yet the value read back
    // has no trailing blank. The second line shows that key names match whatever their case.
    EXPECT_EQ(ConnectionTextValue(access, QStringLiteral("DBQ")), path);
    EXPECT_EQ(ConnectionTextValue(access, QStringLiteral("dbq")), path);
    EXPECT_EQ(ConnectionTextValue(access, QStringLiteral("UID")), QStringLiteral("admin"));
    // An empty value ("DefaultDir=") and an absent key ("SERVER") both read as an empty QString.
    EXPECT_EQ(ConnectionTextValue(access, QStringLiteral("DefaultDir")), QString());
    EXPECT_EQ(ConnectionTextValue(access, QStringLiteral("SERVER")), QString());
}

// A path that holds the separators of the text (";", "{", "}") opens all the same.
TEST(OpenConnectionText, TheAccessKindOpensTheFileThatDbqNames)
{
    // The second name holds ";", "{" and "}", so it only opens if the DBQ value survives bracing
    // and reading back intact.
    for (const char *name : {"/Data/Plant.lv3", "/Data/North; {old} plant}.lv3"}) {
        const QString path = TestEnvironment::programFolder() + QString::fromUtf8(name);
        ConnectionFixtures::makeMeasurementFile(path);
        const QString text = ConnectionText(
            4, QStringLiteral("{Microsoft Access Driver (*.mdb)}"), path, {});
        QString error;
        // The server kind is passed on its own, next to the text.
        auto connection =
            ModShareConnection::OpenConnectionText(ServerKind::MsAccess, text, &error);
        ASSERT_TRUE(connection) << name << ": " << error.toStdString();
        // Only the file made just above has a Plant table, so a successful query shows that this
        // file, and no new empty one, was opened.
        EXPECT_TRUE(connection->query(QStringLiteral("SELECT PlantID FROM Plant")).has_value());
    }
}

// Typed values that hold the separators of the text stay one value each: braced, with "}"
// doubled, so no attribute can be added through them.
TEST(ConnectionText, ValuesWithSeparatorsAreBracedAndCannotAddAttributes)
{
    // The name and the service each try to append attributes of their own.
    const QString name = QStringLiteral("Plant;UID=sa;PWD={x}");
    const QString service = QStringLiteral("SRV1;Trusted_Connection=Yes");
    const QString text = ConnectionText(2, QStringLiteral("{SQL Server}"), name, service);
    // Each value is wrapped in braces and every "}" inside it is doubled. So "PWD={x}" turns into
    // "PWD={x}}" inside "{...}", and the trailing "}}}" is the doubled "}" plus the closing brace.
    EXPECT_EQ(text, QStringLiteral("DRIVER={SQL Server};SERVER={SRV1;Trusted_Connection=Yes};"
                                   "DSN=;DATABASE={Plant;UID=sa;PWD={x}}};UID=ORV;PWD=QJZ"));
    // Reading back undoes the braces and the doubling, giving the typed values unchanged. UID
    // keeps the fixed "ORV", and the injected Trusted_Connection is not a key of its own.
    EXPECT_EQ(ConnectionTextValue(text, QStringLiteral("DATABASE")), name);
    EXPECT_EQ(ConnectionTextValue(text, QStringLiteral("SERVER")), service);
    EXPECT_EQ(ConnectionTextValue(text, QStringLiteral("UID")), QStringLiteral("ORV"));
    EXPECT_EQ(ConnectionTextValue(text, QStringLiteral("Trusted_Connection")), QString());

    const QString oracle = ConnectionText(3, QStringLiteral("{Microsoft ODBC for Oracle}"),
                                          QStringLiteral("A}B"), QStringLiteral("orcl"));
    // A single "}" is enough to get a value braced, and it reads back unchanged.
    EXPECT_EQ(ConnectionTextValue(oracle, QStringLiteral("UID")), QStringLiteral("A}B"));
    // A driver that is not one braced value is braced like any other value.
    const QString driver = ConnectionText(2, QStringLiteral("X;DSN=evil"), QStringLiteral("P"),
                                          QStringLiteral("S"));
    EXPECT_TRUE(driver.startsWith(QStringLiteral("DRIVER={X;DSN=evil};"))) << driver.toStdString();
    // The only real DSN key has an empty value ("DSN=;"), so the DSN text inside the braced driver
    // is never read as a key.
    EXPECT_EQ(ConnectionTextValue(driver, QStringLiteral("DSN")), QString());
}

TEST(OpenConnectionText, AMissingFileIsReportedAndNotCreated)
{
    const QString path = TestEnvironment::programFolder() + QStringLiteral("/Data/Gone.lv3");
    const QString text = ConnectionText(4, QStringLiteral("{Microsoft Access Driver (*.mdb)}"),
                                        path, {});
    QString error;
    // The missing file gives an error that says so. The next check shows that the attempt did not
    // create the file, as a plain SQLite open would.
    EXPECT_FALSE(ModShareConnection::OpenConnectionText(ServerKind::MsAccess, text, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
