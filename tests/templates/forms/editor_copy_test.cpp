// Copy, paste, copy from and to the template library and the picture zoom of the database
// editor, driven through its tree popup and buttons.
#include "database/schema/create_database_dao.h"
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "templates/forms/frmPictView.h"
#include "templates/forms/frmTemplate.h"
#include "templates/machine_to_template.h"
#include "templates/template_file.h"
#include "template_windows.h"

#include <QBuffer>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using TemplateWindows::whenShown;

namespace {

// Builds on the database-editor fixture with an empty template library, opened as a second
// connection, so that each test can count what a copy stored in the library or left behind there.
class EditorCopyTest : public DatabaseEditTest {
protected:
    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        // The library file is created first and then opened. A failed open stops the test in SetUp
        // with the error text that openSqlite wrote into error.
        modCreateDatabaseDAO::CreateTemplate(Templates::DefaultTemplateFile());
        QString error;
        templates = SqlConnection::openSqlite(Templates::DefaultTemplateFile(), &error);
        ASSERT_TRUE(templates) << error.toStdString();
    }
    void TearDown() override
    {
        // The zoom test leaves a picture window loaded. Deleting it before the base TearDown keeps
        // it from staying alive into the next test.
        if (frmPictView *view = frmPictView::loaded())
            delete view;
        DatabaseEditTest::TearDown();
    }

    // Returns the display texts of a node's direct children in the tree's own order, so the
    // editor's tree can be compared with a list. For example, a machine holding points 1A and Oil
    // gives {"1A", "Oil"}.
    QStringList childTexts(const QString &key)
    {
        QStringList texts;
        for (const QString &child : tree().children(key))
            texts << tree().node(child).text();
        return texts;
    }

    // A separate connection to the template library, apart from db. Counting its Machine rows
    // shows whether a paste or copy left a template stored there.
    std::unique_ptr<SqlConnection> templates;
};

} // namespace

TEST_F(EditorCopyTest, PasteReplacesTheTargetsPointsAndLeavesNoTemplateBehind)
{
    open();
    // The plant node is clicked before any of its machines, as in every test here.
    click(key('I', mill));
    rightClick(key('M', fan1), true);
    clickPopupEntry("butTVCopy");
    // The copy only records the source in the editor's CopiedMachineID; the questions come with
    // the paste.
    EXPECT_EQ(editor->CopiedMachineID, fan1);

    // Paste onto the copied machine itself: nothing, no question.
    rightClick(key('M', fan1), true);
    // No message is scripted before this paste, because a paste onto the copied machine itself
    // asks nothing.
    clickPopupEntry("butTVPaste");

    prompts.expectMessage("Copy Machine 'Fan 1' to 'Fan 2' ?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    prompts.expectMessage("Machine 'Fan 1' copied!", MsgButtons::OK, MsgIcon::Information, 1,
                          MsgResult::OK);
    // Only the copy question and the done message are scripted here. Fan 2 has no points (the No
    // test below counts 0 for it), so no replace question comes.
    rightClick(key('M', fan2), true);
    clickPopupEntry("butTVPaste");
    prompts.verifyDone();

    // Fan 2 now holds two points named like Fan 1's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan2}), 2);
    EXPECT_EQ(childTexts(key('M', fan2)), QStringList({"1A", "Oil"}));
    // The target keeps its own name, "Fan 2", although its contents came from Fan 1.
    EXPECT_EQ(db->scalar("SELECT Name FROM Machine WHERE MachineID = ?", {fan2}).toString(), "Fan 2");
    EXPECT_EQ(db->scalar("SELECT Note FROM Machine WHERE MachineID = ?", {fan2}).toString(),
              "Bearing replaced");
    // An empty library shows that the paste's staging through the template library was cleaned up.
    EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Machine").toInt(), 0);
    EXPECT_FALSE(editor->ProgressBar1->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), 2) << "source kept";
}

// Answering No to the first question leaves Fan 2 without points and nothing in the library.
TEST_F(EditorCopyTest, PasteAnsweredNoChangesNothing)
{
    open();
    click(key('I', mill));
    rightClick(key('M', fan1), true);
    clickPopupEntry("butTVCopy");
    prompts.expectMessage("Copy Machine 'Fan 1' to 'Fan 2' ?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::No);
    rightClick(key('M', fan2), true);
    clickPopupEntry("butTVPaste");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan2}), 0);
    EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Machine").toInt(), 0);
}

// A paste deletes the target's points with their measurements: as the copy from a template, it
// asks a second time. Answered No, nothing changes and no staged template stays behind.
TEST_F(EditorCopyTest, PasteOntoAMachineWithPointsAsksAgainBeforeItReplacesThem)
{
    // A single measurement is added. The Yes case expects Data to be empty afterwards, so this row
    // goes with the target Fan 1's points.
    insert("INSERT INTO Data (DirectionID, MeasDate, TotalRMSV, FlagByte) VALUES (?, 45000.5, 2.5, 0)",
           {directionH});
    open();
    click(key('I', mill));
    rightClick(key('M', fan2), true);
    clickPopupEntry("butTVCopy");
    // The rows run in order on the same data. No comes first, so Fan 1 still has its 2 points, 1
    // measurement and tree. That is what makes the Yes case face the replace question. Yes then
    // replaces them with Fan 2's contents, which are empty, so all three go to zero.
    const struct {
        MsgResult answer;
        int points, measurements;
        QStringList tree;
    } cases[] = {
        {MsgResult::No, 2, 1, {"1A", "Oil"}},
        {MsgResult::Yes, 0, 0, {}},
    };
    for (const auto &c : cases) {
        // Labels each failure with the answer being tried.
        SCOPED_TRACE(c.answer == MsgResult::Yes ? "Yes" : "No");
        prompts.expectMessage("Copy Machine 'Fan 2' to 'Fan 1' ?", MsgButtons::YesNo,
                              MsgIcon::Exclamation, 1, MsgResult::Yes);
        // This question is raised only because the target has points. Its answer comes from the
        // case row.
        prompts.expectMessage("Fan 1 has already hierarchy!\r\n\r\nDo you really want to replace "
                              "the existing contents?",
                              MsgButtons::YesNo, MsgIcon::Exclamation, 2, c.answer);
        // The done message follows only a Yes to both questions.
        if (c.answer == MsgResult::Yes)
            prompts.expectMessage("Machine 'Fan 2' copied!", MsgButtons::OK, MsgIcon::Information,
                                  1, MsgResult::OK);
        rightClick(key('M', fan1), true);
        clickPopupEntry("butTVPaste");
        prompts.verifyDone();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), c.points);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), c.measurements);
        EXPECT_EQ(childTexts(key('M', fan1)), c.tree);
        // With either answer, no staged template is left in the library.
        EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Machine").toInt(), 0);
    }
}

TEST_F(EditorCopyTest, CopyFromTheTemplateAsksTwiceOnAMachineWithPointsAndKeepsTheTemplate)
{
    // Stores Fan 1 in the library and returns the new template's id. Renaming it keeps the
    // template's name in the messages apart from the machine's name.
    const int kept = modDatabase::CopyMachineToTemplate(*db, fan1, true);
    ASSERT_GT(kept, 0);
    ASSERT_TRUE(templates->exec("UPDATE Machine SET Name = 'Standard fan' WHERE MachineID = ?", {kept}));
    open();
    click(key('I', mill));
    click(key('M', fan1));
    prompts.expectMessage("Copy template 'Standard fan' to 'Fan 1' ?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    prompts.expectMessage("Fan 1 has already hierarchy!\r\n\r\nDo you really want to replace the "
                          "existing contents?",
                          MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    prompts.expectMessage("Template 'Standard fan' copied!", MsgButtons::OK, MsgIcon::Information,
                          1, MsgResult::OK);
    // The handler must be registered before the press, because it runs when the picker window
    // opens during the press. The picker hides Remove, and Finish picks the template.
    whenShown<frmTemplate>([](frmTemplate &picker) {
        EXPECT_FALSE(picker.cmdRemove->isVisible());
        QTest::mouseClick(picker.cmdFinish, Qt::LeftButton);
    });
    press(editor->cmdCopyFromTempl);
    prompts.verifyDone();
    // New points under the same machine, the template still in the library.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE PointID IN (?, ?)", {point1A, oil}), 0);
    EXPECT_EQ(childTexts(key('M', fan1)), QStringList({"1A", "Oil"}));
    // Unlike a paste, a copy from the template keeps the template: the library still holds one
    // machine.
    EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Machine").toInt(), 1);
}

// Cancel in the picker: no message is scripted, and Fan 2 stays without points.
TEST_F(EditorCopyTest, CopyFromTemplateCancelledInThePickerAsksNothing)
{
    ASSERT_GT(modDatabase::CopyMachineToTemplate(*db, fan1, true), 0);
    open();
    click(key('I', mill));
    click(key('M', fan2));
    whenShown<frmTemplate>([](frmTemplate &picker) {
        QTest::mouseClick(picker.cmdCancel, Qt::LeftButton);
    });
    press(editor->cmdCopyFromTempl);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan2}), 0);
}

TEST_F(EditorCopyTest, CopyAsTemplateStoresTheMachineAndOpensTheLibrary)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    prompts.expectMessage("Copy Machine Fan 1to Template Database?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    QStringList listed;
    // The library window opens here as a manager, with Remove visible. Its list is captured before
    // Cancel closes it.
    whenShown<frmTemplate>([&listed](frmTemplate &manager) {
        listed = TemplateWindows::names(manager.lvListView);
        EXPECT_TRUE(manager.cmdRemove->isVisible());
        QTest::mouseClick(manager.cmdCancel, Qt::LeftButton);
    });
    press(editor->cmdCopyToTempl);
    EXPECT_EQ(listed, QStringList({"Fan 1"}));
    // The two stored points are Fan 1's 1A and Oil, now held in the library.
    EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Point").toInt(), 2);
}

TEST_F(EditorCopyTest, TheZoomShowsTheMachinesPictureWindow)
{
    // Builds a 40 by 30 PNG in memory and stores its bytes as Fan 1's MachPicture. The zoom window
    // should then report that byte count and that size.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ASSERT_TRUE(db->exec("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?", {bytes, fan1}));
    open();
    click(key('I', mill));
    click(key('M', fan1));
    press(editor->cmdZoom);
    frmPictView *view = frmPictView::loaded();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    // The window reports the machine's id as Nr, and the length of the stored bytes as FileSize.
    EXPECT_EQ(view->Nr(), fan1);
    EXPECT_EQ(view->FileSize(), bytes.size());
    EXPECT_EQ(view->picture().size(), QSize(40, 30));
}

TEST_F(EditorCopyTest, PasteOfAMachineDeletedSinceAsksAndThenEndsQuietly)
{
    open();
    click(key('I', mill));
    rightClick(key('M', fan2), true);
    clickPopupEntry("butTVCopy");
    // The source is deleted straight in the database after the copy was recorded. The paste still
    // asks both questions, because Fan 1 has points, and then ends without a done message.
    ASSERT_TRUE(db->exec("DELETE FROM Machine WHERE MachineID = ?", {fan2}));
    prompts.expectMessage("Copy Machine 'Fan 2' to 'Fan 1' ?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    prompts.expectMessage("Fan 1 has already hierarchy!\r\n\r\nDo you really want to replace the "
                          "existing contents?",
                          MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    rightClick(key('M', fan1), true);
    clickPopupEntry("butTVPaste");
    // Fan 1 keeps its two points, and the library is empty again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), 2);
    EXPECT_EQ(templates->scalar("SELECT COUNT(*) FROM Machine").toInt(), 0);
}

// A paste or a copy from a template replaces what the target holds, not its place: every
// machine of the plant keeps its TreeOrder, the editor lists them as the database orders them
// (which is how every other tree loads them), and a machine never ordered stays after the
// ordered ones. The sources stand at other places, in this plant and in another.
TEST_F(EditorCopyTest, PasteAndCopyFromTemplateKeepEveryMachineInItsPlace)
{
    // Adds Fan 3 and Fan 4 at TreeOrder 3 and 4, and Fan 5 far after them, in the mill. Crane goes
    // in the yard at TreeOrder 1, so the mill holds five machines in a known order.
    const int fan3 = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 3)",
                            {mill, "Fan 3"});
    const int fan4 = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 4)",
                            {mill, "Fan 4"});
    const int fan5 = insert(
        "INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 2147480000)", {mill, "Fan 5"});
    const int crane = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 1)",
                             {yard, "Crane"});
    // The expected mill order as "Name@TreeOrder". Fan 1 and Fan 2 come from the fixture at 1 and
    // 2.
    const QStringList order{"Fan 1@1", "Fan 2@2", "Fan 3@3", "Fan 4@4", "Fan 5@2147480000"};
    // Reads the mill's machines sorted by TreeOrder and then MachineID, so equal orders still give
    // a fixed list. A failed query yields an empty list, which fails the comparison.
    const auto stored = [this] {
        QStringList machines;
        const std::optional<ResultSet> rows = db->query(
            "SELECT Name, TreeOrder FROM Machine WHERE PlantID = ? ORDER BY TreeOrder, MachineID",
            {mill});
        for (int row = 0; rows && row < rows->size(); ++row)
            machines << rows->value(row, "Name").toString() + '@'
                            + rows->value(row, "TreeOrder").toString();
        return machines;
    };
    // Strips the "@order" suffix, for example "Fan 3@3" becomes "Fan 3", to compare with the
    // tree's texts.
    const auto names = [](const QStringList &placed) {
        QStringList plain;
        for (const QString &machine : placed)
            plain << machine.section('@', 0, 0);
        return plain;
    };
    // The starting order must match before any copy, or later comparisons would mean nothing.
    ASSERT_EQ(stored(), order);

    open();
    // The yard is clicked so that Crane is in the tree for the paste from another plant.
    click(key('I', yard));
    click(key('I', mill));
    // The rows run in sequence on the same data, so later rows see earlier copies. For example,
    // Fan 2 pasted onto Fan 5 carries Fan 4's points from the first row.
    const struct {
        const char *what;
        int source;
        const char *sourceName;
        int target;
        bool fromTemplate;
    } cases[] = {
        {"a later machine pasted onto an earlier", fan4, "Fan 4", fan2, false},
        {"an earlier machine pasted onto a later", fan1, "Fan 1", fan3, false},
        {"a machine of another plant pasted", crane, "Crane", fan4, false},
        {"a paste onto a machine never ordered", fan2, "Fan 2", fan5, false},
        {"a template of a later machine copied", fan4, "Fan 4", fan1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The target's name is read from the tree when the row runs, because the questions name it
        // and a paste keeps it.
        const QString targetName = tree().node(key('M', c.target)).text();
        // Counted before the copy, since the copy changes the target's points. The replace
        // question is scripted only when the target has points.
        const bool targetHasPoints =
            count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {c.target}) > 0;
        const auto expectReplaceQuestion = [&] {
            if (targetHasPoints)
                prompts.expectMessage(targetName + " has already hierarchy!\r\n\r\nDo you really "
                                                   "want to replace the existing contents?",
                                      MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
        };
        const QString source = QString::fromLatin1(c.sourceName);
        if (c.fromTemplate) {
            // No earlier row stores a template, so Finish in the picker takes the only one in the
            // library.
            ASSERT_GT(modDatabase::CopyMachineToTemplate(*db, c.source, true), 0);
            click(key('M', c.target));
            prompts.expectMessage("Copy template '" + source + "' to '" + targetName + "' ?",
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::Yes);
            expectReplaceQuestion();
            prompts.expectMessage("Template '" + source + "' copied!", MsgButtons::OK,
                                  MsgIcon::Information, 1, MsgResult::OK);
            whenShown<frmTemplate>([](frmTemplate &picker) {
                QTest::mouseClick(picker.cmdFinish, Qt::LeftButton);
            });
            press(editor->cmdCopyFromTempl);
        } else {
            rightClick(key('M', c.source), true);
            clickPopupEntry("butTVCopy");
            prompts.expectMessage("Copy Machine '" + source + "' to '" + targetName + "' ?",
                                  MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::Yes);
            expectReplaceQuestion();
            prompts.expectMessage("Machine '" + source + "' copied!", MsgButtons::OK,
                                  MsgIcon::Information, 1, MsgResult::OK);
            rightClick(key('M', c.target), true);
            clickPopupEntry("butTVPaste");
        }
        prompts.verifyDone();
        // After every row, the stored TreeOrders and the editor's child order under the mill are
        // both unchanged.
        EXPECT_EQ(stored(), order);
        EXPECT_EQ(childTexts(key('I', mill)), names(order)) << "the editor's tree";
        // The target ends with exactly as many points as its source.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {c.target}),
                  count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {c.source}))
            << "the target holds the copy";
    }
}
