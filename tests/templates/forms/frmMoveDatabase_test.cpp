// The machine-exchange window, driven offscreen by mouse and keys: databases chosen from the
// registry, machines marked under destination plants and copied, the options, the marks that a
// copy keeps or drops, the alarm-status mark of the destination, and a close refused while a
// copy runs.
#include "templates/forms/frmMoveDatabase.h"

#include "database/connection/connection_texts.h"
#include "database/connection/registry_file.h"
#include "hierarchy/hierarchy_records.h"
#include "measurements/alarm_status.h"
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "platform/views/image_list.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/picture_box_widget.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace MoveDatabaseTests {

using WindowClicks::chooseItem;
using WindowClicks::click;
using WindowClicks::clickNode;

// Ids of Plant A and its machines in insertion order: machines[0] is Pump 1, machines[1] is Pump 2
// and machines[2] is Fan 3.
struct SourceIds {
    std::int32_t plant = 0;
    QVector<std::int32_t> machines;
};

class MoveDatabaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Creates the registry and three measurement files, two of them registered under the names
        // the combo boxes list.
        ConnectionFixtures::createAndOpenRegistry();
        ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
        ConnectionFixtures::makeMeasurementFile(file("source.lv3"));
        ConnectionFixtures::makeMeasurementFile(file("destination.lv3"));
        sourceId = ConnectionFixtures::addRegistration("Source site", 4, file("source.lv3"),
                                                       "MS Access");
        destinationId = ConnectionFixtures::addRegistration(
            "Destination site", 4, file("destination.lv3"), "MS Access");
        // The source is filled before the destination gets its two plants. destinationPlant
        // receives the id of "Receiving", and the second plant's id is not kept.
        fillSource();
        auto db = ConnectionFixtures::openFile(file("destination.lv3"));
        std::int32_t id = 0;
        ASSERT_TRUE(modDatabase::AddPlant(*db, "Receiving", destinationPlant).done);
        ASSERT_TRUE(modDatabase::AddPlant(*db, "Second receiving", id).done);
    }

    QString file(const QString &name) const
    {
        // Every test file is placed in the program folder.
        return QDir(TestEnvironment::programFolder()).filePath(name);
    }

    void fillSource()
    {
        using namespace modDatabase;
        // Each machine gets one point "Bearing" with direction H and four Data rows. Only the
        // first row has BaseLine 1, so a reference-only copy carries one row per machine.
        auto db = ConnectionFixtures::openFile(file("source.lv3"));
        std::int32_t id = 0;
        ASSERT_TRUE(AddPlant(*db, "Plant A", ids.plant).done);
        for (const char *name : {"Pump 1", "Pump 2", "Fan 3"}) {
            ASSERT_TRUE(AddMachine(*db, ids.plant, QString::fromLatin1(name), id).done);
            ids.machines << id;
            std::int32_t point = 0;
            ASSERT_TRUE(AddPoint(*db, id, "Bearing", point, 0).done);
            std::int32_t direction = 0;
            ASSERT_TRUE(AddDirection(*db, point, "H", direction).done);
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE(db->exec("INSERT INTO Data (DirectionID, PointID, MeasDate, BaseLine) "
                                     "VALUES (?, ?, ?, ?)",
                                     {direction, point, 45000.0 + k, k == 0 ? 1 : 0}));
        }
    }

    // The window, shown.
    std::unique_ptr<frmMoveDatabase> openWindow()
    {
        // isLoaded is false when loading closed the window, as the missing-registry test shows.
        auto window = std::make_unique<frmMoveDatabase>();
        EXPECT_TRUE(window->isLoaded());
        EXPECT_TRUE(WindowClicks::showWindow(window.get()));
        return window;
    }

    // Returns the item's index. A missing text gives -1 and a failure that names the text.
    static int itemOf(QComboBox *box, const QString &text)
    {
        const int at = box->findText(text);
        EXPECT_GE(at, 0) << qPrintable(text);
        return at;
    }

    // Both databases chosen, the plants opened, machine `machine` marked under the plant.
    void chooseBoth(frmMoveDatabase &w)
    {
        // Choosing an entry opens that database's tree. Marking needs both trees open.
        ASSERT_TRUE(chooseItem(w.cmbSource, itemOf(w.cmbSource, "Source site")));
        ASSERT_TRUE(chooseItem(w.cmbDestination, itemOf(w.cmbDestination, "Destination site")));
    }
    // Opens the source plant so its machine nodes exist, selects the machine, selects a
    // destination node, and presses ">". A mark appears in the destination tree keyed "N" plus the
    // machine id.
    void mark(frmMoveDatabase &w, int machine, const QString &plantKey)
    {
        ASSERT_TRUE(clickNode(w.tvTreeSource, "I" + QString::number(ids.plant)));
        ASSERT_TRUE(clickNode(w.tvTreeSource, "M" + QString::number(ids.machines[machine])));
        ASSERT_TRUE(clickNode(w.tvTreeDestination, plantKey));
        ASSERT_TRUE(w.cmdMove->isEnabled());
        ASSERT_TRUE(click(w.cmdMove));
    }

    int destinationCount(const QString &sql, const QVariantList &params = {})
    {
        // Opens a fresh connection on each call, so the count shows what Save wrote to the file.
        auto db = ConnectionFixtures::openFile(file("destination.lv3"));
        return db->scalar(sql, params).toInt();
    }

    QString plantKey() const { return "I" + QString::number(destinationPlant); }

    // Scripted message answers. Each test lists the messages it expects in order.
    ScopedPrompter prompts;
    int sourceId = 0;
    int destinationId = 0;
    SourceIds ids;
    std::int32_t destinationPlant = 0;
};

TEST_F(MoveDatabaseTest, LoadsWithNothingChosenAndTheOptionsSet)
{
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), "Machine exchange");
    EXPECT_EQ(w->Label1->text(), "Choose source Tavrel database");
    EXPECT_EQ(w->Label2->text(), "Choose destination Tavrel database");
    for (QLabel *label : {w->lblSVNameS, w->lblSVNameD})
        EXPECT_EQ(label->text(), "Server/service name: ");
    for (QLabel *label : {w->lblSVTypeS, w->lblSVTypeD})
        EXPECT_EQ(label->text(), "Server type: ");
    for (QLabel *label : {w->lblDBNameS, w->lblDBNameD})
        EXPECT_EQ(label->text(), "Database name: ");
    for (QComboBox *box : {w->cmbSource, w->cmbDestination}) {
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_GE(box->findText("Source site"), 0);
        EXPECT_GE(box->findText("Destination site"), 0);
    }
    for (QPushButton *b : {w->cmdMove, w->cmdRemove, w->cmdOK, w->cmdSave})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_EQ(w->cmdMove->toolTip(), "Add");
    EXPECT_EQ(w->cmdRemove->toolTip(), "Remove");
    EXPECT_EQ(w->lbl2->text(), "Including measurements");
    EXPECT_EQ(w->lbl3->text(), "Only reference measurement");
    EXPECT_EQ(w->lbl1->text(), "Including also notes");
    EXPECT_EQ(w->Frame3->title(), "Copy options");
    EXPECT_TRUE(w->ck1->isChecked() && w->ck2->isChecked() && w->ck3->isChecked());
    // The reference box is disabled while "Including measurements" is checked.
    EXPECT_FALSE(w->ck3->isEnabled());
    EXPECT_FALSE(w->lbl3->isEnabled());
    EXPECT_EQ(w->cmdSave->text(), "Save");
    EXPECT_EQ(w->cmdOK->text(), "Ok");
    EXPECT_EQ(w->cmdCancel->text(), "Cancel");
    EXPECT_TRUE(w->cmdOK->isDefault());

    // Unchecking measurements frees the reference box, which keeps its value.
    ASSERT_TRUE(click(w->ck2));
    EXPECT_TRUE(w->ck3->isEnabled());
    EXPECT_TRUE(w->lbl3->isEnabled());
    EXPECT_TRUE(w->ck3->isChecked());
    ASSERT_TRUE(click(w->ck3));
    EXPECT_FALSE(w->ck3->isChecked());
    ASSERT_TRUE(click(w->ck2));
    EXPECT_FALSE(w->ck3->isEnabled());
    // Checking the measurements again disables the reference box and checks it once more.
    EXPECT_TRUE(w->ck3->isChecked()) << "checked again with the measurements";
}

TEST_F(MoveDatabaseTest, AMissingRegistryClosesTheWindowAtLoad)
{
    // The registry connection is dropped before its file is removed.
    globals().SettingsDatabase.reset();
    ASSERT_TRUE(QFile::remove(RegistryFile::path()));
    prompts.expectMessage("The 'Tavrel.dat' database is missing !", MsgButtons::OK, MsgIcon::None,
                          1, MsgResult::OK);
    // Only constructed, never shown: the message comes during loading, which ends with isLoaded
    // false.
    frmMoveDatabase w;
    EXPECT_FALSE(w.isLoaded());
    prompts.verifyDone();
}

TEST_F(MoveDatabaseTest, ChoosingShowsTheDatabasesAndOpensSave)
{
    auto w = openWindow();
    ASSERT_TRUE(chooseItem(w->cmbSource, itemOf(w->cmbSource, "Source site")));
    EXPECT_EQ(w->lblDBNameS->text(), "Database name: source");
    EXPECT_EQ(w->lblDBNameS->toolTip(), file("source.lv3"));
    EXPECT_TRUE(w->lblSVTypeS->text().startsWith("Server type: "));
    EXPECT_EQ(w->tvTreeSource->tree().node("R").text(), "Source site");
    EXPECT_TRUE(w->tvTreeSource->tree().contains("I" + QString::number(ids.plant)));
    EXPECT_FALSE(w->cmdSave->isEnabled()) << "the destination is not open yet";
    ASSERT_TRUE(chooseItem(w->cmbDestination, itemOf(w->cmbDestination, "Destination site")));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->cmdOK->isEnabled());

    // A destination that cannot be opened: its message, "No active connection", Save closed.
    const int gone = ConnectionFixtures::addRegistration("Gone", 4, file("gone.lv3"), "MS Access");
    (void)gone;
    // Added by hand, since the combo box was filled before this registration.
    w->cmbDestination->addItem("Gone", gone);
    QString refusal;
    // Opening the same missing path yields the error text the window will show, so the expected
    // message matches exactly.
    SqlConnection::openSqlite(file("gone.lv3"), &refusal, false);
    prompts.expectMessage(refusal, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          "OpenNewConnection-SQLite");
    ASSERT_TRUE(chooseItem(w->cmbDestination, w->cmbDestination->count() - 1));
    prompts.verifyDone();
    // The destination tree is reduced to a single placeholder node keyed "-".
    EXPECT_EQ(w->tvTreeDestination->tree().count(), 1);
    EXPECT_EQ(w->tvTreeDestination->tree().node("-").text(), "No active connection");
    EXPECT_EQ(w->lblDBNameD->text(), "Database name: ");
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdOK->isEnabled());
}

TEST_F(MoveDatabaseTest, MarksAreCopiedBySaveAndTheDestinationIsMarkedForAnAlarmUpdate)
{
    auto w = openWindow();
    chooseBoth(*w);
    mark(*w, 0, plantKey());
    KeyedTree &to = w->tvTreeDestination->tree();
    const QString first = "N" + QString::number(ids.machines[0]);
    ASSERT_TRUE(to.contains(first));
    EXPECT_EQ(to.node(first).parentKey(), plantKey());
    EXPECT_EQ(to.node(first).text(), "Pump 1");
    // A mark uses image 40 and a copied machine uses image 4, as the check after Save shows.
    EXPECT_EQ(to.node(first).image(), 40);
    {
        // The mark has a picture of its own (not a blank square).
        const QImage mark = ImageList::ImageListTree().icon(40).pixmap(16, 16).toImage();
        // Counts the pixels of the 16 by 16 icon with alpha above 200. More than 20 of the 256
        // means the icon is not blank.
        int opaque = 0;
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                opaque += mark.pixelColor(x, y).alpha() > 200;
        EXPECT_GT(opaque, 20);
    }
    // The tag "NEW" marks a machine not yet copied. Save clears it.
    EXPECT_EQ(to.node(first).tag().toString(), "NEW");
    // The source selection moved on to the next machine: ">" marks it at once.
    EXPECT_EQ(w->tvTreeSource->tree().selectedKey(), "M" + QString::number(ids.machines[1]));
    // Because the selection moved on, this second ">" marks Pump 2.
    ASSERT_TRUE(click(w->cmdMove));
    EXPECT_TRUE(to.contains("N" + QString::number(ids.machines[1])));

    // A machine marked again, under any plant, is refused.
    ASSERT_TRUE(clickNode(w->tvTreeSource, "M" + QString::number(ids.machines[0])));
    ASSERT_TRUE(clickNode(w->tvTreeDestination, plantKey()));
    // Marking a machine that is already marked is refused with this message, and no mark is added.
    prompts.expectMessage("This machine already moved!", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    ASSERT_TRUE(click(w->cmdMove));
    prompts.verifyDone();

    // "<" takes the second mark away again.
    ASSERT_TRUE(clickNode(w->tvTreeDestination, "N" + QString::number(ids.machines[1])));
    ASSERT_TRUE(w->cmdRemove->isEnabled());
    ASSERT_TRUE(click(w->cmdRemove));
    EXPECT_FALSE(to.contains("N" + QString::number(ids.machines[1])));

    // Only reference measurements: measurements unchecked, reference left checked.
    ASSERT_TRUE(click(w->ck2));
    ASSERT_TRUE(clickNode(w->tvTreeDestination, plantKey()));
    ASSERT_TRUE(w->cmdSave->isEnabled());
    ASSERT_TRUE(click(w->cmdSave));
    EXPECT_EQ(to.node(first).image(), 4);
    EXPECT_EQ(to.node(first).tag().toString(), "");
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdOK->isEnabled());
    EXPECT_TRUE(w->cmbSource->isEnabled());
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine WHERE PlantID = ? AND Name = ?",
                               {destinationPlant, "Pump 1"}),
              1);
    // Of Pump 1's four Data rows, only the one with BaseLine 1 is copied.
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Data"), 1) << "the reference row alone";
    auto db = ConnectionFixtures::openFile(file("destination.lv3"));
    // A copy sets the destination's FlagMustUpdate.
    const auto status = modONLINE::ReadAlarmStatus(*db);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->FlagMustUpdate);

    // A second Save copies nothing more: the copied machine is no longer a mark.
    ASSERT_TRUE(clickNode(w->tvTreeDestination, plantKey()));
    ASSERT_TRUE(click(w->cmdSave));
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine WHERE Name = 'Pump 1'"), 1);
}

// What the strip and the status line show at each repaint of the strip.
class StripWatch : public QObject {
public:
    struct Sample {
        QString status;
        double barShare;   // of the strip's width, along its top row
    };

    // Filters the strip widget picProg, so every paint is seen before the widget draws. Returning
    // false lets the paint go on.
    explicit StripWatch(frmMoveDatabase &window) : m_window(window)
    {
        window.picProg->installEventFilter(this);
    }
    std::vector<Sample> samples;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Counts the pixels in row 1 of the strip that have exactly the bar colour and divides
            // by the width. For example, 50 of 100 pixels gives 0.5. The status text is read at
            // the same moment.
            const QImage strip = m_window.picProg->picture().Image();
            int bar = 0;
            for (int x = 0; x < strip.width(); ++x)
                bar += strip.pixelColor(x, 1) == QColor(0, 0, 0xC0);
            samples.push_back({m_window.lblStatus->text(), double(bar) / strip.width()});
        }
        return false;
    }

private:
    frmMoveDatabase &m_window;
};

// While Save runs the strip shows each machine's bar growing to full, and the status line how
// far the Save has come; at the end it says how many machines were copied.
TEST_F(MoveDatabaseTest, SaveShowsEachMachinesBarAndSaysHowItEnded)
{
    auto w = openWindow();
    chooseBoth(*w);
    mark(*w, 0, plantKey());
    ASSERT_TRUE(click(w->cmdMove));   // the next machine of the plant
    StripWatch watch(*w);
    ASSERT_TRUE(click(w->cmdSave));
    // Keeps the fullest bar seen for each status text. Each machine's line must have reached a
    // nearly full bar.
    std::map<QString, double> fullest;
    for (const StripWatch::Sample &sample : watch.samples)
        fullest[sample.status] = std::max(fullest[sample.status], sample.barShare);
    EXPECT_GT(fullest["Copying machine 1 of 2..."], 0.99);
    EXPECT_GT(fullest["Copying machine 2 of 2..."], 0.99);
    ASSERT_FALSE(watch.samples.empty());
    // The last repaint shows an empty strip.
    EXPECT_EQ(watch.samples.back().barShare, 0) << "the strip is empty again at the end";
    EXPECT_EQ(w->lblStatus->text(), "2 machines copied.");
    EXPECT_TRUE(w->lblStatus->isVisible());

    // A Save of nothing says so.
    ASSERT_TRUE(clickNode(w->tvTreeDestination, plantKey()));
    ASSERT_TRUE(click(w->cmdSave));
    EXPECT_EQ(w->lblStatus->text(), "No machine was marked for copying.");
}

// A destination without plants leaves ">" disabled whatever is clicked, and the status line
// says why; choosing a destination with plants takes the text away.
TEST_F(MoveDatabaseTest, ADestinationWithoutPlantsSaysWhyNothingCanBeMarked)
{
    // This file gets no plant.
    ConnectionFixtures::makeMeasurementFile(file("empty.lv3"));
    ConnectionFixtures::addRegistration("Empty site", 4, file("empty.lv3"), "MS Access");
    auto w = openWindow();
    ASSERT_TRUE(chooseItem(w->cmbSource, itemOf(w->cmbSource, "Source site")));
    ASSERT_TRUE(chooseItem(w->cmbDestination, itemOf(w->cmbDestination, "Empty site")));
    ASSERT_TRUE(clickNode(w->tvTreeSource, "I" + QString::number(ids.plant)));
    ASSERT_TRUE(clickNode(w->tvTreeSource, "M" + QString::number(ids.machines[0])));
    // With the destination root selected, ">" stays disabled.
    ASSERT_TRUE(clickNode(w->tvTreeDestination, "R"));
    EXPECT_FALSE(w->cmdMove->isEnabled());
    EXPECT_EQ(w->lblStatus->text(), "The destination database has no plant to copy machines "
                                    "into: add one in its database editor first.");
    EXPECT_TRUE(w->lblStatus->isVisible());
    // A non-empty visible region shows the label is really on screen, not just flagged visible.
    EXPECT_FALSE(w->lblStatus->visibleRegion().isEmpty());

    ASSERT_TRUE(chooseItem(w->cmbDestination, itemOf(w->cmbDestination, "Destination site")));
    // Choosing a destination that has plants clears the text.
    EXPECT_EQ(w->lblStatus->text(), "");
}

TEST_F(MoveDatabaseTest, ASaveWithoutMarksLeavesTheAlarmStatusAlone)
{
    auto w = openWindow();
    chooseBoth(*w);
    ASSERT_TRUE(click(w->cmdSave));
    // Without marks, Save sets no FlagMustUpdate, and Save is disabled afterwards.
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM AlarmStatus WHERE FlagMustUpdate <> 0"), 0);
    EXPECT_FALSE(w->cmdSave->isEnabled());
}

TEST_F(MoveDatabaseTest, ClosingIsRefusedWhileACopyRunsAndOkCopiesThenCloses)
{
    auto w = openWindow();
    chooseBoth(*w);
    mark(*w, 2, plantKey());
    // The close box and Escape arrive while Save lets the window's events run.
    bool tried = false;
    // A zero timer fires once Save lets events run. isSaving confirms it fires mid-copy. The close
    // and Escape sent from inside it must both be refused, and tried shows the timer ran.
    QTimer::singleShot(0, w.get(), [&] {
        tried = true;
        EXPECT_TRUE(w->isSaving());
        WindowClicks::closeWindow(w.get());
        UserEvents::key(w.get(), Qt::Key_Escape);
    });
    ASSERT_TRUE(click(w->cmdSave));
    EXPECT_TRUE(tried);
    EXPECT_TRUE(w->isVisible()) << "the window stayed open through the copy";
    // The copy still finished: Fan 3 is in the destination.
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine WHERE Name = 'Fan 3'"), 1);

    // OK: Save (another mark), then the window closes.
    mark(*w, 0, plantKey());
    ASSERT_TRUE(w->cmdOK->isEnabled());
    ASSERT_TRUE(click(w->cmdOK));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine WHERE Name = 'Pump 1'"), 1);
}

// A machine the destination refuses is not copied: Save says which and why, the machine stays
// marked, and OK does not close the window on it.
TEST_F(MoveDatabaseTest, AMachineTheDestinationRefusesIsToldAndOkStaysOpen)
{
    {
        auto db = ConnectionFixtures::openFile(file("destination.lv3"));
        // A trigger aborts every insert of a Machine named like "Fan%", so Fan 3 fails while the
        // other machines are not affected.
        ASSERT_TRUE(db->execDirect("CREATE TRIGGER refuse_fans BEFORE INSERT ON Machine "
                                   "WHEN NEW.Name LIKE 'Fan%' BEGIN SELECT RAISE(ABORT, "
                                   "'no fans here'); END"));
    }
    auto w = openWindow();
    chooseBoth(*w);
    mark(*w, 2, plantKey());
    const QString fan = "N" + QString::number(ids.machines[2]);
    prompts.expectMessage(QStringLiteral("These machines were not copied:\r\nFan 3: no fans here Unable to fetch row"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    ASSERT_TRUE(w->cmdOK->isEnabled());
    ASSERT_TRUE(click(w->cmdOK));
    prompts.verifyDone();
    EXPECT_TRUE(w->isVisible()) << "OK closed the window on a machine it did not copy";
    // The refused machine keeps its "NEW" tag, so it stays marked.
    EXPECT_EQ(w->tvTreeDestination->tree().node(fan).tag().toString(), "NEW");
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine WHERE Name = 'Fan 3'"), 0);
}

// Another program holds the destination locked: Save waits for the lock at the first machine
// only, although events run between two machines, and names every machine it could not copy
// with the reason.
TEST_F(MoveDatabaseTest, ASaveIntoALockedDestinationWaitsOnceAndListsTheMachines)
{
    // The window's connections, each with a short wait for locks; whether each statement of the
    // destination may wait is noted.
    std::vector<std::unique_ptr<Connection>> engines;
    // Records, for each statement step on the destination, whether LockWait allowed waiting at
    // that moment.
    QList<bool> destinationMayWait;
    // Its destructor restores the default opener on any exit from the test, including an ASSERT
    // that returns early.
    struct OpenerReset {
        ~OpenerReset() { ModShareConnection::SetConnectionOpener({}); }
    } const openerReset;
    // Opens each connection the window asks for as SQLite on the text's DBQ path, with a 50 ms
    // busy timeout so that a lock fails quickly. It wraps the connection to observe statement
    // steps. engines, declared before the window, keeps each wrapped connection until after the
    // window is gone.
    ModShareConnection::SetConnectionOpener(
        [&](ServerKind, const QString &text, QString *error) -> std::unique_ptr<Connection> {
            const QString path = ModShareConnection::ConnectionTextValue(text, "DBQ");
            auto engine = SqlConnection::openSqlite(path, error, false);
            if (!engine || !engine->execDirect("PRAGMA busy_timeout = 50"))
                return nullptr;
            auto watched = std::make_unique<CountingConnection>(*engine);
            if (path == file("destination.lv3"))
                watched->onEachStep([&destinationMayWait] { destinationMayWait << LockWait::WaitAllowed(); });
            engines.push_back(std::move(engine));
            return watched;
        });
    {
        // The window lives only in this block, so it is destroyed before the final count.
        auto w = openWindow();
        chooseBoth(*w);
        for (int machine = 0; machine < 3; ++machine)
            mark(*w, machine, plantKey());
        // Holds the destination file locked as another program would. The empty string returned
        // means the lock was taken.
        FileLockHolder otherProgram;
        ASSERT_EQ(otherProgram.lockDatabase(file("destination.lv3")), QString());
        const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(file("destination.lv3")));
        prompts.expectMessage("These machines were not copied:\r\nPump 1: " + locked + "\r\nPump 2: "
                                  + locked + "\r\nFan 3: " + locked,
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        // Cleared here so that only Save's statements are recorded, not those from choosing and
        // marking.
        destinationMayWait.clear();
        ASSERT_TRUE(click(w->cmdSave));
        prompts.verifyDone();
        ASSERT_FALSE(destinationMayWait.isEmpty());
        // The first statement may wait for the lock. A count of one allowed wait means no later
        // statement waited.
        EXPECT_TRUE(destinationMayWait.front()) << "the one wait";
        EXPECT_EQ(destinationMayWait.count(true), 1) << "of " << destinationMayWait.size() << " statements";
        // The lock is released before the window is closed at the end of the block.
        ASSERT_TRUE(otherProgram.release());
    }
    // With all three machines refused, the destination holds no machine.
    EXPECT_EQ(destinationCount("SELECT COUNT(*) FROM Machine"), 0);
}

// A plant opened by its arrow shows its machines, as a click on its name does.
TEST_F(MoveDatabaseTest, APlantOpenedByItsArrowShowsItsMachines)
{
    auto w = openWindow();
    chooseBoth(*w);
    const QString machine = "M" + QString::number(ids.machines[0]);
    ASSERT_FALSE(w->tvTreeSource->tree().contains(machine));
    const QString plant = "I" + QString::number(ids.plant);
    KeyedTreeView *view = w->tvTreeSource;
    // Clicks half an indentation to the left of the plant's text, where the expand arrow sits,
    // rather than on the name.
    const QRect place = WindowClicks::placeOf(view, view->tree().indexOf(plant), plant);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(place.left() - view->indentation() / 2, place.center().y()));
    UserEvents::settle();
    ASSERT_TRUE(view->isExpanded(plant));
    EXPECT_TRUE(w->tvTreeSource->tree().contains(machine));
    // Opening the plant loads all three of its machines.
    EXPECT_EQ(w->tvTreeSource->tree().children("I" + QString::number(ids.plant)).size(), 3);
}

} // namespace MoveDatabaseTests
