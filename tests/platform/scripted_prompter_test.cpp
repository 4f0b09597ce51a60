/*
 * Checks the scripted prompter that tests install in place of real dialogs. Expectations are
 * queued with expect* calls, and each dialog, asked through prompter() or on the object itself,
 * uses up the next one in order; every dialog is recorded in log(). A mismatched dialog fails the
 * test and gets the answer that does least, an unexpected one fails and is cancelled, and one of
 * another kind fails without using up the script. verifyDone reports expectations never used,
 * once, and ScopedPrompter makes itself what prompter() returns.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A question box with no title, the given buttons and default button 1, the shape the expectations
// in these tests use.
MessageRequest box(const QString &text, MsgButtons buttons = MsgButtons::YesNo)
{
    return MessageRequest{text, {}, buttons, MsgIcon::Question, 1};
}

} // namespace

TEST(ScriptedPrompter, AnswersMatchingDialogsInOrderAndLogsThem)
{
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo,
                          MsgIcon::Question, 1, MsgResult::Yes)
        .expectInput(QStringLiteral("Name:"), QStringLiteral("New plant"), QStringLiteral(" P1 "))
        .expectSaveFile(QStringLiteral("Save"), QStringLiteral("CSV|*.csv"), QStringLiteral("/x.csv"))
        .expectColor(QColor(Qt::red));

    // Each call here has to meet the next expectation in the chain, in the order the chain was
    // built.
    EXPECT_EQ(prompter().message(box(QStringLiteral("Exit this program?"))), MsgResult::Yes);
    EXPECT_EQ(prompter().input(InputRequest{QStringLiteral("Name:"), QStringLiteral("New plant"), {}}),
              QStringLiteral(" P1 "));
    FileRequest save;
    save.title = QStringLiteral("Save");
    save.filter = QStringLiteral("CSV|*.csv");
    // The save expectation sets no folder, so initialFolder does not take part in matching; the
    // log still keeps it, as checked below.
    save.initialFolder = QStringLiteral("/data");
    EXPECT_EQ(prompter().saveFile(save), QStringLiteral("/x.csv"));
    // The dialog is opened on blue, but the answer comes from the script (red), while the log
    // records the blue that was passed in.
    EXPECT_EQ(prompter().chooseColor(Qt::blue), QColor(Qt::red));
    prompts.verifyDone();

    // One log entry per dialog, in the order shown, so entry 2 is the save dialog and entry 3 the
    // colour dialog.
    ASSERT_EQ(prompts.log().size(), 4u);
    EXPECT_EQ(prompts.log()[2].file.initialFolder, QStringLiteral("/data"));
    EXPECT_EQ(prompts.log()[3].initialColor, QColor(Qt::blue));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Exit this program?")});
}

TEST(ScriptedPrompter, EmptyTitleStandsForTheProgramTitle)
{
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Hi"), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    // The request carries an empty title yet matches an expectation of programTitle(): an empty
    // title counts as the program title.
    prompts.expectInput(QStringLiteral("Q"), programTitle(), std::nullopt);
    // Here the expectation has no title and the call passes programTitle() explicitly, the same
    // rule seen from the other side.
    prompter().message(QStringLiteral("Hi"), MsgButtons::OK, MsgIcon::None, 1, programTitle());
    EXPECT_EQ(prompter().input(InputRequest{QStringLiteral("Q"), {}, {}}), std::nullopt);
}

// A box whose text, icon, title or default button differs fails the test and gets the answer
// that does the least.
TEST(ScriptedPrompter, MismatchFailsWithBothTextsAndAnswersSafely)
{
    struct Case {
        MessageRequest actual;
        MsgResult safe;
    };
    // Each case changes one thing from the scripted box: the text, the icon, the default button,
    // the title, and last the buttons; safe is No for Yes/No and Cancel once Cancel is offered.
    const Case cases[] = {
        {box(QStringLiteral("Delete it now?")), MsgResult::No},
        {MessageRequest{QStringLiteral("Delete it?"), {}, MsgButtons::YesNo, MsgIcon::Exclamation, 1},
         MsgResult::No},
        {MessageRequest{QStringLiteral("Delete it?"), {}, MsgButtons::YesNo, MsgIcon::Question, 2},
         MsgResult::No},
        {MessageRequest{QStringLiteral("Delete it?"), QStringLiteral("Other"), MsgButtons::YesNo,
                        MsgIcon::Question, 1},
         MsgResult::No},
        {box(QStringLiteral("Delete it?"), MsgButtons::YesNoCancel), MsgResult::Cancel},
    };
    for (const Case &c : cases) {
        ScriptedPrompter prompts;
        prompts.expectMessage(QStringLiteral("Delete it?"), MsgButtons::YesNo, MsgIcon::Question, 1,
                              MsgResult::Yes);
        // Seeded with Yes, so the check below shows that the prompter's own answer replaced it.
        MsgResult answer = MsgResult::Yes;
        // The failure message must contain the expected text "Delete it?".
        EXPECT_NONFATAL_FAILURE(answer = prompts.message(c.actual), "Delete it?");
        EXPECT_EQ(answer, c.safe) << c.actual.text.toStdString();
        prompts.verifyDone();   // the mismatched box used up its expectation
    }
}

TEST(ScriptedPrompter, UnexpectedDialogFailsAndCancels)
{
    ScriptedPrompter prompts;
    // Seeded with a value, so the nullopt check shows the input box was cancelled.
    std::optional<QString> answer = QStringLiteral("x");
    // The failure names the dialog's position in the run (#1) and its kind.
    EXPECT_NONFATAL_FAILURE(answer = prompts.input(InputRequest{QStringLiteral("Name:"), {}, {}}),
                            "Unexpected dialog #1: input box");
    EXPECT_EQ(answer, std::nullopt);
    // An unscripted font dialog fails too, and returns no font.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(prompts.chooseFont(QFont()), std::nullopt), "font dialog");
}

// A dialog of another kind than expected leaves the script in place for the next one.
TEST(ScriptedPrompter, DialogOfAnotherKindKeepsTheScript)
{
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Saved"), MsgButtons::OK, MsgIcon::Information, 1,
                          MsgResult::OK);
    // Asking for a folder while a message box is expected fails by naming the expected kind, yet
    // the message expectation stays and answers the next call.
    EXPECT_NONFATAL_FAILURE(prompts.chooseFolder(QStringLiteral("Pick"), {}),
                            "Expected message box");
    EXPECT_EQ(prompts.message(QStringLiteral("Saved"), MsgButtons::OK, MsgIcon::Information),
              MsgResult::OK);
}

TEST(ScriptedPrompter, ExpectationsNeverAskedFail)
{
    ScriptedPrompter prompts;
    prompts.expectOpenFile(QStringLiteral("Open"), QStringLiteral("All|*.*"), std::nullopt);
    // verifyDone fails for an expectation never used; the second call passes, so each leftover is
    // reported once.
    EXPECT_NONFATAL_FAILURE(prompts.verifyDone(), "never shown");
    prompts.verifyDone();   // reported once only
}

TEST(ScriptedPrompter, AnswerThatIsNoButtonOfTheBoxFails)
{
    ScriptedPrompter prompts;
    // The failure comes at scripting time, because Yes is not among the buttons of an OK box.
    EXPECT_NONFATAL_FAILURE(prompts.expectMessage(QStringLiteral("Saved"), MsgButtons::OK,
                                                  MsgIcon::None, 1, MsgResult::Yes),
                            "not a button");
    // Any further failure when the box is shown would fail this test, as it sits outside
    // EXPECT_NONFATAL_FAILURE.
    prompts.message(QStringLiteral("Saved"));
}

TEST(ScriptedPrompter, ScopedPrompterInstallsItself)
{
    ScopedPrompter prompts;
    // Construction alone makes prompter() return this object.
    EXPECT_EQ(&prompter(), &prompts);
}
