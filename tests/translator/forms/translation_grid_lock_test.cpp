// The translators' grid while another program holds the messages database locked: what it
// could not read or write is told, never shown as nothing and never dropped.
#include "platform/sql/lock_wait.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "translator/forms/translation_grid_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class TranslationGridLockTest : public TranslationGridTest {
protected:
    QString path = TranslatorFixture::messagesPath(folder);
    QString locked = QStringLiteral("The database \"") + path
                     + QStringLiteral("\" is locked by another program.");
    FileLockHolder otherProgram;

    QVariant stored(int number, const char *column)
    {
        return TestMessages::value(number, QString::fromLatin1(column), path);
    }

    // Types a text into a cell of the grid and ends it with Enter: the row stays current.
    void typeIntoCell(frmTranslateLVX &window, int row, int column, const QString &text)
    {
        clickCell(window, row, column);
        UserEvents::type(window.grid(), text.left(1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(editor)) << "the cell takes typing";
        UserEvents::type(editor, text.mid(1));
        UserEvents::key(editor, Qt::Key_Return);
        // The grid takes the text once the editor has closed, in the next turn of the loop.
        UserEvents::settle();
    }

    // The editor started as at start-up, and then another program locks the database before
    // the grid has read it.
    std::unique_ptr<frmTranslateLVX> openLockedAfterTheStart()
    {
        TranslatorFixture::makeMainProgram(folder);
        state.MainProgramFolder = folder;
        QString error;
        state.MessagesConnection = modTranslate::openMessagesDatabase(folder, &error);
        EXPECT_TRUE(state.MessagesConnection) << error.toStdString();
        EXPECT_EQ(otherProgram.lockDatabase(path), QString());
        // The read that fails here is not what these tests time.
        LockWait::NoWait noWait;
        auto window = std::make_unique<frmTranslateLVX>(state);
        EXPECT_TRUE(WindowClicks::showWindow(window.get()));
        UserEvents::settle();
        return window;
    }

    QString cell(frmTranslateLVX &window, int row, int column)
    {
        return window.messages()->data(window.messages()->index(row, column)).toString();
    }
};

} // namespace

// A write the lock refused is told once, at the change of row; the text stays in the grid, the
// other rows can still be typed into, and the next change of row after the lock writes them all.
TEST_F(TranslationGridLockTest, ARefusedWriteIsToldAndTheTextsAreWrittenAtTheNextChangeOfRow)
{
    auto window = open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WindowClicks::click(window->option(2)));
    typeIntoCell(*window, 2, 2, QStringLiteral("Speichern"));

    ASSERT_EQ(otherProgram.lockDatabase(path), QString());
    ScopedPrompter prompts;
    prompts.expectMessage(locked + QStringLiteral("\nWhat you typed stays in the grid and is saved "
                                                  "when you move to another row."),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    UserEvents::key(window->grid(), Qt::Key_Down);
    UserEvents::settle();
    prompts.verifyDone();
    EXPECT_EQ(cell(*window, 2, 2), QStringLiteral("Speichern"));
    EXPECT_EQ(window->grid()->currentIndex(), window->messages()->index(3, 2));

    // The row the move reached is typed into as any other.
    typeIntoCell(*window, 3, 2, QStringLiteral("Zwölf neu"));
    EXPECT_EQ(cell(*window, 3, 2), QStringLiteral("Zwölf neu"));

    ASSERT_TRUE(otherProgram.release());
    EXPECT_TRUE(stored(3, "Lang2").isNull()) << "nothing is written while the row stays current";
    UserEvents::key(window->grid(), Qt::Key_Up);
    UserEvents::settle();
    EXPECT_EQ(stored(3, "Lang2"), QVariant(QStringLiteral("Speichern")));
    EXPECT_EQ(stored(12, "Lang2"), QVariant(QStringLiteral("Zwölf neu")));
    EXPECT_EQ(stored(2, "Lang2"), QVariant(QStringLiteral("Öffnen"))) << "a row not typed into";
}

// Locked between the start and the grid's read: the window says so once, in a box and where the
// grid would stand, takes no typing into names it does not hold, and reads at the first click
// after the other program let go.
TEST_F(TranslationGridLockTest, MessagesTheLockKeptOutAreToldAndReadAtTheNextClick)
{
    const QString told = locked + QStringLiteral("\nThe messages are read again when you next "
                                                 "click in this window.");
    ScopedPrompter prompts;
    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    auto window = openLockedAfterTheStart();
    prompts.verifyDone();
    EXPECT_FALSE(window->grid()->isEnabled());
    EXPECT_TRUE(window->unreadNotice()->isVisible());
    EXPECT_EQ(window->unreadNotice()->text(), told);
    EXPECT_EQ(window->unreadNotice()->geometry(), window->grid()->geometry());
    EXPECT_TRUE(window->nameBox(3)->isReadOnly());
    EXPECT_EQ(window->searchFrame()->title(), QStringLiteral("Search in No. - "));
    EXPECT_FALSE(window->searchButton()->isEnabled());

    // A click while the lock holds tries again and leaves the notice; the box is not repeated.
    ASSERT_TRUE(WindowClicks::click(window->option(3)));
    UserEvents::settle();
    EXPECT_TRUE(window->unreadNotice()->isVisible());

    ASSERT_TRUE(otherProgram.release());
    ASSERT_TRUE(WindowClicks::click(window->option(4)));
    UserEvents::settle();
    EXPECT_TRUE(window->grid()->isEnabled());
    EXPECT_FALSE(window->unreadNotice()->isVisible());
    EXPECT_EQ(window->messages()->rowCount(), 6);
    EXPECT_EQ(window->nameBox(4)->text(), QStringLiteral("Italiano"));
    EXPECT_FALSE(window->nameBox(4)->isReadOnly());
    EXPECT_EQ(header(*window, 4), QStringLiteral("Italiano"));
    EXPECT_EQ(shownColumns(*window), (QList<int>{0, 1, 4, 7}));
    EXPECT_EQ(window->grid()->currentIndex(), window->messages()->index(0, 1));
}

// Names the window never read are not written over the database's at closing; the language
// dialog shows them as the database holds them, or says that they could not be read.
TEST_F(TranslationGridLockTest, NamesTheLockKeptOutAreNotOverwrittenAtClosing)
{
    for (const bool stillLocked : {false, true}) {
        SCOPED_TRACE(stillLocked ? "locked at closing" : "let go before closing");
        QFile::remove(path);
        ScopedPrompter prompts;
        prompts.expectMessage(locked + QStringLiteral("\nThe messages are read again when you "
                                                      "next click in this window."),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        auto window = openLockedAfterTheStart();
        if (!stillLocked) {
            ASSERT_TRUE(otherProgram.release());
        }
        QStringList dialogNames;
        QString placeholder;
        whenDialogShows([&](frmSetLang &dialog) {
            dialogNames = {dialog.nameBox(1)->text(), dialog.nameBox(2)->text()};
            placeholder = dialog.nameBox(2)->placeholderText();
            WindowClicks::click(dialog.okButton());
        });
        WindowClicks::closeWindow(window.get());
        prompts.verifyDone();
        if (stillLocked) {
            EXPECT_EQ(dialogNames, QStringList({QString(), QString()}));
            EXPECT_EQ(placeholder, QStringLiteral("(could not be read)"));
            ASSERT_TRUE(otherProgram.release());
        } else {
            EXPECT_EQ(dialogNames, QStringList({QStringLiteral("English"), QStringLiteral("Deutsch")}));
        }
        EXPECT_EQ(stored(1, "Lang1"), QVariant(QStringLiteral("English")));
        EXPECT_EQ(stored(1, "Lang2"), QVariant(QStringLiteral("Deutsch")));
    }
}

// Closing with texts and names the lock keeps out asks before losing them. No, the default,
// keeps the window and what was typed in it, and a later close stores them once the other
// program let go; Yes closes without them.
TEST_F(TranslationGridLockTest, ClosingAsksBeforeLosingWhatTheLockKeepsOut)
{
    struct Case {
        const char *what;
        MsgResult answer;   // to "Close the window without them?"
        bool kept;
    } cases[] = {
        {"kept in the window, stored at the next close", MsgResult::No, true},
        {"closed without them", MsgResult::Yes, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        auto window = open();
        ASSERT_TRUE(window);
        ASSERT_TRUE(WindowClicks::click(window->option(2)));
        typeIntoCell(*window, 1, 2, QStringLiteral("Auf"));
        UserEvents::retype(window->nameBox(4), QStringLiteral("Ital"));
        ASSERT_EQ(otherProgram.lockDatabase(path), QString());

        QString dialogName;
        auto answerDialog = [&] {
            whenDialogShows([&](frmSetLang &dialog) {
                dialogName = dialog.nameBox(4)->text();
                WindowClicks::click(dialog.okButton());
            });
        };
        {
            ScopedPrompter prompts;
            prompts.expectMessage(locked + QStringLiteral("\nYour changes are not saved.\n\n"
                                                          "Close the window without them?"),
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 2, c.answer);
            if (!c.kept)
                answerDialog();
            WindowClicks::closeWindow(window.get());
            prompts.verifyDone();
        }
        if (c.kept) {
            EXPECT_TRUE(window->isVisible());
            ASSERT_TRUE(state.MessagesConnection) << "the window stays with its database";
            EXPECT_EQ(cell(*window, 1, 2), QStringLiteral("Auf"));
            EXPECT_EQ(window->nameBox(4)->text(), QStringLiteral("Ital"));
            ASSERT_TRUE(otherProgram.release());
            ScopedPrompter quiet;
            answerDialog();
            WindowClicks::closeWindow(window.get());
            quiet.verifyDone();
        }
        EXPECT_FALSE(state.MessagesConnection);
        otherProgram.release();
        EXPECT_EQ(dialogName, c.kept ? QStringLiteral("Ital") : QStringLiteral("Italiano"));
        EXPECT_EQ(stored(2, "Lang2"), QVariant(c.kept ? QStringLiteral("Auf") : QStringLiteral("Öffnen")));
        EXPECT_EQ(stored(1, "Lang4"), QVariant(c.kept ? QStringLiteral("Ital") : QStringLiteral("Italiano")));
        window.reset();
        EXPECT_EQ(stored(2, "Lang2"), QVariant(c.kept ? QStringLiteral("Auf") : QStringLiteral("Öffnen")))
            << "what the user let go is not written behind the user's back";
    }
}
