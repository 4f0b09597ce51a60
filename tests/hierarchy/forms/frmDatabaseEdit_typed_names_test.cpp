// Add and Rename in the database editor while another program holds the database locked: the
// refusal is told, and the dialog comes again holding the name typed (and the point kind chosen),
// to be stored once the lock is gone, or dropped by Cancel.
#include "frmDatabaseEdit_fixture.h"
#include "shell/startup_modal.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class DatabaseEditTypedNames : public DatabaseEditTest {
protected:
    FileLockHolder otherProgram;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        // The engine's wait for a lock, short for the tests.
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    }
    void TearDown() override
    {
        otherProgram.release();
        DatabaseEditTest::TearDown();
    }
    QString refusedText() const
    {
        return QStringLiteral("The database refused the change.\r\n\r\n")
               + SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    }
};

// What a name dialog shows: the name in its box, the kind chosen (the object name of the option
// checked, empty in a dialog without options) and its caption.
struct ShownEntry {
    QString name;
    QString option;
    QString caption;
};

ShownEntry shownIn(QDialog &dialog)
{
    ShownEntry shown{dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), {},
                     dialog.windowTitle()};
    for (QRadioButton *option : dialog.findChildren<QRadioButton *>())
        if (option->isChecked())
            shown.option = option->objectName();
    return shown;
}

QPushButton *okOf(QDialog &dialog)
{
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
    return ok ? ok : dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
}

QPushButton *cancelOf(QDialog &dialog)
{
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("Command2"));
    return cancel ? cancel : dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
}

// The user types the name over the offered one, picks the option and clicks OK.
void typeAndConfirm(QDialog &dialog, const QString &name, const char *option)
{
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, name);
    if (option) {
        EXPECT_TRUE(WindowClicks::click(
            dialog.findChild<QRadioButton *>(QString::fromLatin1(option))));
    }
    EXPECT_TRUE(WindowClicks::click(okOf(dialog)));
}

} // namespace

// Each command under the lock: OK is refused and told, and the dialog comes again holding what
// was typed, the kind included, under its first caption. Once the lock is gone, OK stores exactly
// that; or Cancel drops it, and nothing is stored.
TEST_F(DatabaseEditTypedNames, ANameTheLockRefusesIsOfferedAgainUntilStoredOrCancelled)
{
    const struct {
        const char *what;
        QString item;             // the node selected
        bool rename;              // Rename, else Add
        QString typed;
        const char *option;       // the point kind chosen, in the new-point dialog
        QString caption;
        QString stored;           // counts the rows that hold the name as typed
    } cases[] = {
        {"a machine renamed", key('M', fan1), true, "Compressor A", nullptr,
         "Enter new name for : Fan 1",
         "SELECT COUNT(*) FROM Machine WHERE Name = ? AND MachineID = " + QString::number(fan1)},
        {"a speed point added", key('M', fan2), false, "Speed4", "optSpeed",
         "Enter new name for : NewPoint",
         "SELECT COUNT(*) FROM Point WHERE FlagKey = '3' AND Name = ? AND MachineID = "
             + QString::number(fan2)},
        {"a plant added", "R", false, "Harbour", nullptr, "Enter new name for : NewPlant",
         "SELECT COUNT(*) FROM Plant WHERE Name = ?"},
        {"a direction renamed", key('D', directionH), true, "Axial", nullptr,
         "Enter new name for : H",
         "SELECT COUNT(*) FROM Direction WHERE Name = ? AND DirectionID = "
             + QString::number(directionH)},
    };
    open();
    click(key('I', mill));
    click(key('M', fan1));
    click(key('S', point1A));
    for (const auto &c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", then stored" : ", then cancelled"));
            const QStringList childrenBefore = tree().children(c.item);
            const QString textBefore = tree().node(c.item).text();
            click(c.item);
            ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
            ShownEntry first, again;
            answerInTurn<QDialog>({
                [&](QDialog &dialog) {
                    first = shownIn(dialog);
                    typeAndConfirm(dialog, c.typed, c.option);
                },
                [&](QDialog &dialog) {
                    again = shownIn(dialog);
                    if (!keep) {
                        EXPECT_TRUE(WindowClicks::click(cancelOf(dialog)));
                        return;
                    }
                    EXPECT_TRUE(otherProgram.release());
                    UserEvents::settle();
                    EXPECT_TRUE(WindowClicks::click(okOf(dialog)));
                },
            });
            prompts.expectMessage(refusedText(), MsgButtons::OK, MsgIcon::Critical, 1,
                                  MsgResult::OK, c.rename ? "Rename" : "Add");
            press(c.rename ? editor->cmdRename : editor->cmdAdd);
            prompts.verifyDone();
            otherProgram.release();
            UserEvents::settle();

            EXPECT_EQ(first.caption, c.caption);
            EXPECT_EQ(again.name, c.typed) << "the dialog comes again holding the name typed";
            EXPECT_EQ(again.option, QString::fromLatin1(c.option ? c.option : ""))
                << "and the kind chosen";
            EXPECT_EQ(again.caption, c.caption);
            EXPECT_EQ(count(c.stored, {c.typed}), keep ? 1 : 0);
            if (c.rename) {
                EXPECT_EQ(tree().node(c.item).text(), keep ? c.typed : textBefore);
            } else {
                const QStringList added = tree().children(c.item).mid(childrenBefore.size());
                EXPECT_EQ(added.size(), keep ? 1 : 0);
                if (keep && !added.isEmpty()) {
                    EXPECT_EQ(tree().node(added.first()).text(), c.typed);
                    if (c.option) {
                        EXPECT_TRUE(added.first().startsWith(QLatin1Char('Z'))) << "a speed point";
                    }
                }
            }
        }
    }
}
