#include "trends/forms/frmTrend.h"
#include "platform/print/report_document.h"
#include "platform/rtf/rich_text.h"
#include "platform/system/word_processor.h"
#include "reports/forms/frmPrintPreview.h"
#include "shell/startup_modal.h"

#include <QFile>
#include <QTextDocument>
#include <QUrl>

#include "fake_trend_source.h"
#include "notes_recorder.h"
#include "platform/windows/forms_registry.h"
#include "platform/views/picture_box.h"
#include "platform/windows/twips.h"
#include "platform/system/profile_file.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/notepad_machine.h"
#include "support/locale_guard.h"
#include "support/plain_main_window.h"
#include "support/qstring_printer.h"
#include "trends/forms/trend_window_life.h"
#include "trends/trend_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

class TrendWindowTest : public EnglishLocaleTest {
protected:
    std::shared_ptr<FakeTrendSource> source = std::make_shared<FakeTrendSource>();

    std::unique_ptr<frmTrend> open(qint32 direction = 7)
    {
        auto window = std::make_unique<frmTrend>(nullptr, source);
        window->resize(900, 400);
        window->DirectionID = direction;
        window->RefreshTREND();
        window->show();
        return window;
    }

    // The measure buttons 1 to 3.
    static bool toolbarEnabled(const frmTrend &w)
    {
        const auto actions = w.toolbar()->actions();
        for (int i : {0, 1, 2})
            if (!actions[i]->isEnabled())
                return false;
        return true;
    }

    static void key(frmTrend &w, QEvent::Type type, int code, bool repeat = false)
    {
        QKeyEvent event(type, code, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&w, &event);
    }
};

TEST_F(TrendWindowTest, NewWindowTakesItsDefaults)
{
    frmTrend w(nullptr, source);
    EXPECT_EQ(w.ColorTrendRMS(), 0x0000FFu);
    EXPECT_EQ(w.ColorTrendBack(), 0xFFFFFFu);
    EXPECT_EQ(w.ColorAxisBack(), 0xFFFFFFu);
    EXPECT_EQ(w.ColorAxisFont(), 0u);
    EXPECT_EQ(w.ColorGrid(), 0x808080u);
    EXPECT_EQ(w.ColorCursor(), 0xFF0000u);
    EXPECT_EQ(w.ColorTrendBC(), 0x008000u);
    EXPECT_TRUE(w.ShowGrid());
    EXPECT_TRUE(w.ShowAlarm());
    EXPECT_EQ(w.TypeGrafic(), 1);
    EXPECT_EQ(w.TrendDrawWidth, 2);
    EXPECT_FALSE(w.TrendLoaded());
    EXPECT_FALSE(toolbarEnabled(w));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w.hiddenModeControl(i)->isHidden()) << i;
    EXPECT_EQ(Forms::nameOf(&w), "frmTrend");
    EXPECT_TRUE(w.frequencyOption(1)->isChecked());
}

TEST_F(TrendWindowTest, StoredSettingsAndBadTexts)
{
    Settings::SaveSetting("Tavrel", "Trend", "ShowGrid", "0");
    Settings::SaveSetting("Tavrel", "Trend", "ColorTrendRMS", "65280");
    Settings::SaveSetting("Tavrel", "Trend", "ColorGrid", "grey");
    Settings::SaveSetting("Tavrel", "Settings", "CPM", "1");
    frmTrend w(nullptr, source);
    EXPECT_FALSE(w.ShowGrid());
    EXPECT_EQ(w.ColorTrendRMS(), 65280u);
    EXPECT_EQ(w.ColorGrid(), 0x808080u);
    EXPECT_TRUE(w.frequencyOption(0)->isChecked());
    // Choosing the option at load stores nothing.
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Settings", "CPM"), "1");
}

TEST_F(TrendWindowTest, RefreshLoadsDrawsAndPutsTheCursorOnTheNewest)
{
    source->addOverall({1.0f, 3.2f, 2.0f});
    auto w = open();
    EXPECT_TRUE(w->TrendLoaded());
    EXPECT_FLOAT_EQ(w->RangeRMS(), 5);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
    EXPECT_EQ(w->CursorDataID(), 102);
    EXPECT_DOUBLE_EQ(w->CursorDate(), 46002);
    EXPECT_EQ(w->windowTitle(), "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal");
    EXPECT_EQ(w->MachineID(), 2);
    EXPECT_EQ(w->PointID(), 3);
    EXPECT_TRUE(toolbarEnabled(*w));
    EXPECT_TRUE(w->pictureWidget()->isVisible());
    EXPECT_EQ(w->markerControls().size(), 3);
    EXPECT_TRUE(w->frequencyOption(0)->isVisible());
    EXPECT_FALSE(w->RangeFixed());
    // The default of 24 rows per measure.
    EXPECT_EQ(source->askedRows, QList<qint32>{24});
}

TEST_F(TrendWindowTest, TheReportButtonSendsTheReportAndExportIsEnabled)
{
    source->addOverall({1.0f, 2.0f});
    auto w = open();
    const auto actions = w->toolbar()->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_TRUE(toolbarEnabled(*w));
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_TRUE(actions[4]->isEnabled()) << "Report";
    EXPECT_TRUE(actions[5]->isEnabled()) << "Export";

    QStringList opened;
    WordProcessor::setOpener([&opened](const QUrl &url) {
        opened.append(url.toLocalFile());
        return true;
    });
    actions[4]->trigger();
    WordProcessor::setOpener({});
    ASSERT_EQ(opened.size(), 1);
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    RichText::setRtf(doc, QString::fromLatin1(file.readAll()));
    EXPECT_TRUE(doc.toPlainText().contains("TREND REPORT"));
    EXPECT_EQ(w->TypeGrafic(), 1);
}

TEST_F(TrendWindowTest, TheReportIsShownInThePrintPreviewAndTheWindowKeepsItsMeasure)
{
    source->addOverall({1.0f, 2.0f, 3.0f});
    auto w = open();
    w->setTypeGrafic(3);
    QString shown;
    int pictures = 0;
    whenModalShown<frmPrintPreview>([&](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        for (const ReportBlock &block : preview.VSPrinter1().blocks())
            pictures += std::holds_alternative<ReportPicture>(block);
        preview.close();
    });
    w->ShowReport();
    EXPECT_TRUE(shown.contains("TREND REPORT"));
    EXPECT_EQ(pictures, 1);   // only the overall measure has data
    EXPECT_EQ(shown.count("\n1\t"), 1);
    EXPECT_EQ(w->TypeGrafic(), 3);
}

TEST_F(TrendWindowTest, TheNoDataTextLeavesTheWindowsFontAlone)
{
    // With data the plot covers the window; without, "No data" is painted large behind it.
    source->addOverall({1.0f, 2.0f});
    for (const qint32 direction : {7, 0}) {
        auto w = std::make_unique<frmTrend>(nullptr, source);
        const QFont initial = w->font();
        w->resize(900, 400);
        w->DirectionID = direction;
        w->RefreshTREND();
        w->show();
        w->RefreshCaption();
        w->grab();   // paints
        EXPECT_EQ(w->noDataText(), QStringLiteral("No data")) << direction;
        EXPECT_EQ(w->font(), initial) << direction;
        EXPECT_EQ(w->frequencyOption(0)->font(), initial) << direction;
        EXPECT_EQ(w->toolbar()->font(), initial) << direction;
    }
}

TEST_F(TrendWindowTest, MarkerControlsStandOnTheDrawnPoints)
{
    source->addOverall({1.0f, 3.0f, 5.0f, 2.0f});
    auto w = open();
    const TrendPlot::Geometry &g = w->lastGeometry();
    const auto markers = w->markerControls();
    ASSERT_EQ(markers.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QPoint centre = markers[i]->geometry().center();
        EXPECT_NEAR(centre.x() * 15.0, g.x(i + 1), 30) << i;
        EXPECT_NEAR(centre.y() * 15.0, g.y(source->stored.OverallTrend[i + 1].Value), 30) << i;
    }
    // The cursor line stands on the newest point.
    EXPECT_NEAR(w->cursorLine()->geometry().center().x() * 15.0, g.x(4), 30);
}

TEST_F(TrendWindowTest, BufferLimitsTheRowsRead)
{
    ASSERT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), "Trends", "Buffer", "2"));
    source->addOverall({1, 2, 3, 4});
    auto w = open();
    EXPECT_EQ(source->askedRows, QList<qint32>{2});
    EXPECT_EQ(w->trendState().data.OverallCount, 2);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 2);

    // A value that is not a number leaves the counts as they were.
    ASSERT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), "Trends", "Buffer", "many"));
    w->RefreshTREND();
    EXPECT_EQ(source->askedRows.last(), 2);
}

TEST_F(TrendWindowTest, NoTrendFound)
{
    auto none = open(0);
    EXPECT_FALSE(none->TrendLoaded());
    EXPECT_EQ(none->windowTitle(), "Overall");
    EXPECT_FALSE(none->pictureWidget()->isVisible());
    EXPECT_FALSE(toolbarEnabled(*none));
    EXPECT_EQ(none->CursorDataID(), 0);

    // A direction without measurements in the hidden data-editing mode shows its edit controls.
    globals().HiddenEditMode = true;
    auto empty = open(7);
    EXPECT_FALSE(empty->TrendLoaded());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(empty->hiddenModeControl(i)->isVisible()) << i;
    EXPECT_FALSE(empty->hiddenModeControl(1)->isEnabled()) << "Save, with no measurement to save";
    EXPECT_EQ(empty->lockedText(), QString()) << "the direction has no measurement: nothing was refused";

    // A window moved from a trend to a direction without one (as the quick view moves it) keeps no
    // date of the other direction's measurement in its boxes.
    source->addOverall({1, 2});
    empty->RefreshTREND();
    ASSERT_TRUE(empty->TrendLoaded());
    auto *date = qobject_cast<QLineEdit *>(empty->hiddenModeControl(2));
    auto *time = qobject_cast<QLineEdit *>(empty->hiddenModeControl(3));
    ASSERT_TRUE(date && time);
    EXPECT_FALSE(date->text().isEmpty());
    empty->DirectionID = 8;
    empty->RefreshTREND();
    EXPECT_EQ(date->text(), QString());
    EXPECT_EQ(time->text(), QString());
    EXPECT_FALSE(empty->hiddenModeControl(1)->isEnabled());
}

// Another program's lock refused the reads of a direction that has measurements: the window says
// so in place of its plot, never "No data", and its title names the direction only when the
// names were read before the lock refused the trend.
TEST_F(TrendWindowTest, ATrendTheLockRefusedIsToldAndTheTitleShowsOnlyNamesThatWereRead)
{
    source->addOverall({1, 2, 3});
    const struct {
        const char *what;
        bool pathLocked;
        QString title;
    } cases[] = {
        {"names and trend refused", true, "Overall (not read: the database is locked)"},
        {"the trend refused", false, "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        source->pathLocked = c.pathLocked;
        source->trendLocked = true;
        auto w = open();
        EXPECT_FALSE(w->TrendLoaded());
        EXPECT_EQ(w->lockedText(), source->lockedText);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_FALSE(w->pictureWidget()->isVisible());
        EXPECT_FALSE(toolbarEnabled(*w));
        // A drawing, as a resize makes one, keeps the title.
        w->resize(w->size() + QSize(40, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(w->windowTitle(), c.title);

        // With hidden editing on, no measurement was read to be dated, saved or deleted: the
        // date and time boxes, Save and Del are off and empty; New stays.
        globals().HiddenEditMode = true;
        w->RefreshTREND();
        for (int control = 1; control <= 4; ++control) {
            ASSERT_TRUE(w->hiddenModeControl(control)->isVisible()) << control;
            EXPECT_FALSE(w->hiddenModeControl(control)->isEnabled()) << control;
        }
        EXPECT_EQ(qobject_cast<QLineEdit *>(w->hiddenModeControl(2))->text(), QString());
        EXPECT_TRUE(w->hiddenModeControl(0)->isEnabled());
        globals().HiddenEditMode = false;

        // The lock gone, a click in the window shows the trend.
        source->pathLocked = source->trendLocked = false;
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, w->rect().center());
        EXPECT_TRUE(w->TrendLoaded());
        EXPECT_EQ(w->lockedText(), QString());
        EXPECT_EQ(w->windowTitle(), "Overall Plant 1\\Fan 2\\Motor DE\\Horizontal");
    }
}

TEST_F(TrendWindowTest, ArrowKeysMoveTheCursorWithinTheMeasurements)
{
    source->addOverall({1, 2, 3});
    auto w = open();
    key(*w, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 2);
    EXPECT_EQ(w->CursorDataID(), 101);
    for (int i = 0; i < 5; ++i)
        key(*w, QEvent::KeyPress, Qt::Key_Left, true);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 1);
    key(*w, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 1);
    for (int i = 0; i < 5; ++i)
        key(*w, QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
    // The window sees the arrows before an option button that has the focus.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(w->frequencyOption(1), &left);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 2);
    EXPECT_TRUE(w->frequencyOption(1)->isChecked());
    key(*w, QEvent::KeyPress, Qt::Key_Right);
    // Another measure value: the keys do nothing.
    w->setTypeGrafic(4);
    key(*w, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
}

TEST_F(TrendWindowTest, CursorDateReadAndWrite)
{
    frmTrend fresh(nullptr, source);
    EXPECT_DOUBLE_EQ(fresh.CursorDate(), 72686);
    // Without a loaded trend the cursor does not move but the date is kept.
    fresh.setCursorDate(46001);
    EXPECT_DOUBLE_EQ(fresh.CursorDate(), 46001);

    source->addOverall({1, 2, 3, 4});
    auto w = open();
    w->setCursorDate(46001.4);
    EXPECT_EQ(w->trendState().CursorIndexRMS, 2);
    EXPECT_EQ(w->CursorDataID(), 101);
    w->setCursorDate(46001.5);   // as near the second as the third: the newer
    EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
}

TEST_F(TrendWindowTest, SynchronisedCursorsFollowOnKeyRelease)
{
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    source->addOverall({1, 2, 3});
    auto a = open();
    auto b = open();
    key(*a, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(b->trendState().CursorIndexRMS, 3);
    key(*a, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(b->trendState().CursorIndexRMS, 2);
}

TEST_F(TrendWindowTest, MeasureChangeAndDrawDispatch)
{
    source->addOverall({1, 2});
    auto w = open();
    w->setTypeGrafic(2);   // no bearing-condition values
    w->Desenare(0);
    EXPECT_FALSE(w->pictureWidget()->isVisible());
    EXPECT_TRUE(w->markerControls().isEmpty());
    EXPECT_EQ(w->windowTitle(), "Bearing condition Plant 1\\Fan 2\\Motor DE\\Horizontal");
    EXPECT_EQ(w->noDataText(), "No data");
    w->setTypeGrafic(1);
    w->setGetRangeY(10);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 10);
    w->Desenare(0);
    EXPECT_TRUE(w->RangeFixed());
    // A refresh makes the range automatic again.
    w->RefreshTREND();
    EXPECT_FLOAT_EQ(w->RangeRMS(), 2);
    EXPECT_FALSE(w->RangeFixed());
}

TEST_F(TrendWindowTest, SpectrumLinesOfTheMeasurementUnderTheCursor)
{
    source->addOverall({4.0f, 5.0f});
    TrendSpectrum::StoredSpectrum pairs{1, 20, std::vector<float>(26, 0.0f)};
    pairs.amplitudes[1] = 2;
    pairs.amplitudes[2] = 25;
    pairs.amplitudes[5] = 3;
    pairs.amplitudes[6] = 100;
    source->spectra.insert(101, pairs);
    source->stored.AlarmUnit = 1;
    source->stored.AlarmAverage = 50;
    auto w = open();
    const TrendSpectrum::TableLayout &table = w->lastTable();
    ASSERT_TRUE(table.hasRows);
    EXPECT_EQ(table.rows[0].amplitude, "3.000");
    EXPECT_EQ(table.rows[0].frequency, "100.00");
    EXPECT_EQ(table.rows[0].share, "36.0");
    EXPECT_EQ(table.rows[1].frequency, "25.00");
    EXPECT_EQ(table.rows[1].share, "16.0");
    EXPECT_EQ(table.rows[2].amplitude, "0.000");

    // Switching to RPM stores the choice and redraws the table at once.
    w->frequencyOption(0)->setChecked(true);
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Settings", "CPM"), "1");
    EXPECT_EQ(w->lastTable().rows[0].frequency, "6,000.0");
    EXPECT_FALSE(TrendSpectrum::FrequencyInHz());

    // A measurement without a stored spectrum has no rows.
    qint32 first = 1;
    w->PutCursor(first);
    EXPECT_FALSE(w->lastTable().hasRows);
}

// Another program's lock refused the spectrum under the cursor: the lines table says so where
// its lines would stand, with no rows and no edit boxes, rather than show a measurement without
// lines; the user's next click in the window, once the lock is gone, shows the lines.
TEST_F(TrendWindowTest, ASpectrumTheLockRefusedIsToldInTheLinesTable)
{
    source->addOverall({4.0f, 5.0f});
    TrendSpectrum::StoredSpectrum pairs{1, 20, std::vector<float>(26, 0.0f)};
    pairs.amplitudes[1] = 3;
    pairs.amplitudes[2] = 100;
    source->spectra.insert(101, pairs);
    globals().HiddenEditMode = true;
    source->spectrumLocked = true;
    auto w = open();
    ASSERT_TRUE(w->TrendLoaded());
    const TrendSpectrum::TableLayout &t = w->lastTable();
    EXPECT_FALSE(t.hasRows);
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w->amplitudeBox(k)->isVisible()) << k;
    // The words stand in the first row's place: dark pixels there, within the table.
    ASSERT_TRUE(t.rowTop(0));
    const QImage picture = w->screenPicture().Image();
    int ink = 0;
    for (int y = Twips::pixelsY(*t.rowTop(0)); y < Twips::pixelsY(*t.rowTop(0) + t.rowHeight); ++y)
        for (int x = Twips::pixelsX(t.left) + 2; x < Twips::pixelsX(t.right) - 2; ++x)
            ink += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 20);

    // Typing into a box of the window reads nothing: what is typed stays as typed.
    int reads = 0;
    source->onReadSpectrum = [&reads] { ++reads; };
    auto *date = qobject_cast<QLineEdit *>(w->hiddenModeControl(2));
    ASSERT_TRUE(date && date->isEnabled());
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, "1/2");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(date->text(), "1/2");

    source->spectrumLocked = false;
    QTest::mouseClick(w->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(w->lastTable().hasRows);
    EXPECT_EQ(w->lastTable().rows[0].amplitude, "3.000");
    EXPECT_TRUE(w->amplitudeBox(1)->isVisible());
}

TEST_F(TrendWindowTest, HiddenModeFillsTheEditBoxes)
{
    globals().HiddenEditMode = true;
    source->addOverall({5.0f});
    TrendSpectrum::StoredSpectrum pairs{1, 20, std::vector<float>(26, 0.0f)};
    pairs.amplitudes[1] = 3;
    pairs.amplitudes[2] = 100;
    source->spectra.insert(100, pairs);
    source->stored.AlarmUnit = 1;
    auto w = open();
    EXPECT_TRUE(w->amplitudeBox(1)->isVisible());
    EXPECT_EQ(w->amplitudeBox(1)->text(), "3.000");
    EXPECT_EQ(w->frequencyBox(1)->text(), "100.00");
    EXPECT_FALSE(w->amplitudeBox(0)->isVisible());
    EXPECT_FALSE(w->amplitudeBox(6)->isVisible());
}

TEST_F(TrendWindowTest, CopyGoesToTheClipboardAtTheWindowsSize)
{
    source->addOverall({1, 2, 3});
    auto w = open();
    w->Copy2Clip();
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size(), w->size());
    // The copy has the cursor drawn in and the plot's geometry of its own size.
    EXPECT_EQ(w->copyPicture().Image().size(), w->size());
}

TEST_F(TrendWindowTest, ClosingRules)
{
    source->addOverall({1, 2});
    auto quick = open();
    quick->setIsQuickView(true);
    EXPECT_FALSE(quick->close());
    quick->setIsQuickView(false);

    Settings::SaveSetting("Tavrel", "Trend", "ShowGrid", "1");
    auto other = open();
    other->setShowGrid(false);
    EXPECT_TRUE(other->close());
    // Another trend window is still open: nothing stored.
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Trend", "ShowGrid"), "1");
    quick->setShowGrid(false);
    EXPECT_TRUE(quick->close());
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Trend", "ShowGrid"), "0");
}


TEST_F(TrendWindowTest, NotesFollowTheMachineAndCursorDate)
{
    NotesRecorder notes;
    globals().NotesWindow = &notes;
    source->addOverall({1, 2});
    PlainMainWindow main;
    main.ownerWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.ownerWindow()));
    QPointer<frmTrend> w =
        TrendWindowLife::Open(&main, new frmTrend(&main, source), [](frmTrend &trend) {
            trend.DirectionID = 7;
            trend.RefreshTREND();
        });
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(frame);
    // A click on the title bar of a child window makes it the active one.
    const auto clickTitle = [](QMdiSubWindow *child) {
        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(child->width() / 2, 4));
    };
    QMdiSubWindow *beside = main.childArea().addSubWindow(new QWidget);
    beside->show();
    clickTitle(beside);
    ASSERT_EQ(main.childArea().activeSubWindow(), beside);

    // The trend's child window made the active one, the notes follow its machine and the date
    // under its cursor.
    notes.machine = 0;
    notes.date = 0;
    clickTitle(frame);
    ASSERT_EQ(main.childArea().activeSubWindow(), frame);
    EXPECT_EQ(notes.machine, 2);
    EXPECT_DOUBLE_EQ(notes.date, 46001);

    // Closing the last trend window closes the notes window.
    notes.show();
    w->close();
    EXPECT_FALSE(notes.isVisible());
}

} // namespace

namespace {

TEST(TrendWindowMdi, LivesInTheChildAreaAndClosesWithIt)
{
    PlainMainWindow main;
    main.ownerWindow().show();
    QMdiArea &area = main.childArea();
    QPointer<frmTrend> w = Trends::OpenTrendWindow(&main, 0);
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow *sub = area.subWindowList().first();
    EXPECT_EQ(sub->widget(), w.data());
    EXPECT_EQ(sub->windowTitle(), "Overall");
    // It takes the size of a new window in the area, inside a frame, not a bare title bar.
    const QSize inner = area.viewport()->size();
    EXPECT_EQ(sub->size(), QSize(int(0.48 * inner.width()), inner.height() / 3));
    EXPECT_GT(sub->height(), w->height());

    // The quick view's window refuses to close, also by its child window's close box.
    w->setIsQuickView(true);
    sub->close();
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(Forms::nameOf(w), "frmTrend");

    // Unloading the window closes its child window with it.
    w->setIsQuickView(false);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(w.isNull());
}

TEST_F(TrendWindowTest, TrendMenuCommandsReachTheWindow)
{
    source->addOverall({1, 2, 3});
    auto w = open();
    MainCommands::ToggleAlarmLimits(w.get());
    EXPECT_FALSE(w->ShowAlarm());
    MainCommands::ToggleTrendGrid(w.get());
    EXPECT_FALSE(w->ShowGrid());

    // The refresh of every trend window reads the database again.
    source->addOverall({9});
    MainCommands::RefreshAllForms();
    EXPECT_EQ(w->trendState().data.OverallCount, 4);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 10);
}

} // namespace
