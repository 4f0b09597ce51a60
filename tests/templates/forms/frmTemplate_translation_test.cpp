// The template library in translate mode 2: a question whose text is not yet translated asks the
// user for the translation, at the key that brings the question.
#include "database/schema/create_database_dao.h"
#include "platform/sql/sql_connection.h"
#include "shared/translation.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "templates/forms/frmTemplate.h"
#include "templates/template_file.h"
#include "template_windows.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace TemplateWindows;

// The messages database refuses the answer (a constraint of its own): the refusal is told with
// the database named and the engine's reason, and the question comes again holding the answer.
// Cancel leaves the message untranslated, and the Delete key's question comes in English; the
// next Delete, the cause gone, asks again, stores the answer typed and asks its question in it.
TEST(TemplateLibraryTranslation, AnAnswerTheMessagesDatabaseRefusesIsToldAndOfferedAgain)
{
    ScopedPrompter prompts;
    const QString messages = TestMessages::defaultPath();
    ASSERT_TRUE(TestMessages::create({{4, {"Hz", "Hz"}},
                                      {5, {"RPM", "U/min"}},
                                      {246, {"Remove template", QVariant()}}}));
    ASSERT_TRUE(TestMessages::exec(
        messages, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Translate "
                                  "BEGIN SELECT RAISE(ABORT, 'not here'); END")}));
    TestMessages::useLanguage(2, 2);
    ModShare::SetExpectedMessageRows(3);
    ModShare::InitTranslation();

    modCreateDatabaseDAO::CreateTemplate(Templates::DefaultTemplateFile());
    {
        QString error;
        const auto file = SqlConnection::openSqlite(Templates::DefaultTemplateFile(), &error);
        ASSERT_TRUE(file) << error.toStdString();
        ASSERT_TRUE(file->exec("INSERT INTO Machine (Name) VALUES ('Fan'), ('Pump')"));
    }

    const QString question = QStringLiteral(
        "Please translate the follow English message in your language: \n\nRemove template");
    const QString title = QStringLiteral("Tavrel message #246");
    const QString answer = QStringLiteral("Vorlage entfernen: ");
    const QString refused = QStringLiteral("The database \"") + QDir::toNativeSeparators(messages)
                            + QStringLiteral("\" refused the translation.\r\n\r\n"
                                             "not here Unable to fetch row");
    const auto removeQuestion = [](const QString &start) {
        return start + QStringLiteral("Fan from the database?");
    };

    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", "Pump"}));
        prompts.expectInput(question, title, answer)
            .expectMessage(refused, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK)
            .expectInput(question, title, std::nullopt, answer)
            .expectMessage(removeQuestion(QStringLiteral("Remove template")), MsgButtons::YesNo,
                           MsgIcon::Exclamation, 1, MsgResult::No);
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        prompts.verifyDone();
        EXPECT_TRUE(TestMessages::value(246, QStringLiteral("Lang2")).isNull());

        EXPECT_TRUE(TestMessages::exec(messages, {QStringLiteral("DROP TRIGGER refuse")}));
        prompts.expectInput(question, title, answer)
            .expectMessage(removeQuestion(answer), MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                           MsgResult::No);
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        prompts.verifyDone();
        EXPECT_EQ(TestMessages::value(246, QStringLiteral("Lang2")), QVariant(answer));

        // Stored: the next question comes in it without asking.
        prompts.expectMessage(removeQuestion(answer), MsgButtons::YesNo, MsgIcon::Exclamation, 1,
                              MsgResult::Yes);
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        prompts.verifyDone();
        EXPECT_EQ(names(shown.lvListView), QStringList({"Pump"}));
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    prompts.verifyDone();
}
