// The translators' grid window opened on a main program's folder made for the test, with the
// clicks and answers its tests share.
#pragma once

#include "platform/system/settings.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "translator/forms/frmSetLang.h"
#include "translator/forms/frmTranslateLVX.h"
#include "translator/forms/translator_program.h"
#include "translator/message_table_model.h"
#include "translator/messages_fixture.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class TranslationGridTest : public testing::Test {
protected:
    // Each test uses a main-program folder under the test's program folder, with its ini file
    // inside.
    QString folder = TestEnvironment::programFolder() + QStringLiteral("/main");
    QString ini = folder + QStringLiteral("/Tavrel.ini");
    modTranslate::EditorState state;

    void SetUp() override
    {
        // Stores the folder as AppPath under Tavrel/General before each test, so the setting names
        // this test's folder.
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                              QStringLiteral("AppPath"), folder);
    }

    // Builds the main program from iniText, then opens the editor through the shared state, shows
    // it and waits until it is active. The window may come back null, so callers assert on it.
    std::unique_ptr<frmTranslateLVX> open(const QByteArray &iniText = TranslatorFixture::DefaultIni)
    {
        TranslatorFixture::makeMainProgram(folder, iniText);
        auto window = modTranslate::OpenEditor(state);
        EXPECT_TRUE(window);
        if (window) {
            EXPECT_TRUE(WindowClicks::showWindow(window.get()));
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        return window;
    }

    QString header(frmTranslateLVX &window, int column)
    {
        return window.messages()->headerData(column, Qt::Horizontal).toString();
    }

    // The indexes of the model's columns that the grid does not hide.
    QList<int> shownColumns(frmTranslateLVX &window)
    {
        QList<int> shown;
        for (int column = 0; column < window.messages()->columnCount(); ++column) {
            if (!window.grid()->isColumnHidden(column))
                shown << column;
        }
        return shown;
    }

    // Clicks in the middle of a cell of the grid.
    void clickCell(frmTranslateLVX &window, int row, int column)
    {
        const QModelIndex index = window.messages()->index(row, column);
        // Scrolls the cell into view first, so that its visual rect lies inside the viewport
        // before the click.
        window.grid()->scrollTo(index);
        UserEvents::click(window.grid()->viewport(), window.grid()->visualRect(index).center());
    }

    // Answers the default-language dialog when it shows: `answer` acts on it.
    void whenDialogShows(const std::function<void(frmSetLang &)> &answer)
    {
        // The dialog is modal and blocks the caller, so a 10 ms timer polls for it. Install it
        // before the action that opens the dialog. On the first tick where a frmSetLang is the
        // active modal widget, the timer stops and is deleted later rather than inside its own
        // slot, and then `answer` runs.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            if (auto *dialog = qobject_cast<frmSetLang *>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
            }
        });
        poll->start();
    }
};

