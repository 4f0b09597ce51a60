/*
 * Tests the About dialog: its version line follows the ServicePack setting stored under
 * Tavrel/General, its captions come from the messages database once translation is set up in a
 * chosen language, and Return or Escape hides it after it showed centred at a fixed size. Each
 * test writes the setting or sets up translation first and only then constructs a fresh frmAbout.
 */
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "shared/translation.h"
#include "shell/forms/frmAbout.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

void setServicePack(const QString &value)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                          QStringLiteral("ServicePack"), value);
}

} // namespace

TEST(frmAbout, ShowsTitleVersionAndServicePack)
{
    struct Case {
        const char *stamp;   // nullptr: never stamped
        const char *version;
    };
    const Case cases[] = {
        {nullptr, "Version: 3.0.0"},
        {"0", "Version: 3.0.0"},
        {"18", "Version: 3.0.0  (SP18)"},   // what every start stamps
        {"", "Version: 3.0.0  (SP)"},
    };
    // The cases run in order and the saved setting stays from one to the next, so the
    // never-stamped case must come first; "0" adds nothing, "18" adds "  (SP18)", and an empty
    // stamp still adds "  (SP)".
    for (const Case &c : cases) {
        if (c.stamp)
            setServicePack(QString::fromUtf8(c.stamp));
        frmAbout about;
        EXPECT_EQ(about.lblVersion->text(), QString::fromUtf8(c.version)) << c.version;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tavrel"));
        EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Tavrel"));
        EXPECT_EQ(about.cmdOK->text(), QStringLiteral("Ok"));
    }
}

TEST(frmAbout, CaptionsComeFromTheMessagesDatabase)
{
    // Ids 72, 91 and 275 each hold two texts; language 2 picks the second, so the title becomes
    // "Info Tavrel" and the version label becomes "Fassung: 3.0.0".
    ASSERT_TRUE(TestMessages::create({{72, {"About", "Info"}},
                                      {91, {"Ok", "Gut"}},
                                      {275, {"Version", "Fassung"}}}));
    TestMessages::useLanguage(2);
    // The expected row count matches the three rows created above.
    ModShare::SetExpectedMessageRows(3);
    ModShare::InitTranslation();

    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info Tavrel"));
    EXPECT_EQ(about.cmdOK->text(), QStringLiteral("Gut"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Fassung: 3.0.0"));
}

TEST(frmAbout, EnterAndEscapeCloseItCentredOnTheScreen)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about;
        // In the second round the first dialog has already been destroyed, so the lookup by name
        // must find only the current one.
        EXPECT_EQ(Forms::byName(QStringLiteral("frmAbout")), QList<QObject *>{&about});
        EXPECT_TRUE(about.cmdOK->isDefault());
        about.show();
        EXPECT_EQ(about.frameGeometry().center(),
                  about.screen()->availableGeometry().center());
        EXPECT_EQ(about.minimumSize(), about.maximumSize());   // a fixed dialog

        // The key goes straight to the dialog, and either key must leave it hidden.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&about, &press);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}
