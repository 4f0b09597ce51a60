#include "platform/settings.h"
#include "support/test_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString app = QStringLiteral("Tavrel");
}

TEST(Settings, NamesMatchWithoutRegardToCase)
{
    Settings::SaveSetting(app, QStringLiteral("Database"), QStringLiteral("LvxDatabaseId"),
                          QStringLiteral("7"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("DATABASE"), QStringLiteral("LvxDatabaseID")),
              QStringLiteral("7"));

    // Writing under another case changes the one stored key instead of adding a second.
    Settings::SaveSetting(app, QStringLiteral("database"), QStringLiteral("LVXDATABASEID"),
                          QStringLiteral("8"));
    const auto all = Settings::GetAllSettings(app, QStringLiteral("Database"));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().first, QStringLiteral("LvxDatabaseId"));
    EXPECT_EQ(all.first().second, QStringLiteral("8"));
}

TEST(Settings, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"),
                                   QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    EXPECT_TRUE(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"))
                    .isEmpty());
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("Other"),
                          QStringLiteral("x"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"),
                                   QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(Settings::GetSetting(QStringLiteral("Other"), QStringLiteral("General"),
                                   QStringLiteral("Other"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(Settings, ValuesRoundTripExactly)
{
    const QStringList values = {
        QString(),
        QStringLiteral("  padded  "),
        QStringLiteral("a=b"),
        QStringLiteral("x;y ; z"),
        QStringLiteral("one, two,three"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("C:\\Data\\TDemo.lv3"),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("#hash"),
        QStringLiteral("[not a section]"),
        QStringLiteral("two\nlines\r\n"),
        QStringLiteral("Größe 20 °C, Ø 5 µm, €, 振動"),
        QStringLiteral("%41%"),
    };
    for (int i = 0; i < values.size(); ++i) {
        const QString key = QStringLiteral("Key") + QString::number(i);
        Settings::SaveSetting(app, QStringLiteral("Values"), key, values.at(i));
        EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("values"), key, QStringLiteral("default")),
                  values.at(i))
            << "value " << i;
    }
    const auto all = Settings::GetAllSettings(app, QStringLiteral("VALUES"));
    ASSERT_EQ(all.size(), values.size());
    for (const auto &[key, value] : all)
        EXPECT_EQ(value, values.at(key.mid(3).toInt())) << key.toStdString();
}

TEST(Settings, DeleteRemovesAKeyOrAWholeSection)
{
    Settings::SaveSetting(app, QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("1"));
    Settings::SaveSetting(app, QStringLiteral("Position"), QStringLiteral("Top"), QStringLiteral("2"));
    Settings::SaveSetting(app, QStringLiteral("Trend"), QStringLiteral("Top"), QStringLiteral("3"));

    Settings::DeleteSetting(app, QStringLiteral("position"), QStringLiteral("LEFT"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Position"), QStringLiteral("Top")),
              QStringLiteral("2"));

    Settings::DeleteSetting(app, QStringLiteral("POSITION"));
    EXPECT_TRUE(Settings::GetAllSettings(app, QStringLiteral("Position")).isEmpty());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Trend"), QStringLiteral("Top")),
              QStringLiteral("3"));

    // Deleting what is not there is harmless.
    Settings::DeleteSetting(app, QStringLiteral("Missing"), QStringLiteral("Key"));
    Settings::DeleteSetting(app, QStringLiteral("Trend"), QStringLiteral("Missing"));
    Settings::DeleteSetting(app, QStringLiteral("Missing"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Trend"), QStringLiteral("Top")),
              QStringLiteral("3"));
}

TEST(Settings, StoreFollowsTheConfigFolderAtEveryCall)
{
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("/a"));
    EXPECT_TRUE(QFile::exists(TestEnvironment::settingsFolder() + QStringLiteral("/Tavrel/Tavrel.ini")));

    QTemporaryDir other;
    qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Without XDG_CONFIG_HOME the store lives in ~/.config.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", other.path().toLocal8Bit());
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("/b"));
    qputenv("HOME", home);
    EXPECT_TRUE(QFile::exists(other.path() + QStringLiteral("/.config/Tavrel/Tavrel.ini")));

    qputenv("XDG_CONFIG_HOME", TestEnvironment::settingsFolder().toLocal8Bit());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath")),
              QStringLiteral("/a"));
}
