// A connection registry in the test's program folder with the demo database as its active
// registration, and measurement files beside it, for the dialogs of the registry.
#pragma once

#include "platform/system/settings.h"
#include "platform/views/forms/list_items_view.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

class RegistryDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ConnectionFixtures::createAndOpenRegistry();
        ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
        globals().ActiveRegisterID = 1;
    }

    QString file(const QString &name) const
    {
        return QDir(TestEnvironment::programFolder()).filePath(name);
    }
    // A measurement file made by the program's builder, registered under a display name.
    int registerFile(const QString &displayName, const QString &fileName)
    {
        ConnectionFixtures::makeMeasurementFile(file(fileName));
        return ConnectionFixtures::addRegistration(displayName, 4, file(fileName),
                                                   QStringLiteral("MS Access"));
    }

    // The RegisterID of the active registration, as the per-user setting holds it.
    static QString activeSetting()
    {
        return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                    QStringLiteral("LvxDatabaseID"), QStringLiteral("(missing)"));
    }

    // Display name and small picture of each row of a list, "TDemo:27".
    static QStringList shown(const ListItemsView &view)
    {
        QStringList rows;
        for (const QString &key : view.list().keys()) {
            const ListRow row = view.list().row(key);
            rows << row.text() + QLatin1Char(':') + QString::number(row.smallIcon());
        }
        return rows;
    }
    // A click on a row of a dialog's list; the dialog is shown first when it is not.
    static void select(ListItemsView &view, int row)
    {
        QWidget *dialog = view.window();
        if (!dialog->isVisible()) {
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        ASSERT_TRUE(WindowClicks::clickRows(&view, {view.list().keys().at(row)}));
        ASSERT_EQ(view.list().selectedKeys(), QStringList{view.list().keys().at(row)});
    }

    ScopedPrompter prompts;
};
