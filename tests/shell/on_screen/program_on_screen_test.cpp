// Tavrel as a person starts it, on a real X screen (Xvfb without a window manager, Qt's xcb
// platform): the start-up of the program's main, the database editor and a trend window opened
// through the command bar, and a screenshot of the whole screen that is checked and kept in the
// build folder for a person to look at.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/sql/connection.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/program_folder.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/printer_page.h"
#include "shell/forms/default_printer.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/program.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/window_clicks.h"
#include "trends/forms/frmTrend.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every wait is for a condition, bounded: a window that never shows fails the test, never
// hangs it.
constexpr int WaitMs = 20000;

bool waitUntil(const std::function<bool()> &condition)
{
    const QDeadlineTimer deadline(WaitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

constexpr double FirstDay = 45000;   // a day number; the year of measurements starts there

// The demo database of the program folder, filled with one plant, machine, point and direction
// and a year of weekly measurements with alarm limits, so the trend has something to draw.
struct DemoPlant {
    int plant = 0, machine = 0, point = 0, direction = 0;
};

void insert(Connection &db, const QString &sql, const QVariantList &values, int *id = nullptr)
{
    ASSERT_TRUE(db.exec(sql, values)) << sql.toStdString() << ": " << db.lastError().toStdString();
    if (id)
        *id = db.lastInsertId().toInt();
}

void fillDemoDatabase(DemoPlant &ids)
{
    const QString path = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
    QDir().mkpath(QFileInfo(path).path());
    const auto db = MeasurementDatabase::create(path);
    ASSERT_TRUE(db);
    insert(*db, "INSERT INTO Plant (Name, TreeOrder) VALUES (?, 1)", {"Mill"}, &ids.plant);
    insert(*db, "INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 1)",
           {ids.plant, "Fan 1"}, &ids.machine);
    insert(*db, "INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, ?, '0', 1)",
           {ids.machine, "1A"}, &ids.point);
    insert(*db, "INSERT INTO Direction (PointID, Name, TreeOrder, OverallW, OverallD, AlarmUnit, "
                "AlarmAverage) VALUES (?, ?, 1, 4.5, 7.1, 1, 50)",
           {ids.point, "H"}, &ids.direction);
    Transaction weeks(*db);
    ASSERT_TRUE(weeks.isOpen());
    for (int week = 0; week < 52; ++week) {
        // A slow rise with a seasonal swing, past the warning limit near the end of the year.
        const float velocity = float(2.0 + week * 0.05 + 0.8 * std::sin(week / 4.0));
        insert(*db,
               "INSERT INTO Data (DirectionID, PointID, MeasDate, TransDate, BC, UnitCode, "
               "AverageCode, TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, "
               "FlagByte, BaseLine) VALUES (?, ?, ?, ?, ?, 2, 0, 0.01, ?, ?, 0.014, ?, ?, 0, ?)",
               {ids.direction, ids.point, FirstDay + 7 * week, FirstDay + 7 * week + 0.5,
                velocity / 10, velocity, velocity / 2, velocity * 1.41421356f,
                velocity * 0.70710678f, week == 0 ? 1 : 0});
    }
    ASSERT_TRUE(weeks.commit());
}

// A complete program folder: the messages database and the settings file of an installation
// whose language was chosen at its first start.
void layProgramFolder()
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_BIN_DIR "/MessageTL.mdb"),
                            ProgramFolder::file(QStringLiteral("MessageTL.mdb"))));
    ASSERT_TRUE(modGeneral::WriteDefaultIni(modGeneral::ProgramIniFilePath(), 1));
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x] | 0xFF000000u);
    }
    return int(colours.size());
}

QString keyOf(char level, int id) { return QLatin1Char(level) + QString::number(id); }

} // namespace

TEST(ProgramOnScreen, StartsOpensTheEditorAndATrendThroughTheCommandBarAndIsSeen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "this test runs on an X screen (xvfb-run), not offscreen";
    ScopedPrompter prompts;   // a message nobody expects fails the test instead of waiting
    DemoPlant ids;
    ASSERT_NO_FATAL_FAILURE(layProgramFolder());
    ASSERT_NO_FATAL_FAILURE(fillDemoDatabase(ids));

    // As the program's main starts it, with the scripted prompter in place of the message boxes.
    SetPrinterReader(DefaultPrinter::read);
    ASSERT_TRUE(modGeneral::Main());
    const std::unique_ptr<frmMain> main(MainForm.data());
    ASSERT_TRUE(main);
    ASSERT_TRUE(waitUntil([&] { return main->windowHandle() && main->windowHandle()->isExposed(); }))
        << "the main window never showed on the screen";

    // The editor, as a click on Database > Edit opens it.
    QAction *edit = main->ABar2View().action(QStringLiteral("butDEdit"));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isEnabled()) << "Edit is disabled: the demo database is not the active one";
    edit->trigger();
    QPointer<frmDatabaseEdit> editor = frmDatabaseEdit::loaded();
    ASSERT_TRUE(editor);

    // Down the tree to the direction with clicks on its nodes, then Show from the tree's popup.
    for (const QString &key : {keyOf('I', ids.plant), keyOf('M', ids.machine),
                               keyOf('D', ids.direction)}) {
        ASSERT_TRUE(WindowClicks::clickNode(editor->tvTreeView, key)) << key.toStdString();
        ASSERT_EQ(editor->tvTreeView->tree().selectedKey(), key);
    }
    QAction *show = main->ABar2View().action(QStringLiteral("butTVShow"));
    ASSERT_TRUE(show);
    show->trigger();
    QPointer<frmTrend> trend;
    ASSERT_TRUE(waitUntil([&] {
        for (QMdiSubWindow *child : main->MDIClient()->subWindowList())
            if (auto *window = dynamic_cast<frmTrend *>(child->widget()))
                trend = window;
        return trend && trend->TrendLoaded();
    })) << "no trend window with the direction's measurements opened";

    // Everything painted now; the grab reads the screen after the paint on the same connection.
    main->repaint();
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(TAVREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/editor_and_trend.png")));

    EXPECT_EQ(shot.size(), screen->size());
    EXPECT_GE(shot.width(), 800);
    EXPECT_GE(shot.height(), 600);
    // Windows with text, icons and a plot, not a flat or two-colour screen.
    EXPECT_GE(distinctColours(shot), 32);

    modGeneral::ShutDownProgram();
    prompts.verifyDone();
}
