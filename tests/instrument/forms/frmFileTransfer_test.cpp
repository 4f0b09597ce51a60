// The transfer-file import window in a main window on a real measurement database: records of a
// transfer file dragged from its list onto the database tree with the mouse, the Transfer and
// Delete buttons, the choice of a file, and what closing does.
#include "instrument/forms/frmFileTransfer.h"
#include "instrument/forms/instrument_main_commands.h"
#include "instrument/transfer_file.h"
#include "instrument/transfer_file_import.h"
#include "manualentry/me_transfer_values.h"
#include "measurements/alarm_status.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/settings.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "reports/forms/frmPrintPreview.h"
#include "routes/route_database.h"
#include "shell/startup_modal.h"
#include "shared/globals.h"
#include "support/file_lock_holder.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Whether Delete, Show and Transfer are enabled.
struct Buttons {
    bool del, show, transfer;
    bool operator==(const Buttons &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Buttons &b)
{
    return out << "delete " << b.del << " show " << b.show << " transfer " << b.transfer;
}

class FileTransferWindow : public RouteDatabase {
protected:
    ScopedPrompter prompts;
    modManualEntry::TransferValuesReader transferPoints;   // outlives the window
    std::unique_ptr<PlainMainWindow> main;
    QPointer<frmFileTransfer> window;
    QTemporaryDir dir;

    void SetUp() override
    {
        RouteDatabase::SetUp();
        QString error;
        globals().MainConnection = SqlConnection::openSqlite(db->connectionText(), &error);
        ASSERT_TRUE(globals().MainConnection) << error.toStdString();
        globals().ServerConnected = true;
        globals().ActiveDatabaseName = "Plant database";
        main = std::make_unique<PlainMainWindow>();
        InstallInstrumentCommands(*main, transferPoints);
        main->ownerWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main->ownerWindow()));
    }
    void TearDown() override
    {
        if (window)
            window->close();
        UserEvents::settle();
        main.reset();
        globals().MainConnection.reset();
        prompts.verifyDone();
        RouteDatabase::TearDown();
    }

    static TransferFile::Row measurement(qint32 id, double date, const QString &note = QStringLiteral("loud"))
    {
        MeasurementRecord r;
        r.MeasDate = date;
        r.NoLines = 1;
        r.BandWidth = 5;
        r.TotalRMSD = r.TotalRMSV = r.TotalRMSA = 2;
        r.SpecData = QByteArray(4, '\0');
        return TransferFile::Row{id, 0, r, note};
    }
    static TransferFile::Row note(qint32 id, double date, const QString &text)
    {
        MeasurementRecord r;
        r.MeasDate = date;
        r.SpecData = TransferFile::NoteBytes(text);
        return TransferFile::Row{id, 2, r, QVariant()};
    }
    QString write(const QList<TransferFile::Row> &rows, const QString &name = QStringLiteral("in.tr3"))
    {
        EXPECT_TRUE(TransferFile::Write(dir.filePath(name), rows));
        return dir.filePath(name);
    }
    void remember(const QString &path)
    {
        Settings::SaveSetting("Tavrel", "FileTransfer", "FileName", path);
    }
    void open()
    {
        ASSERT_TRUE(main->run("frmMain.ShowFileTransfer", "butTFromFile"));
        window = frmFileTransfer::loaded();
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        UserEvents::settle();
    }
    ListItems &list() { return window->lvListView->list(); }
    KeyedTree &tree() { return window->tvTreeView->tree(); }
    QString listed() { return list().keys().join(' '); }
    QString selectedRecord() { return list().selectedKeys().join(' '); }

    void clickNode(const QString &nodeKey)
    {
        ASSERT_TRUE(WindowClicks::clickNode(window->tvTreeView, nodeKey)) << nodeKey.toStdString();
        UserEvents::settle();
    }
    void openPump()
    {
        clickNode(key('I', north));
        clickNode(key('M', pump));
        clickNode(key('S', point1A));
    }
    void clickRecord(const QString &recordKey)
    {
        ASSERT_TRUE(WindowClicks::clickRow(window->lvListView, recordKey)) << recordKey.toStdString();
        UserEvents::settle();
    }

    // Selects a record and pump H in the tree, and clicks Transfer.
    void transferOntoPumpH(const QString &recordKey)
    {
        clickNode(key('D', pumpH));
        clickRecord(recordKey);
        ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
        UserEvents::settle();
    }

    // Presses the left button on a record, moves the pointer with the button held onto a node of
    // the tree and lets it go there; the list keeps the pointer all along, as on the screen.
    void dragOnto(const QString &recordKey, const QString &nodeKey)
    {
        QWidget *from = window->lvListView->viewport();
        const QRect place = WindowClicks::placeOf(window->lvListView,
                                                  list().modelIndexOf(recordKey), recordKey);
        QTest::mousePress(from, Qt::LeftButton, {}, place.center());
        const QPoint away(QApplication::startDragDistance() + 4, 2);
        QTest::mouseMove(from, place.center() + away);
        const QRect node = WindowClicks::placeOf(window->tvTreeView, tree().indexOf(nodeKey), nodeKey);
        QWidget *onto = window->tvTreeView->viewport();
        const QPoint there = from->mapFromGlobal(onto->mapToGlobal(node.center()));
        QTest::mouseMove(from, there);
        EXPECT_TRUE(window->Picture1->isVisible()) << "the drag label follows the pointer";
        QTest::mouseRelease(from, Qt::LeftButton, {}, there);
        UserEvents::settle();
    }

    int dataRows(qint32 direction)
    {
        return db->scalar("SELECT COUNT(*) FROM Data WHERE DirectionID = ?", {direction}).toInt();
    }
    QString notes(qint32 machine)
    {
        QStringList out;
        const auto rows = db->query("SELECT NoteDate, Notes FROM NotePad WHERE MachineID = ? "
                                    "ORDER BY NoteDate", {machine});
        for (int r = 0; rows && r < rows->size(); ++r) {
            RichTextDocument doc;
            doc.setTextRTF(rows->value(r, 1).toString());
            out << QString::number(rows->value(r, 0).toDouble()) + ':' + doc.Text().trimmed();
        }
        return out.join('|');
    }
    Buttons buttons()
    {
        return {window->cmdDelete->isEnabled(), window->cmdShow->isEnabled(),
                window->cmdTransfer->isEnabled()};
    }
};

TEST_F(FileTransferWindow, DroppedRecordsAreFiledOntoTheNodesTheyFit)
{
    const QString file = write({measurement(1, 46000.25), note(2, 46001.5, "belt replaced"),
                                note(3, 46002, "never filed")});
    remember(file);
    open();
    EXPECT_EQ(window->windowTitle(), "Transfer: " + QDir::toNativeSeparators(file));
    EXPECT_EQ(listed(), "K1 B2 B3");
    EXPECT_EQ(selectedRecord(), "K1");
    openPump();

    // A measurement onto a machine, a point or the root files nothing.
    for (const QString &node : {key('M', pump), key('S', point1A), QStringLiteral("R")}) {
        SCOPED_TRACE(node.toStdString());
        dragOnto("K1", node);
        EXPECT_EQ(listed(), "K1 B2 B3");
        EXPECT_FALSE(window->Picture1->isVisible());
    }
    EXPECT_EQ(dataRows(pumpH), 0);

    // Onto a direction it is filed, that direction becomes the selected node, and it leaves the
    // list and the file.
    dragOnto("K1", key('D', pumpH));
    EXPECT_EQ(dataRows(pumpH), 1);
    EXPECT_EQ(tree().selectedKey(), key('D', pumpH));
    EXPECT_EQ(listed(), "B2 B3");
    EXPECT_EQ(selectedRecord(), "B2");
    EXPECT_EQ(window->TransferredCount(), 1);
    EXPECT_EQ(db->scalar("SELECT TransDate FROM Data WHERE DirectionID = ?", {pumpH}).toDouble(),
              window->OpenedAt());

    // A note onto a temperature point files nothing; onto a direction it goes to the machine two
    // levels up, on the day of its own date.
    dragOnto("B2", key('T', bearing));
    EXPECT_EQ(listed(), "B2 B3");
    dragOnto("B2", key('D', pumpV));
    EXPECT_EQ(notes(pump), "46000:loud|46001:belt replaced");
    EXPECT_EQ(listed(), "B3");
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 1);
    EXPECT_EQ(window->TransferredCount(), 1) << "notes are not counted";
}

// Transfer files the selected record onto the selected node when the pair fits; Delete asks and
// removes the record from the file, selecting the record beside it.
TEST_F(FileTransferWindow, TransferAndDeleteActOnTheSelectedRecord)
{
    const QString file = write({measurement(1, 46000.25), note(2, 46000.5, "a"),
                                measurement(3, 46001.25), measurement(4, 46002.25)});
    remember(file);
    open();
    EXPECT_EQ(buttons(), (Buttons{true, true, false}));
    openPump();
    clickNode(key('D', pumpA));
    EXPECT_EQ(buttons(), (Buttons{true, true, true}));
    clickRecord("K3");
    ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
    UserEvents::settle();
    EXPECT_EQ(dataRows(pumpA), 1);
    EXPECT_EQ(listed(), "K1 B2 K4");
    EXPECT_EQ(selectedRecord(), "B2") << "the third gone, the one before it is selected";

    // A note onto a direction is fine for Transfer too; a measurement onto a point is not.
    clickNode(key('S', point1A));
    clickRecord("K1");
    EXPECT_FALSE(window->cmdTransfer->isEnabled());

    const QString question = "Delete this measurement' ?";
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::No);
    ASSERT_TRUE(WindowClicks::click(window->cmdDelete));
    EXPECT_EQ(listed(), "K1 B2 K4");
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::Yes);
    ASSERT_TRUE(WindowClicks::click(window->cmdDelete));
    UserEvents::settle();
    EXPECT_EQ(listed(), "B2 K4");
    EXPECT_EQ(selectedRecord(), "B2");
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 2);
    EXPECT_EQ(dataRows(pumpH), 0);

    for (const char *answer : {"B2", "K4"}) {
        (void)answer;
        prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::Yes);
        ASSERT_TRUE(WindowClicks::click(window->cmdDelete));
        UserEvents::settle();
    }
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));
    EXPECT_TRUE(modDatabaseDAO::ReadTransferFileRecords(file).items.isEmpty());
}

// A chosen name gets ".tr3" unless it ends so in any case; a file that is not a transfer file
// is refused with its reason and the list and file shown before stay.
TEST_F(FileTransferWindow, AChosenFileIsListedOnlyWhenItIsATransferFile)
{
    const QString first = write({measurement(1, 46000.25)});
    const QString second = write({note(7, 46000, "x"), note(8, 46000, "y")}, "second.TR3");
    const QString third = write({note(9, 46000, "z")}, "third.tr3");
    QFile junk(dir.filePath("junk.tr3"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a transfer file at all");
    junk.close();
    open();
    EXPECT_EQ(window->windowTitle(), "Transfer");
    EXPECT_EQ(buttons(), (Buttons{false, false, false}));

    const QString filter = "Transfer file (*.tr3)|*.tr3";
    prompts.expectOpenFile("", filter, dir.filePath("in"));
    ASSERT_TRUE(WindowClicks::click(window->cmdFile));
    EXPECT_EQ(listed(), "K1");
    EXPECT_EQ(frmFileTransfer::TransferFileName(), first);
    EXPECT_EQ(buttons(), (Buttons{true, true, false}));
    prompts.expectOpenFile("", filter, "  " + second + " ");
    ASSERT_TRUE(WindowClicks::click(window->cmdFile));
    EXPECT_EQ(listed(), "B7 B8");
    prompts.expectOpenFile("", filter, dir.filePath("third.txt"));
    ASSERT_TRUE(WindowClicks::click(window->cmdFile));
    EXPECT_EQ(listed(), "B7 B8") << "third.txt.tr3 does not exist, whatever third.tr3 holds";
    EXPECT_TRUE(QFileInfo::exists(third));

    prompts.expectOpenFile("", filter, junk.fileName());
    prompts.expectMessage('"' + QDir::toNativeSeparators(junk.fileName()) + "\" is not a database.", MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(window->cmdFile));
    EXPECT_EQ(listed(), "B7 B8");
    EXPECT_EQ(frmFileTransfer::TransferFileName(), second);
    EXPECT_EQ(Settings::GetSetting("Tavrel", "FileTransfer", "FileName", ""), second);
    QFile back(junk.fileName());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "not a transfer file at all");
}

TEST_F(FileTransferWindow, TheReportCheckBoxShowsItsWholeCaption)
{
    open();
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("ckAutoReport"));
    ASSERT_TRUE(box);
    EXPECT_GE(box->width(), box->sizeHint().width()) << "the caption is cut";
    EXPECT_GE(box->x(), 0);
}

// Closing after filing a measurement marks the alarm status for an update; after notes only it
// leaves it alone.
TEST_F(FileTransferWindow, ClosingAfterAMeasurementMarksTheAlarmStatus)
{
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
    const QString file = write({note(2, 46000.5, "n"), measurement(1, 46000.25)});
    remember(file);
    for (bool measured : {false, true}) {
        SCOPED_TRACE(measured);
        open();
        openPump();
        dragOnto(measured ? "K1" : "B2", key('D', pumpH));
        WindowClicks::closeWindow(window);
        UserEvents::settle();
        EXPECT_FALSE(frmFileTransfer::loaded());
        const auto status = modONLINE::ReadAlarmStatus(*db);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->FlagMustUpdate, measured);
    }
}

// With "Automatic Alarm Report" checked, closing shows the report of the measurements filed in
// this opening of the window, and of no other.
TEST_F(FileTransferWindow, ClosingWithTheAutomaticReportShowsWhatThisOpeningFiled)
{
    const QString file = write({measurement(1, 46000.25), measurement(2, 46001.25)});
    remember(file);
    open();
    openPump();
    dragOnto("K1", key('D', pumpH));
    ASSERT_EQ(dataRows(pumpH), 1);
    // A measurement of another transfer, on another direction, stays out of the report.
    ASSERT_TRUE(db->exec("INSERT INTO Data (DirectionID, MeasDate, TransDate, TotalRMSD, TotalRMSV, "
                         "TotalRMSA, FlagByte) VALUES (?, 45000.5, 45000.5, 1, 1, 1, 0)", {fanH}));

    ASSERT_TRUE(WindowClicks::click(window->ckAutoReport));
    ASSERT_TRUE(window->ckAutoReport->isChecked());
    QString shown;
    bool previewed = false;
    whenModalShown<frmPrintPreview>([&](frmPrintPreview &preview) {
        previewed = true;
        shown = preview.VSPrinter1().plainText();
        preview.reject();
    });
    WindowClicks::closeWindow(window);
    UserEvents::settle();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(shown.contains("North\\Pump\\1A\\H")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Fan")) << shown.toStdString();
    EXPECT_FALSE(frmFileTransfer::loaded());
}

} // namespace

namespace {

// A database that refuses the record: the window says why, and the record stays in the list and
// in the file until the database takes it.
TEST_F(FileTransferWindow, ARefusedRecordStaysListedAndInTheFile)
{
    const QList<TransferFile::Row> rows{measurement(1, 46000.25), measurement(2, 46001.25)};
    const QString file = write(rows);
    const QString probe = write(rows, "probe.tr3");
    remember(file);
    open();
    openPump();
    clickNode(key('D', pumpH));
    clickRecord("K1");
    ASSERT_TRUE(window->cmdTransfer->isEnabled());

    Connection &mainConnection = *globals().MainConnection;
    ASSERT_TRUE(mainConnection.execDirect("PRAGMA query_only = ON"));
    // The reason the engine gives, as the same record on the same database meets it.
    const auto opened = modDatabaseDAO::OpenedTransferFile::open(probe);
    ASSERT_TRUE(opened);
    const auto refused = TransferImport::FileRecord(
        mainConnection, *opened, {modDatabaseDAO::TransferKind::Measurement, 1}, {true, pumpH}, 46000);
    ASSERT_EQ(refused.outcome, TransferImport::Outcome::NotStored);
    EXPECT_TRUE(refused.error.contains("readonly")) << refused.error.toStdString();
    prompts.expectMessage("The record could not be stored; it stays in the transfer file: "
                              + refused.error,
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
    UserEvents::settle();
    EXPECT_EQ(listed(), "K1 K2");
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 2);
    EXPECT_EQ(window->TransferredCount(), 0);

    ASSERT_TRUE(mainConnection.execDirect("PRAGMA query_only = OFF"));
    ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
    UserEvents::settle();
    EXPECT_EQ(listed(), "K2");
    EXPECT_EQ(dataRows(pumpH), 1);
    EXPECT_EQ(window->TransferredCount(), 1);
}

// Another program holds the measurement database locked after a first record was filed: each
// Transfer click is refused after the engine's one wait as a lock of that database, the file stays
// attached as it was, and the click after the lock is gone files the record.
TEST_F(FileTransferWindow, ALockedDatabaseIsToldAndTheNextClickAfterItFilesTheRecord)
{
    const QString file = write({measurement(1, 46000.25), measurement(2, 46001.25)});
    remember(file);
    open();
    openPump();
    transferOntoPumpH("K1");
    ASSERT_EQ(listed(), "K2");

    Connection &mainConnection = *globals().MainConnection;
    ASSERT_TRUE(mainConnection.execDirect("PRAGMA busy_timeout = 20"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    for (int click = 0; click < 2; ++click) {
        prompts.expectMessage(QStringLiteral("The record could not be stored; it stays in the transfer "
                                             "file: The database \"%1\" is locked by another program.")
                                  .arg(QDir::toNativeSeparators(db->connectionText())),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        transferOntoPumpH("K2");
        prompts.verifyDone();
        EXPECT_EQ(listed(), "K2");
    }
    ASSERT_TRUE(otherProgram.release());
    ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
    UserEvents::settle();
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(dataRows(pumpH), 2);
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 0);
}

// A database in write-ahead-log mode (another program switched it) commits apart from the
// transfer file: the window says under its buttons what holds instead, and grows to show it.
TEST_F(FileTransferWindow, TheWindowSaysWhenARecordIsStoredThenRemoved)
{
    remember(write({measurement(1, 46000.25)}));
    open();
    EXPECT_TRUE(window->lblPromise->isHidden());
    const int designedHeight = window->height();
    window->close();
    UserEvents::settle();

    ASSERT_TRUE(db->execDirect("PRAGMA journal_mode = WAL"));
    ASSERT_EQ(db->scalar("PRAGMA journal_mode").toString(), "wal");
    open();
    ASSERT_TRUE(window->lblPromise->isVisible());
    EXPECT_EQ(window->lblPromise->text(),
              "This database commits apart from the transfer file: each record is stored first and "
              "removed from the file after. A program stopped between the two leaves the record in both; "
              "filing it again does not store it a second time.");
    EXPECT_GT(window->height(), designedHeight);
    EXPECT_TRUE(window->rect().contains(window->lblPromise->geometry()));
    EXPECT_GE(window->lblPromise->y(), window->cmdExit->geometry().bottom());
    openPump();
    transferOntoPumpH("K1");
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(dataRows(pumpH), 1);
}

} // namespace

namespace {

// A note and a measurement under one number: each is filed as itself, and the other stays
// listed and in the file with its text.
TEST_F(FileTransferWindow, RecordsSharingANumberAreFiledEachAsItself)
{
    const QString file = write({note(5, 46000.5, "belt replaced"), measurement(5, 46000.25, "loud")});
    remember(file);
    open();
    ASSERT_EQ(listed(), "B5 K5");
    openPump();
    dragOnto("K5", key('D', pumpH));
    EXPECT_EQ(dataRows(pumpH), 1);
    EXPECT_EQ(notes(pump), "46000:loud");
    EXPECT_EQ(listed(), "B5");
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 1);

    dragOnto("B5", key('M', pump));
    EXPECT_EQ(notes(pump), "46000:loud\nbelt replaced");
    EXPECT_EQ(listed(), "");
}

// A measurement whose totals are not all there is not filed: the window says why, and the record
// stays listed, in the file and out of the count of filed measurements.
TEST_F(FileTransferWindow, AMeasurementWithoutValuesStaysListed)
{
    TransferFile::Row empty = measurement(1, 46000.25, "no signal");
    empty.record.TotalRMSV = 0;
    const QString file = write({empty, measurement(2, 46001.25)});
    remember(file);
    open();
    openPump();
    clickNode(key('D', pumpH));
    clickRecord("K1");
    prompts.expectMessage("The record could not be stored; it stays in the transfer file: The "
                          "measurement has no values to store: its displacement, velocity or "
                          "acceleration total is 0.",
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(window->cmdTransfer));
    UserEvents::settle();
    EXPECT_EQ(listed(), "K1 K2");
    EXPECT_EQ(selectedRecord(), "K1");
    EXPECT_EQ(dataRows(pumpH), 0);
    EXPECT_EQ(notes(pump), "");
    EXPECT_EQ(window->TransferredCount(), 0);
    EXPECT_EQ(modDatabaseDAO::ReadTransferFileRecords(file).items.size(), 2);
}

// Releasing the button over a row in the lower half of the list brings the row after it into
// view, in the upper half the row before it.
TEST_F(FileTransferWindow, AReleaseOverTheListShowsTheNeighbouringRow)
{
    QList<TransferFile::Row> rows;
    for (int i = 1; i <= 40; ++i)
        rows << measurement(i, 46000 + i);
    remember(write(rows));
    open();
    ListItemsView *view = window->lvListView;
    const auto place = [&](int row) { return view->visualRect(list().model()->index(row, 0)); };
    const auto wholeInView = [&](int row) { return view->viewport()->rect().contains(place(row)); };
    int last = 0;
    while (last + 1 < list().rowCount() && wholeInView(last + 1))
        ++last;
    ASSERT_LT(last + 1, list().rowCount()) << "the list shows every row";
    ASSERT_FALSE(wholeInView(last + 1));
    ASSERT_GT(place(last).center().y(), view->viewport()->height() / 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place(last).center());
    UserEvents::settle();
    EXPECT_TRUE(wholeInView(last + 1));
    EXPECT_EQ(selectedRecord(), list().rowAt(last).key()) << "the click still selects its row";

    int top = 0;
    while (!wholeInView(top))
        ++top;
    ASSERT_GT(top, 0);
    ASSERT_FALSE(wholeInView(top - 1));
    ASSERT_LT(place(top).center().y(), view->viewport()->height() / 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place(top).center());
    UserEvents::settle();
    EXPECT_TRUE(wholeInView(top - 1));
}

// Filing attaches the listed file to the database's connection; choosing another file and
// closing the window take it off again.
TEST_F(FileTransferWindow, TheListedFileLeavesTheDatabaseConnection)
{
    const auto attached = [] {
        return globals().MainConnection->scalar("SELECT COUNT(*) FROM pragma_database_list "
                                                "WHERE name <> 'main'").toInt();
    };
    const QString first = write({measurement(1, 46000.25), measurement(2, 46001.25)});
    const QString second = write({measurement(3, 46002.25), measurement(4, 46003.25)}, "second.tr3");
    remember(first);
    open();
    openPump();
    dragOnto("K1", key('D', pumpH));
    EXPECT_EQ(attached(), 1);
    prompts.expectOpenFile("", "Transfer file (*.tr3)|*.tr3", second);
    ASSERT_TRUE(WindowClicks::click(window->cmdFile));
    EXPECT_EQ(attached(), 0);
    dragOnto("K3", key('D', pumpH));
    EXPECT_EQ(attached(), 1);
    WindowClicks::closeWindow(window);
    UserEvents::settle();
    EXPECT_EQ(attached(), 0);
    EXPECT_EQ(dataRows(pumpH), 2);
}

} // namespace

namespace {

// Long destinations widen the list (and the window) so that both columns of the shown rows read
// whole without scrolling sideways; the tree and the buttons right of the list move with it.
TEST_F(FileTransferWindow, TheColumnsOfTheListReadWhole)
{
    // As wide as the small screen of the tests leaves room for.
    QList<TransferFile::Row> rows;
    for (int i = 1; i <= 12; ++i)
        rows << measurement(i, 46000.3 + i, QString("Plant %1 \\ Machine %2 \\ 1A \\ H").arg(i % 4).arg(i, 2, 10, QChar('0')));
    remember(write(rows));
    open();
    ListItemsView *view = window->lvListView;
    UserEvents::settle();
    for (int row = 0; row < list().rowCount(); ++row)
        for (int column : {0, 1}) {
            const QModelIndex index = list().model()->index(row, column);
            if (view->viewport()->rect().contains(view->visualRect(index))) {
                EXPECT_FALSE(view->textElided(index)) << row << "/" << column;
            }
        }
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_GT(window->tvTreeView->x(), view->geometry().right());
    EXPECT_GE(window->cmdExit->x(), window->tvTreeView->x());
    EXPECT_LE(window->cmdExit->geometry().right(), window->width());
    EXPECT_LE(window->width(), window->screen()->availableGeometry().width() * 4 / 5);
}

// Every kind of record shows its picture in the list, notes and remarks too.
TEST_F(FileTransferWindow, EveryKindOfRecordHasAPicture)
{
    TransferFile::Row run = measurement(2, 46000.5);
    run.flagByte = 1;
    TransferFile::Row remark = note(4, 46001.5, "r");
    remark.flagByte = 3;
    remember(write({measurement(1, 46000.25), run, note(3, 46001, "n"), remark}));
    open();
    ASSERT_EQ(listed(), "K1 R2 B3 A4");
    for (int row = 0; row < list().rowCount(); ++row) {
        const QImage picture = list().model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>()
                                   .pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << list().rowAt(row).key().toStdString();
    }
}

} // namespace
