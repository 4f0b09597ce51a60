// The alarm panel's two chart buttons and the windows they open: the severity reference window
// beside the panel, and the bearing-condition chart whose dragged limit lines come back into the
// panel's boxes on OK, driven by real clicks, drags and keys offscreen.
#include "hierarchy/bearing_chart.h"
#include "hierarchy/bearing_chart_checks.h"
#include "hierarchy/forms/frmAlarmSetting.h"
#include "hierarchy/forms/frmBearing.h"
#include "hierarchy/forms/frmISO.h"
#include "hierarchy/severity_chart.h"
#include "platform/system/settings.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "reports/forms/modal_wait.h"
#include "shared/globals.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/plain_main_window.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace limitChartWindows {

using BearingChart::Scale;

// One direction on a point that turns with its machine at 25 revolutions a second.
class LimitChartWindows : public EnglishLocaleTest {
protected:
    // Takes the place of message boxes for the duration of each test.
    ScopedPrompter prompts;
    // Owner of every panel opened here: the severity window is expected to take its owner window
    // as parent, and its child area decides where both charts open when no place is stored.
    PlainMainWindow mainWindow;
    // Borrowed from globals().MainConnection, which keeps the database alive; the panel and charts
    // read the same connection the fixture fills.
    Connection *db = nullptr;
    // Id of the single direction H, the one every panel is opened on.
    int direction = 0;

    // Builds the chain plant, machine, point, direction, each row taking the id the previous
    // insert returned; the machine's 25 a second is why the bearing chart later reads 1500 RPM (25
    // × 60).
    void SetUp() override
    {
        // Installed as the global connection before any row is inserted, so the forms opened later
        // find these rows.
        globals().MainConnection = MeasurementDatabase::create();
        db = globals().MainConnection.get();
        ASSERT_TRUE(db);
        const int plant = insert("INSERT INTO Plant (Name) VALUES ('P1')");
        const int machine =
            insert("INSERT INTO Machine (PlantID, Name, ValueRPM, ValueRPMs) VALUES (?, 'M1', 25, 1)",
                   {plant});
        const int point = insert("INSERT INTO Point (MachineID, Name, PointSpeedCoef, PointSpeedRef)"
                                 " VALUES (?, '1A', 1, 0)",
                                 {machine});
        direction = insert("INSERT INTO Direction (PointID, Name, AlarmUnit, AlarmAverage) "
                           "VALUES (?, 'H', 1, 50)",
                           {point});
    }

    void TearDown() override
    {
        for (QObject *open : Forms::byName(QStringLiteral("frmISO")))
            delete open;
    }

    // EXPECT rather than ASSERT so a failing insert reports the database error and the test goes
    // on; the id then comes from lastInsertId(), and an invalid value turns into 0.
    int insert(const char *sql, const QVariantList &params = {})
    {
        EXPECT_TRUE(db->exec(QString::fromLatin1(sql), params)) << db->lastError().toStdString();
        return db->lastInsertId().toInt();
    }

    // Direction set first, then controls updated from it, then shown and waited on until exposed,
    // so the clicks that follow land on a visible window; the unique_ptr destroys the panel at the
    // end of each loop pass or test.
    std::unique_ptr<frmAlarmSetting> openPanel()
    {
        auto panel = std::make_unique<frmAlarmSetting>(mainWindow);
        EXPECT_TRUE(panel->setDirectionID(direction));
        panel->UpdateControls();
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    // Stored under Tavrel/Settings/Unit before the panel opens; the severity window opened
    // afterwards shows its unit and boundaries in that system.
    static void useImperial(bool imperial)
    {
        Settings::SaveSetting("Tavrel", "Settings", "Unit", imperial ? "1" : "0");
    }

    // The first loaded frmISO in the forms registry, or null when none is open.
    static frmISO *openIso() { return Forms::firstLoaded<frmISO>(QStringLiteral("frmISO")); }
};

// A press, a move in two steps and a release with the left button, on the chart surface.
void drag(QWidget *surface, QPoint from, QPoint to)
{
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    // The midpoint gives the chart a move between press and release, so it sees a drag in progress
    // and not only its end: from row 100 to row 40 passes row 70.
    QTest::mouseMove(surface, (from + to) / 2);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

// Rounds to the nearest pixel instead of truncating: 120.6 gives 121, where int() would give 120.
int pixelRow(double row) { return int(std::lround(row)); }

// Where the chart's value axis puts a value, as a pixel the mouse can stand on.
QPoint limitPoint(const frmBearing &chart, double value)
{
    const Scale &scale = chart.chartScale();
    // All limit drags stand at the 5000 column, so a press on a line and its release share one x
    // and only the row changes.
    return {int(scale.column(5000)), pixelRow(scale.row(value))};
}

// The same two-decimal text the panel boxes and chart value labels show, "2.00" for 2.
QString twoDecimals(double value) { return VB::format(value, QStringLiteral("0.00")); }

TEST_F(LimitChartWindows, TheSeverityWindowOpensBesideThePanelWithItsBandsAndBoundaries)
{
    // Each imperial label is the metric one divided by 25.4 to three decimals: 1.4 / 25.4 = 0.0551
    // gives "0.055", 7.1 / 25.4 = 0.2795 gives "0.280".
    const struct {
        bool imperial;
        const char *unit;
        QStringList labels;
    } cases[] = {
        {false, "mm/s", {"1.4", "2.3", "2.8", "3.5", "4.5", "7.1", "11"}},
        {true, "inch/s", {"0.055", "0.091", "0.110", "0.138", "0.177", "0.280", "0.433"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        useImperial(c.imperial);
        auto panel = openPanel();
        // Precondition for the click: a disabled button would make the window never open.
        ASSERT_TRUE(panel->Command1->isEnabled());
        ASSERT_TRUE(WindowClicks::click(panel->Command1));
        frmISO *iso = openIso();
        ASSERT_TRUE(iso);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(iso));
        EXPECT_EQ(iso->windowTitle(), "ISO 10816");
        EXPECT_EQ(iso->Label4->text(), "Extraction from ISO 10816");
        EXPECT_EQ(iso->Label2->text(), c.unit);
        QStringList labels;
        // Collected in Label1's own order, so the comparison also checks that the boundaries run
        // from smallest to largest.
        for (QLabel *label : iso->Label1)
            labels.append(label->text());
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(iso->lblG[1]->toolTip(),
                  "Group 2 - Medium size machines with rated power between 15kW-300kW");
        // Beside the panel, above the main window, and the panel still takes input.
        EXPECT_EQ(iso->parentWidget(), &mainWindow.ownerWindow());
        EXPECT_TRUE(iso->isWindow());
        EXPECT_FALSE(iso->isModal());
        // No modal widget at all, so the severity window does not block the panel.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The band picture, whatever the unit: each cell in its colour.
        const QImage shot = iso->grab().toImage();
        // Cell places are given in twips, as on the form design, and turned into pixels of the
        // grabbed picture.
        const auto colourAt = [&shot](int xTwips, int yTwips) {
            return shot.pixelColor(Twips::pixelsX(xTwips), Twips::pixelsY(yTwips));
        };
        // Each entry is one point inside a band cell and the index of the band whose colour it
        // must show.
        const struct {
            const char *where;
            int x, y, band;
        } cells[] = {
            {"group 1 rigid below 2.3", 660 + 217, 1500, 0},
            {"group 2 rigid from 1.4 to 2.8", 1500 + 217, 1500, 1},
            {"group 2 rigid from 2.8 to 4.5", 1500 + 217, 2400, 2},
            {"group 2 rigid above 4.5", 1500 + 217, 3300, 3},
            {"group 3 flexible from 7.1 to 11", 2760 + 217, 3300, 2},
            {"group 4 flexible below 2.3", 3600 + 217, 1200, 0},
        };
        for (const auto &cell : cells)
            EXPECT_EQ(colourAt(cell.x, cell.y), SeverityChart::bandColour(cell.band)) << cell.where;

        // A second click shows the same window.
        ASSERT_TRUE(WindowClicks::click(panel->Command1));
        // One registered window and the same pointer: the second click reuses the open window
        // rather than opening another.
        EXPECT_EQ(Forms::byName(QStringLiteral("frmISO")).size(), 1);
        EXPECT_EQ(openIso(), iso);
        iso->close();
        // The close takes effect through the event loop; only after settling is the window gone
        // from the registry.
        UserEvents::settle();
        EXPECT_EQ(openIso(), nullptr);
    }
}

TEST_F(LimitChartWindows, TheSeverityWindowOpensWhereItWasClosed)
{
    // A top that is no number falls back to the default place.
    Settings::SaveSetting("Tavrel", "Position", "frmISOLeft", "600");
    // The left of 600 twips is kept while the unreadable top falls back alone, so the window is
    // expected at 600 by 20 twips.
    Settings::SaveSetting("Tavrel", "Position", "frmISOTop", "abc");
    auto panel = openPanel();
    ASSERT_TRUE(WindowClicks::click(panel->Command1));
    frmISO *iso = openIso();
    ASSERT_TRUE(iso);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(iso));
    EXPECT_EQ(iso->pos(), QPoint(Twips::pixelsX(600), Twips::pixelsY(20)));

    iso->move(200, 150);
    iso->close();
    UserEvents::settle();
    // Closing stores the place in twips; 200 pixels converted and rounded is what must come back.
    EXPECT_EQ(Settings::GetNumber("Tavrel", "Position", "frmISOLeft", -1),
              std::round(Twips::fromPixelsX(200)));
    ASSERT_TRUE(WindowClicks::click(panel->Command1));
    iso = openIso();
    ASSERT_TRUE(iso);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(iso));
    // The stored twips convert back to exactly the pixel place the window was moved to.
    EXPECT_EQ(iso->pos(), QPoint(200, 150));
}

TEST_F(LimitChartWindows, TheBoundaryValuesAndTheUnitFitTheirBoxes)
{
    // The values stand in the column left of the bands, the unit in its box; in either unit
    // system every text fits the label that shows it, "0.055" and "inch/s" included.
    const QRect valueColumn = Twips::toPixels(60, 660, 600, 3195);
    // Both areas are given in twips, as on the form design, and compared in pixels.
    const QRect unitBox = Twips::toPixels(60, 360, 615, 315);
    for (bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        useImperial(imperial);
        auto panel = openPanel();
        ASSERT_TRUE(WindowClicks::click(panel->Command1));
        frmISO *iso = openIso();
        ASSERT_TRUE(iso);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(iso));
        // The seven boundary labels plus the unit label, checked alike.
        QList<QLabel *> labels(iso->Label1.begin(), iso->Label1.end());
        labels.append(iso->Label2);
        for (QLabel *label : labels) {
            SCOPED_TRACE(label->text().toStdString());
            const QFontMetrics metrics(label->font());
            // Width by horizontal advance and height by line height, so neither the widest value
            // nor "inch/s" is clipped.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_LE(metrics.height(), label->contentsRect().height());
            EXPECT_TRUE((label == iso->Label2 ? unitBox : valueColumn).contains(label->geometry()));
        }
        iso->close();
        UserEvents::settle();
    }
}

TEST_F(LimitChartWindows, WithNoPlaceStoredBothChartsOpenAtTheCornerOfTheChildArea)
{
    // The main window stands away from the screen's corner; the charts open inside its child
    // area, not over its title and menu.
    QWidget &main = mainWindow.ownerWindow();
    // Away from the screen corner, so opening at the screen corner and opening at the child area's
    // corner give different places.
    main.move(160, 120);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The child area's top left on screen, the place the bearing chart is expected at.
    const QPoint corner = mainWindow.childArea().viewport()->mapToGlobal(QPoint(0, 0));
    // Converted to twips, 20 added and converted back, so the severity window's expected place
    // matches one computed in twips, rounding included.
    const QPoint inside(Twips::pixelsX(Twips::fromPixelsX(corner.x()) + 20),
                        Twips::pixelsY(Twips::fromPixelsY(corner.y()) + 20));

    auto panel = openPanel();
    ASSERT_TRUE(WindowClicks::click(panel->Command1));
    frmISO *iso = openIso();
    ASSERT_TRUE(iso);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(iso));
    EXPECT_EQ(iso->pos(), inside);

    QPoint bearingPlace;
    // The handler is set before the click that opens the chart; it records the chart's place and
    // closes it.
    whenModalAppears<frmBearing>([&bearingPlace](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        bearingPlace = chart.pos();
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
    EXPECT_EQ(bearingPlace, corner);
    // The main window was shown only for this test.
    main.hide();
}

TEST_F(LimitChartWindows, TheLimitValuesLeaveTheNamesOfTheReferenceLinesUncovered)
{
    // Limits on the right ends of the Good and Fair lines, where those lines' names stand, in
    // the chart of the first opening, the smallest, where the names stand closest.
    auto panel = openPanel();
    UserEvents::retype(panel->txtWarningG, "2");
    UserEvents::retype(panel->txtDangerG, "10");
    whenModalAppears<frmBearing>([](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        // Four zone names, the places every value label must keep clear of.
        ASSERT_EQ(chart.zoneNamePlaces().size(), 4);
        // Checks each value label against every zone name and each reference line end, keeps it
        // within one pixel of its own line's row, and keeps the zone names apart from one another.
        const auto uncovered = [&chart](const char *when) {
            SCOPED_TRACE(when);
            const struct {
                QLabel *label;
                BearingChart::Line line;
            } values[] = {{chart.Label5, chart.dangerLine()}, {chart.Label6, chart.warningLine()}};
            for (const auto &v : values) {
                ASSERT_TRUE(v.label->isVisible());
                for (const QRect &name : chart.zoneNamePlaces())
                    EXPECT_FALSE(BearingChartChecks::touch(v.label->geometry(), name))
                        << v.label->text().toStdString();
                EXPECT_FALSE(
                    BearingChartChecks::onAReferenceLine(chart.chartScale(), v.label->geometry()))
                    << v.label->text().toStdString() << " covers the end of a reference line";
                EXPECT_NEAR(v.label->geometry().center().y(), v.line.at, 1) << "on its line";
            }
            const QList<QRect> &names = chart.zoneNamePlaces();
            for (int i = 0; i < names.size(); ++i)
                for (int j = i + 1; j < names.size(); ++j)
                    EXPECT_FALSE(BearingChartChecks::touch(names[i], names[j]))
                        << i << " and " << j;
        };
        uncovered("as the chart opens");

        // Dragged onto the end of the Acceptable line, and let go there.
        QWidget *surface = chart.Picture1();
        // Pressed on the warning line and moved in two steps, so the labels are checked during the
        // drag and not only after it.
        QTest::mousePress(surface, Qt::LeftButton, {}, limitPoint(chart, 2));
        QTest::mouseMove(surface, limitPoint(chart, 3));
        QTest::mouseMove(surface, limitPoint(chart, 4));
        uncovered("while the warning line is dragged");
        QTest::mouseRelease(surface, Qt::LeftButton, {}, limitPoint(chart, 4));
        uncovered("after the release");

        // A chart wide enough keeps the values at their home near the right end.
        chart.resize(1400, chart.height());
        UserEvents::settle();
        // The value labels' left edge at home: with a chart width of 1300, an offset of 60 and a
        // label 40 wide it would be 1300 − 60 − 20 = 1220.
        const int home = chart.chartScale().width - BearingChart::ValueRightOffset - chart.Label6->width() / 2;
        EXPECT_EQ(chart.Label6->x(), home);
        uncovered("in a wide chart");
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
}

TEST_F(LimitChartWindows, DraggedLimitLinesComeBackIntoThePanelWhenTheChartCloses)
{
    auto panel = openPanel();
    UserEvents::retype(panel->txtWarningG, "2");
    UserEvents::retype(panel->txtDangerG, "5");
    ASSERT_TRUE(panel->Command2->isEnabled());
    double danger = 0, warning = 0;
    // The limits are captured by reference so the panel boxes can be checked after the click
    // returns.
    whenModalAppears<frmBearing>([&](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        EXPECT_EQ(chart.windowTitle(), "Bearing Condition");
        EXPECT_EQ(chart.Label1->text(), "Shaft Speed = 1500 RPM");
        EXPECT_EQ(chart.Label5->text(), "5.00");
        EXPECT_EQ(chart.Label6->text(), "2.00");
        // Only the limit lines and the speed line take part; no measured value is drawn.
        EXPECT_FALSE(chart.valueLine().shown) << "the panel marks no current value";
        const Scale &scale = chart.chartScale();
        // Each line stands on the scale's row or column for the panel's value: danger 5, warning
        // 2, speed 1500.
        EXPECT_DOUBLE_EQ(chart.dangerLine().at, scale.row(5));
        EXPECT_DOUBLE_EQ(chart.warningLine().at, scale.row(2));
        EXPECT_DOUBLE_EQ(chart.speedLine().at, scale.column(1500));

        QWidget *surface = chart.Picture1();
        const QPoint dangerTo = limitPoint(chart, 10), warningTo = limitPoint(chart, 3);
        drag(surface, limitPoint(chart, 5), dangerTo);
        drag(surface, limitPoint(chart, 2), warningTo);
        // Expected values are read back from the release rows and rounded the chart's way, since a
        // pixel row seldom lands on exactly 10 or 3; this is why the checks after the click allow
        // a margin.
        danger = BearingChart::roundedLimit(scale.valueAt(dangerTo.y()));
        warning = BearingChart::roundedLimit(scale.valueAt(warningTo.y()));
        // The line stays on the released pixel row and is not moved to the rounded value.
        EXPECT_DOUBLE_EQ(chart.dangerLine().at, dangerTo.y());
        EXPECT_DOUBLE_EQ(chart.Dang, danger);
        EXPECT_DOUBLE_EQ(chart.War, warning);
        EXPECT_EQ(chart.Label5->text(), twoDecimals(danger));
        EXPECT_EQ(chart.Label6->text(), twoDecimals(warning));
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
    EXPECT_NEAR(danger, 10, 1.5);
    EXPECT_NEAR(warning, 3, 0.5);
    EXPECT_EQ(panel->txtDangerG->text(), twoDecimals(danger));
    EXPECT_EQ(panel->txtWarningG->text(), twoDecimals(warning));
    // Limits that came back from the chart mark the panel as changed, like typed ones.
    EXPECT_TRUE(panel->isChanged());
}

TEST_F(LimitChartWindows, EscapeLeavesTheChartOpenAndItsCloseHandsBackWhatTheLinesSay)
{
    auto panel = openPanel();
    UserEvents::retype(panel->txtWarningG, "2");
    UserEvents::retype(panel->txtDangerG, "5");
    double danger = 0;
    whenModalAppears<frmBearing>([&danger](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        drag(chart.Picture1(), limitPoint(chart, 5), limitPoint(chart, 10));
        // Read before Escape, so the value handed back can be compared with what the line said.
        danger = chart.Dang;
        EXPECT_NE(danger, 5);
        QTest::keyClick(chart.Picture1(), Qt::Key_Escape);
        EXPECT_TRUE(chart.isVisible()) << "Escape does not close the chart";
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
    // The warning line was never dragged, so its box keeps its value, reformatted to two decimals.
    EXPECT_EQ(panel->txtWarningG->text(), "2.00");
    EXPECT_EQ(panel->txtDangerG->text(), twoDecimals(danger));
}

TEST_F(LimitChartWindows, AClickNearAHiddenLimitLinePicksNothingUp)
{
    // A limit the panel does not hand over is 0 in the chart: its line is hidden where the
    // window was designed to show it, and its box keeps what it held.
    const struct {
        const char *what;
        const char *warning, *danger;
        bool warningHidden;
        const char *warningAfter, *dangerAfter;
    } cases[] = {
        {"no warning", "0", "5", true, "0.00", "5.00"},
        {"a warning not below the danger", "6", "5", true, "6.00", "5.00"},
        {"no danger", "2", "0", false, "2.00", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = openPanel();
        UserEvents::retype(panel->txtWarningG, c.warning);
        UserEvents::retype(panel->txtDangerG, c.danger);
        whenModalAppears<frmBearing>([&c](frmBearing &chart) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
            const BearingChart::Line hidden = c.warningHidden ? chart.warningLine() : chart.dangerLine();
            QLabel *hiddenName = c.warningHidden ? chart.Label4 : chart.Label3;
            QLabel *hiddenValue = c.warningHidden ? chart.Label6 : chart.Label5;
            // The limit of the line that stays shown, which must come out of the release
            // unchanged.
            const double shownLimit = c.warningHidden ? chart.Dang : chart.War;
            ASSERT_FALSE(hidden.shown);
            EXPECT_TRUE(hiddenValue->isHidden());
            const int x = int(chart.chartScale().column(5000));
            // Pressed on the hidden line's own row and dragged 40 pixels up, where a shown line
            // would have been picked up.
            drag(chart.Picture1(), {x, pixelRow(hidden.at)}, {x, pixelRow(hidden.at) - 40});
            const BearingChart::Line after = c.warningHidden ? chart.warningLine() : chart.dangerLine();
            EXPECT_EQ(after.at, hidden.at);
            EXPECT_FALSE(after.shown);
            EXPECT_TRUE(hiddenName->isHidden());
            EXPECT_TRUE(hiddenValue->isHidden());
            // The hidden limit stays 0 in the chart, yet its box keeps what it held: "6.00" in the
            // second case.
            EXPECT_EQ(c.warningHidden ? chart.War : chart.Dang, 0);
            EXPECT_DOUBLE_EQ(c.warningHidden ? chart.Dang : chart.War, shownLimit)
                << "the release reads the shown line where it stands";
            WindowClicks::closeWindow(&chart);
        });
        ASSERT_TRUE(WindowClicks::click(panel->Command2));
        EXPECT_EQ(panel->txtWarningG->text(), c.warningAfter);
        EXPECT_EQ(panel->txtDangerG->text(), c.dangerAfter);
    }
}

TEST_F(LimitChartWindows, TheSpeedLineReadsSpeedsByDragAndArrowKeys)
{
    auto panel = openPanel();
    whenModalAppears<frmBearing>([](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const Scale &scale = chart.chartScale();
        QWidget *surface = chart.Picture1();
        // Ten pixels above the bottom line, a row no limit line stands on, so the press takes the
        // speed line.
        const int y = scale.plotBottom - 10;
        const QPoint start(pixelRow(scale.column(1500)), y);
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        const struct {
            const char *what;
            double x;
            double speed;
        } moves[] = {
            {"onto the 2000 tick", std::round(scale.column(2000)), 2000},
            {"left of 500", 20, 500},
            {"right of 10000", scale.width - 5.0, 10000},
        };
        for (const auto &m : moves) {
            SCOPED_TRACE(m.what);
            QTest::mouseMove(surface, QPoint(int(m.x), y));
            // Readings stop at 500 on the left and 10000 on the right however far the mouse goes.
            EXPECT_EQ(chart.ShownSpeed(), m.speed);
            EXPECT_EQ(chart.Label1->text(), QStringLiteral("Shaft Speed = %1 RPM").arg(m.speed));
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(scale.width - 5, y));
        // Released 5 pixels short of the right edge, the line still goes onto the 10000 column.
        EXPECT_DOUBLE_EQ(chart.speedLine().at, scale.column(10000));
        // One pixel a press, read up to 15000.
        QTest::keyClick(surface, Qt::Key_Right);
        EXPECT_DOUBLE_EQ(chart.speedLine().at, scale.column(10000) + 1);
        EXPECT_GT(chart.ShownSpeed(), 10000);
        EXPECT_LT(chart.ShownSpeed(), 15000);
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
    // No danger was typed, so the box shows "0.00" after the chart closes.
    EXPECT_EQ(panel->txtDangerG->text(), "0.00");
}

TEST_F(LimitChartWindows, LimitLinesReleasedBeyondTheAxisEndsGoBackOntoThem)
{
    auto panel = openPanel();
    UserEvents::retype(panel->txtWarningG, "2");
    UserEvents::retype(panel->txtDangerG, "5");
    whenModalAppears<frmBearing>([](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const Scale &scale = chart.chartScale();
        QWidget *surface = chart.Picture1();
        const int x = int(scale.column(5000));
        // Above the 50 g row the drag shows what the row reads; the release puts it on 50.
        const QPoint above(x, pixelRow(scale.row(50)) - 10);
        QTest::mousePress(surface, Qt::LeftButton, {}, limitPoint(chart, 5));
        QTest::mouseMove(surface, above);
        EXPECT_EQ(chart.Label5->text(), twoDecimals(scale.valueAt(above.y())));
        // More than 50.005, so the label's two decimals show something above 50.00, and the
        // "50.00" after the release proves the line was put back on 50.
        EXPECT_GT(scale.valueAt(above.y()), 50.005);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, above);
        EXPECT_DOUBLE_EQ(chart.dangerLine().at, scale.row(50));
        EXPECT_EQ(chart.Label5->text(), "50.00");
        EXPECT_EQ(chart.Dang, 50);
        // Below the bottom line it goes back onto 0.02.
        drag(surface, limitPoint(chart, 2), QPoint(x, scale.plotBottom + 8));
        EXPECT_DOUBLE_EQ(chart.warningLine().at, scale.plotBottom);
        EXPECT_EQ(chart.Label6->text(), "0.02");
        EXPECT_EQ(chart.War, 0.02);
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
    EXPECT_EQ(panel->txtDangerG->text(), "50.00");
    EXPECT_EQ(panel->txtWarningG->text(), "0.02");
}

TEST_F(LimitChartWindows, TheNamesOfCloseLimitLinesKeepApartOrMarkTheWrongOrder)
{
    auto panel = openPanel();
    UserEvents::retype(panel->txtWarningG, "2");
    UserEvents::retype(panel->txtDangerG, "5");
    whenModalAppears<frmBearing>([](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const Scale &scale = chart.chartScale();
        QWidget *surface = chart.Picture1();
        const int x = int(scale.column(5000));
        const int warningRow = pixelRow(scale.row(2));

        // The danger line just above the warning line: its name moves right of the warning
        // name and its value left of the warning value.
        QTest::mousePress(surface, Qt::LeftButton, {}, limitPoint(chart, 5));
        QTest::mouseMove(surface, QPoint(x, warningRow - 3));
        // The danger name moves right by exactly the warning name's width, so the two names stand
        // side by side on close rows.
        EXPECT_EQ(chart.Label3->x(), BearingChart::NameLeft + chart.Label4->width());
        EXPECT_EQ(chart.Label5->geometry().right() + 1, chart.Label6->x())
            << "the danger value stands just left of the warning value";
        // Away again, both go home.
        QTest::mouseMove(surface, limitPoint(chart, 10));
        // Once the lines are apart, the danger name returns to the left margin.
        EXPECT_EQ(chart.Label3->x(), BearingChart::NameLeft);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, limitPoint(chart, 10));
        const int dangerRow = pixelRow(chart.dangerLine().at);

        // The warning line just above the danger line: the danger name is marked.
        drag(surface, QPoint(x, warningRow), QPoint(x, dangerRow - 3));
        // A warning above the danger is marked on the danger name, not refused.
        EXPECT_EQ(chart.Label3->text(), "Danger !!!");
        QTest::mouseMove(surface, QPoint(x, 5));
        EXPECT_EQ(chart.Label3->text(), "Danger !!!") << "while the warning line stays above";
        drag(surface, QPoint(x, dangerRow - 3), QPoint(x, warningRow));
        // Dragged back below the danger line, the warning clears the mark.
        EXPECT_EQ(chart.Label3->text(), "Danger");
        WindowClicks::closeWindow(&chart);
    });
    ASSERT_TRUE(WindowClicks::click(panel->Command2));
}

} // namespace limitChartWindows
