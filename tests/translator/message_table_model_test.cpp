#include "platform/sql/sql_connection.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"
#include "translator/message_table_model.h"
#include "translator/messages_fixture.h"
#include "translator/translator_start.h"

#include <gtest/gtest.h>

namespace {

class MessageTableModelTest : public testing::Test {
protected:
    QString folder = TestEnvironment::programFolder() + QStringLiteral("/main");
    QString path = TranslatorFixture::messagesPath(folder);
    std::unique_ptr<SqlConnection> connection;

    void SetUp() override
    {
        TranslatorFixture::makeMainProgram(folder);
        QString error;
        connection = modTranslate::openMessagesDatabase(folder, &error);
        ASSERT_TRUE(connection) << error.toStdString();
    }

    // The row of message `number` in the model, -1 when it is not there.
    static int rowOf(const MessageTableModel &model, int number)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, MessageTableModel::NumberColumn)).toInt() == number)
                return row;
        }
        return -1;
    }
};

} // namespace

// What a cell is handed without a change of its text is no edit: an editor opened and closed on
// an empty cell leaves it Null, which tells the main program that the language lacks the message.
TEST_F(MessageTableModelTest, OnlyAChangedTextIsAnEdit)
{
    MessageTableModel model(connection.get());
    ASSERT_TRUE(model.load());
    const int row = rowOf(model, 3);   // Lang2 Null, Lang3 "Enregistrer"
    ASSERT_GE(row, 0);
    struct Case {
        int column;
        QVariant handed;
        bool edit;
    } cases[] = {
        {2, QString(), false},
        {2, QStringLiteral(""), false},
        {3, QStringLiteral("Enregistrer"), false},
        {0, 99, false},                       // the number is not edited
        {MessageTableModel::DescriptionColumn, QStringLiteral("x"), false},
        {3, QStringLiteral("Enregistrer "), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        model.setData(model.index(row, c.column), c.handed);
        EXPECT_EQ(model.hasUnsavedEdits(), c.edit);
    }
}

// Only the texts typed are written: a text another program wrote meanwhile into another
// language of the same message stays.
TEST_F(MessageTableModelTest, StoringWritesTheTypedTextsOnly)
{
    MessageTableModel model(connection.get());
    ASSERT_TRUE(model.load());
    const int row = rowOf(model, 20);
    const QVariant otherMessage = TestMessages::value(21, QStringLiteral("Lang4"), path);
    ASSERT_TRUE(model.setData(model.index(row, 4), QStringLiteral("Trova")));
    ASSERT_TRUE(TestMessages::exec(path, {QStringLiteral("UPDATE Translate SET Lang2 = 'andere' "
                                                         "WHERE NrCrt = 20")}));
    ASSERT_TRUE(model.storeEdits());
    EXPECT_FALSE(model.hasUnsavedEdits());
    EXPECT_EQ(TestMessages::value(20, QStringLiteral("Lang4"), path), QVariant(QStringLiteral("Trova")));
    EXPECT_EQ(TestMessages::value(20, QStringLiteral("Lang2"), path), QVariant(QStringLiteral("andere")));
    EXPECT_EQ(TestMessages::value(21, QStringLiteral("Lang4"), path), otherMessage);
}
