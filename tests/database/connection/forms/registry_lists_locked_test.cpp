// The lists of the registry's dialogs while another program holds the registry locked: each
// dialog says that the registry is locked rather than show an empty list, keeps what acts on a
// row it did not read from acting, waits for the lock once per action, and reads the list again
// at the next click in it once the lock is gone.
#include "database/connection/forms/frmAddDatabase.h"
#include "database/connection/forms/frmChangeBase.h"
#include "database/connection/forms/frmRegister.h"

#include "database/connection/open_database.h"
#include "database/connection/registry_file.h"
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "registry_dialogs_fixture.h"
#include "shared/forms/locked_reads.h"
#include "shell/startup_modal.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

// One dialog with a list of the registry.
struct LockedListCase {
    const char *dialog;
    // Shows the dialog (as the program does, modally) and runs `use` on it while it is shown;
    // `opening` runs as the action that opens it begins.
    std::function<void(const std::function<void()> &opening,
                       const std::function<void(QDialog &)> &use)> open;
    // The sentence the dialog shows for its list; empty when it shows none.
    std::function<QString(QDialog &)> told;
    // What the list shows.
    std::function<QStringList(QDialog &)> rows;
    // The controls that act on a row (or on the engine chosen): off while no row was read, and
    // those named in `usableOnceRead` on once the rows are there.
    std::function<QList<QWidget *>(QDialog &)> actOnARow;
    QStringList usableOnceRead;
    // The widget that takes the key that acts on the selected row, and the key.
    std::function<QWidget *(QDialog &)> keyTarget;
    Qt::Key key;
    // A place in the dialog to click once the lock is gone, and what the list shows then.
    std::function<QWidget *(QDialog &)> clickTarget;
    QStringList rowsRead;
};

class RegistryListsLockedTest : public RegistryDialogsTest {
protected:
    void SetUp() override
    {
        RegistryDialogsTest::SetUp();
        registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
        ConnectionFixtures::setActiveRegistration(QStringLiteral("1"));
        globals().ServerConnected = ModShareConnection::OpenServer(false);
        ASSERT_TRUE(globals().ServerConnected);
        // The engine's wait for a lock, short for the tests.
        ASSERT_TRUE(globals().SettingsDatabase->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
        registry = std::move(globals().SettingsDatabase);
        auto counting = std::make_unique<CountingConnection>(*registry);
        counting->onEachStep([this] { mayWait << LockWait::WaitAllowed(); });
        globals().SettingsDatabase = std::move(counting);
    }

    void TearDown() override
    {
        globals().SettingsDatabase = std::move(registry);
        RegistryDialogsTest::TearDown();
    }

    // The registry's statements since the last call that were allowed to wait for a lock.
    int waits()
    {
        const int allowed = int(mayWait.count(true));
        mayWait.clear();
        return allowed;
    }

    QStringList registrations()
    {
        QStringList names;
        const auto rows = registry->query(
            QStringLiteral("SELECT RegisterID, LumavexName, Name FROM Register ORDER BY RegisterID"));
        for (int r = 0; rows && r < rows->size(); ++r)
            names << QStringList{rows->value(r, 0).toString(), rows->value(r, 1).toString(),
                                 rows->value(r, 2).toString()}
                         .join(u'|');
        return names;
    }

    std::unique_ptr<Connection> registry;
    QList<bool> mayWait;
};

// Another program holds the registry in an exclusive transaction while a dialog of it opens.
TEST_F(RegistryListsLockedTest, AListTheLockKeptBackIsToldAndShowsAtTheNextClickOnceTheLockIsGone)
{
    const auto list = [](QDialog &dialog) {
        return dialog.findChild<ListItemsView *>(QStringLiteral("lvListView"));
    };
    const auto noteOverList = [list](QDialog &dialog) { return LockedReads::NoteOver(*list(dialog)); };
    const auto listRows = [list](QDialog &dialog) { return shown(*list(dialog)); };
    const auto listViewport = [list](QDialog &dialog) -> QWidget * { return list(dialog)->viewport(); };
    const auto add = [](QDialog &dialog) -> frmAddDatabase & {
        return static_cast<frmAddDatabase &>(dialog);
    };
    const LockedListCase cases[] = {
        {"registered databases",
         [](const std::function<void()> &opening, const std::function<void(QDialog &)> &use) {
             whenModalShown<frmRegister>([use](frmRegister &dialog) { use(dialog); });
             opening();
             frmRegister::ShowRegister(nullptr);
         },
         noteOverList, listRows,
         [](QDialog &dialog) -> QList<QWidget *> {
             auto &shown = static_cast<frmRegister &>(dialog);
             return {shown.cmdRename, shown.cmdRemove};
         },
         {"cmdRename", "cmdRemove"},
         list, Qt::Key_Delete, listViewport, {"TDemo:27", "Second:1"}},
        {"change of the active database",
         [](const std::function<void()> &opening, const std::function<void(QDialog &)> &use) {
             whenModalShown<frmChangeBase>([use](frmChangeBase &dialog) { use(dialog); });
             opening();
             frmChangeBase dialog;
             dialog.exec();
         },
         noteOverList, listRows,
         [](QDialog &dialog) -> QList<QWidget *> {
             auto &shown = static_cast<frmChangeBase &>(dialog);
             return {shown.cmdChange, shown.cmdFinish};
         },
         {"cmdChange", "cmdFinish"},
         list, Qt::Key_Return, listViewport, {"TDemo:27", "Second:1"}},
        {"engines of a new connection (Add in the registered databases)",
         [](const std::function<void()> &opening, const std::function<void(QDialog &)> &use) {
             whenModalShown<frmRegister>([opening, use](frmRegister &registered) {
                 whenModalShown<frmAddDatabase>([use](frmAddDatabase &dialog) { use(dialog); });
                 opening();
                 EXPECT_TRUE(WindowClicks::click(registered.cmdAdd));
                 registered.reject();
             });
             frmRegister::ShowRegister(nullptr);
         },
         [add](QDialog &dialog) {
             return add(dialog).resultPanel->isVisible() ? add(dialog).Text6->toPlainText()
                                                         : QString();
         },
         [add](QDialog &dialog) {
             QStringList engines;
             const QComboBox &box = *add(dialog).Combo1;
             for (int i = 0; i < box.count(); ++i)
                 engines << box.itemText(i) + (i == box.currentIndex() ? " (chosen)" : "");
             return engines;
         },
         [add](QDialog &dialog) -> QList<QWidget *> {
             return {add(dialog).Text2, add(dialog).Text3, add(dialog).cmdBrowse, add(dialog).TT,
                     add(dialog).cmdOK};
         },
         {"Text2", "Text3", "cmdBrowse"},
         [](QDialog &dialog) -> QWidget * { return &dialog; }, Qt::Key_Return,
         [add](QDialog &dialog) -> QWidget * { return add(dialog).imgSrv1; },
         {"(Local)", "SQL Server", "Oracle", "MS Access (chosen)"}},
    };

    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    const QStringList registered = registrations();
    const Connection *main = globals().MainConnection.get();
    for (const LockedListCase &c : cases) {
        SCOPED_TRACE(c.dialog);
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString());
        bool used = false;
        c.open([this] { mayWait.clear(); }, [&](QDialog &dialog) {
            used = true;
            EXPECT_LE(waits(), 1) << "opening waits for the lock once";
            EXPECT_EQ(c.told(dialog), locked);
            EXPECT_EQ(c.rows(dialog), QStringList()) << "no row stands for one it did not read";

            // Under the lock, what acts on a row is off, and neither its click nor its key
            // changes anything; each such action waits for the lock once at most.
            for (QWidget *control : c.actOnARow(dialog)) {
                SCOPED_TRACE(control->objectName().toStdString());
                EXPECT_FALSE(control->isEnabled());
                if (auto *button = qobject_cast<QAbstractButton *>(control))
                    EXPECT_TRUE(WindowClicks::click(button));
                else
                    UserEvents::click(control);
                EXPECT_LE(waits(), 1);
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(c.told(dialog), locked);
                EXPECT_EQ(c.rows(dialog), QStringList());
            }
            QTest::keyClick(c.keyTarget(dialog), c.key);
            EXPECT_LE(waits(), 1) << "the key waits for the lock once";
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(c.told(dialog), locked);

            // The lock gone, the next click in the dialog reads the list.
            EXPECT_TRUE(otherProgram.release());
            UserEvents::click(c.clickTarget(dialog));
            EXPECT_EQ(c.rows(dialog), c.rowsRead);
            EXPECT_EQ(c.told(dialog), QString());
            for (const QWidget *control : c.actOnARow(dialog))
                EXPECT_EQ(control->isEnabled(), c.usableOnceRead.contains(control->objectName()))
                    << control->objectName().toStdString();
            dialog.reject();
        });
        EXPECT_TRUE(used);
        otherProgram.release();
        prompts.verifyDone();
        EXPECT_EQ(registrations(), registered) << "the registry is as it was";
        EXPECT_EQ(activeSetting(), QStringLiteral("1"));
        EXPECT_EQ(globals().ActiveRegisterID, 1);
        EXPECT_EQ(globals().MainConnection.get(), main) << "the active database stays open";
        EXPECT_TRUE(globals().ServerConnected);
    }
}

} // namespace
