/*
 * Tests the Settings store, addressed by application, section and key. Section and key names match
 * without regard to case and keep their first spelling, values come back exactly, keys or whole
 * sections can be deleted, and the store's location follows XDG_CONFIG_HOME, or HOME without it,
 * at every call. Changes leave the file readable by its owner alone (0600), in folders it creates
 * as 0700. TestEnvironment points XDG_CONFIG_HOME at settingsFolder(), and the tests assume each
 * starts with no store file.
 */
#include "platform/system/settings.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// The store's folder and .ini file under the config folder are named after this application name.
const QString app = QStringLiteral("Tavrel");
}

TEST(Settings, NamesMatchWithoutRegardToCase)
{
    Settings::SaveSetting(app, QStringLiteral("Database"), QStringLiteral("LvxDatabaseId"),
                          QStringLiteral("7"));
    // Both the section and the key are read back under spellings that differ from the ones saved.
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("DATABASE"), QStringLiteral("LvxDatabaseID")),
              QStringLiteral("7"));

    // Writing under another case changes the one stored key instead of adding a second.
    Settings::SaveSetting(app, QStringLiteral("database"), QStringLiteral("LVXDATABASEID"),
                          QStringLiteral("8"));
    const auto all = Settings::GetAllSettings(app, QStringLiteral("Database"));
    ASSERT_EQ(all.size(), 1);
    // Still one entry, which keeps the first spelling of the key but holds the new value.
    EXPECT_EQ(all.first().first, QStringLiteral("LvxDatabaseId"));
    EXPECT_EQ(all.first().second, QStringLiteral("8"));
}

TEST(Settings, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"),
                                   QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    // With no default given, a missing value comes back as an empty string.
    EXPECT_TRUE(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"))
                    .isEmpty());
    // A different key in the same section does not satisfy a read of AppPath.
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("Other"),
                          QStringLiteral("x"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"),
                                   QStringLiteral("d")),
              QStringLiteral("d"));
    // Another application name has its own store, so the key saved under app is not seen there.
    EXPECT_EQ(Settings::GetSetting(QStringLiteral("Other"), QStringLiteral("General"),
                                   QStringLiteral("Other"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(Settings, ValuesRoundTripExactly)
{
    // Each value holds something an INI line could misread: an empty or padded string, separators,
    // comment marks, quotes, backslashes, an @Variant prefix, brackets, line breaks, non-ASCII
    // text and percent signs.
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
        // A default that must not appear means that even the empty value reads back as stored and
        // not as missing.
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

    // Deleting matches without regard to case and removes Left alone, leaving Top.
    Settings::DeleteSetting(app, QStringLiteral("position"), QStringLiteral("LEFT"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Position"), QStringLiteral("Left"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Position"), QStringLiteral("Top")),
              QStringLiteral("2"));

    // With no key, the whole section goes; the Trend section keeps its own key named Top.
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
    // During tests XDG_CONFIG_HOME points at settingsFolder(), so the file appears there.
    EXPECT_TRUE(QFile::exists(TestEnvironment::settingsFolder() + QStringLiteral("/Tavrel/Tavrel.ini")));

    QTemporaryDir other;
    // Pointing XDG_CONFIG_HOME at an empty folder hides the saved value, which shows the path is
    // worked out again at each call.
    qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Without XDG_CONFIG_HOME the store lives in ~/.config.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", other.path().toLocal8Bit());
    Settings::SaveSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"), QStringLiteral("/b"));
    // HOME is restored before the check; the file was written under the temporary folder's
    // .config.
    qputenv("HOME", home);
    EXPECT_TRUE(QFile::exists(other.path() + QStringLiteral("/.config/Tavrel/Tavrel.ini")));

    // Restoring XDG_CONFIG_HOME brings the first store back, with its "/a".
    qputenv("XDG_CONFIG_HOME", TestEnvironment::settingsFolder().toLocal8Bit());
    EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("General"), QStringLiteral("AppPath")),
              QStringLiteral("/a"));
}

namespace {

// The permission bits of a file or folder; -1 when it does not exist.
int modeOf(const QString &path)
{
    struct stat info;
    // 07777 keeps the permission bits together with setuid, setgid and sticky, so a private file
    // reads as 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets the process's file-creation mask for the life of the object.
class CreationMask {
public:
    // umask returns the mask it replaces, which the destructor puts back; copying is deleted so
    // the mask is restored exactly once.
    explicit CreationMask(mode_t mask) : previous(::umask(mask)) {}
    ~CreationMask() { ::umask(previous); }
    CreationMask(const CreationMask &) = delete;
    CreationMask &operator=(const CreationMask &) = delete;

private:
    mode_t previous;
};

} // namespace

// The store holds the server password: after any change its file is readable by its owner
// alone, whatever mode it had, and the folders it creates on the way are the owner's alone.
TEST(Settings, EveryChangeLeavesTheFileToItsOwnerAlone)
{
    // Under mask 022 new files would come out 0644 and folders 0755, so the 0600 and 0700 seen
    // below have to come from the store itself.
    CreationMask usual(022);
    const QString folder = TestEnvironment::settingsFolder() + QStringLiteral("/Tavrel");
    const QString file = Settings::storeFile(app);
    const auto savePassword = [] {
        Settings::SaveSetting(app, QStringLiteral("Database"), QStringLiteral("ServerPassword"),
                              QStringLiteral("secret"));
    };
    const auto deleteKey = [] {
        Settings::DeleteSetting(app, QStringLiteral("Trend"), QStringLiteral("Top"));
    };
    const struct {
        const char *name;
        int modeBefore;   // -1: no file yet
        std::function<void()> change;
    } cases[] = {
        {"a first value", -1, savePassword},
        {"a value into a world-readable file", 0644, savePassword},
        {"a deletion from a world-readable file", 0644, deleteKey},
        {"a value into a file others may write", 0666, savePassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no store folder at all.
        QDir(folder).removeRecursively();
        if (c.modeBefore >= 0) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // Existing keys in Trend; the later read of Kept shows a change keeps what it does not
            // touch.
            old.write("[Trend]\nTop=3\nKept=1\n");
            old.close();
            // chmod sets the starting mode exactly, whatever the creation mask.
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.modeBefore)), 0);
        }
        c.change();
        EXPECT_EQ(modeOf(file), 0600);
        // The folder's mode is checked only when the store created it; in the other cases mkpath
        // here made it.
        if (c.modeBefore < 0)
            EXPECT_EQ(modeOf(folder), 0700);
        else
            EXPECT_EQ(Settings::GetSetting(app, QStringLiteral("Trend"), QStringLiteral("Kept")),
                      QStringLiteral("1"));
    }

    // Without XDG_CONFIG_HOME both folders the store creates under the home folder are private.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    savePassword();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", TestEnvironment::settingsFolder().toLocal8Bit());
    // The temporary home is empty, so the store creates both .config and its own folder, and both
    // have to be private.
    EXPECT_EQ(modeOf(home.path() + QStringLiteral("/.config")), 0700);
    EXPECT_EQ(modeOf(home.path() + QStringLiteral("/.config/Tavrel")), 0700);
    EXPECT_EQ(modeOf(home.path() + QStringLiteral("/.config/Tavrel/Tavrel.ini")), 0600);
}

TEST(Settings, ADeletionFromNoStoreMakesNoFile)
{
    Settings::DeleteSetting(app, QStringLiteral("General"), QStringLiteral("AppPath"));
    Settings::DeleteSetting(app, QStringLiteral("General"));
    // storeFile gives the path even when no file exists; deleting from no store must not create an
    // empty one.
    EXPECT_FALSE(QFile::exists(Settings::storeFile(app)));
}
