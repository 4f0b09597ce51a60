// Where the trend window's parts stand: the toolbar's pictures and tips, the strip of the hidden
// editing mode between the toolbar and the plot, and the lines table, whose rows and edit boxes
// stay inside its frame and scroll when the window is too short for them.
#include "trends/forms/frmTrend.h"

#include "fake_trend_source.h"
#include "platform/views/image_list.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "support/locale_guard.h"
#include "support/log_capture.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/user_events.h"
#include "trends_in_main_window.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A trend of three measurements whose newest has five stored lines.
void storeTrendWithLines(FakeTrendSource &source)
{
    source.addOverall({4.0f, 5.0f, 6.0f});
    source.stored.AlarmUnit = 1;
    source.stored.AlarmAverage = 50;
    TrendSpectrum::StoredSpectrum pairs{1, 20, std::vector<float>(26, 0.0f)};
    for (int i = 1; i <= 5; ++i) {
        pairs.amplitudes[size_t(2 * i - 1)] = 3.0f - 0.5f * float(i);
        pairs.amplitudes[size_t(2 * i)] = 25.0f * float(i);
    }
    source.spectra.insert(102, pairs);
}

class TrendLayoutTest : public EnglishLocaleTest {
protected:
    std::shared_ptr<FakeTrendSource> source = std::make_shared<FakeTrendSource>();

    void TearDown() override { globals().HiddenEditMode = false; }

    void storeTrendWithLines() { ::storeTrendWithLines(*source); }

    static QImage picture16(const QIcon &icon)
    {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // A picture, not a blank square: some pixels drawn in more than one colour.
    static bool drawsSomething(const QIcon &icon)
    {
        const QImage picture = picture16(icon);
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > 128)
                    colours.insert(picture.pixel(x, y));
        return colours.size() >= 2;
    }
    static QByteArray pixels(const QIcon &icon)
    {
        const QImage picture = picture16(icon);
        return QByteArray(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes()));
    }

    std::unique_ptr<frmTrend> open(QSize size)
    {
        auto window = std::make_unique<frmTrend>(nullptr, source);
        window->resize(size);
        window->DirectionID = source->directionId;
        window->RefreshTREND();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // A child's rectangle in the window's coordinates.
    static QRect inWindow(const frmTrend &w, const QWidget *child)
    {
        return QRect(child->mapTo(&w, QPoint(0, 0)), child->size());
    }

    // A stretch of the table in pixels of the plot picture, a pixel of rounding allowed.
    static QRect tablePixels(double left, double top, double right, double bottom)
    {
        return QRect(QPoint(Twips::pixelsX(left) - 1, Twips::pixelsY(top) - 1),
                     QPoint(Twips::pixelsX(right) + 1, Twips::pixelsY(bottom) + 1));
    }

    // The rows whose edit boxes show, 1 to 5; each box inside its column of the table's frame.
    static QList<int> rowsWithBoxesInside(const frmTrend &w)
    {
        const TrendSpectrum::TableLayout &t = w.lastTable();
        const QRect amplitudes = tablePixels(t.left, t.frameTop, t.column1, t.frameBottom);
        const QRect frequencies = tablePixels(t.column1, t.frameTop, t.column2, t.frameBottom);
        QList<int> rows;
        for (int k = 1; k <= 5; ++k) {
            const QLineEdit *amplitude = w.amplitudeBox(k), *frequency = w.frequencyBox(k);
            EXPECT_EQ(amplitude->isVisible(), frequency->isVisible()) << k;
            if (!amplitude->isVisible())
                continue;
            EXPECT_TRUE(amplitudes.contains(amplitude->geometry())) << k;
            EXPECT_TRUE(frequencies.contains(frequency->geometry())) << k;
            rows.append(k);
        }
        return rows;
    }

    // The stretch of the scroll bar that moves one row down: its lower end.
    static void clickDown(QScrollBar *bar)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    }
};

TEST_F(TrendLayoutTest, TheToolbarShowsPicturesWithTranslatedTips)
{
    ASSERT_TRUE(TestMessages::create({{1, {"English", "Deutsch"}},
                                      {23, {"Report", "Bericht"}},
                                      {158, {"Overall", "Gesamtwert"}},
                                      {160, {"Envelope", "Hüllkurve"}},
                                      {170, {"Bearing Condition", "Lagerzustand"}},
                                      {243, {"Export", "Ausgeben"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(6);
    ModShare::InitTranslation();
    storeTrendWithLines();
    auto w = open({900, 400});

    const QStringList tips = {"Gesamtwert", "Lagerzustand", "Hüllkurve", QString(), "Bericht", "Ausgeben"};
    const QList<QAction *> actions = w->toolbar()->actions();
    ASSERT_EQ(actions.size(), tips.size());
    QSet<QByteArray> pictures;
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (tips[i].isEmpty()) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        auto *tool = qobject_cast<QToolButton *>(w->toolbar()->widgetForAction(actions[i]));
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(actions[i]->text().isEmpty());
        EXPECT_EQ(tool->toolTip(), tips[i]);
        EXPECT_TRUE(drawsSomething(actions[i]->icon()));
        pictures.insert(pixels(actions[i]->icon()));
    }
    EXPECT_EQ(pictures.size(), 5) << "each button has its own picture";
}

TEST_F(TrendLayoutTest, EachToolbarButtonHasItsOwnDrawingWhereTheIconThemeHasNone)
{
    // A desktop whose icon theme lacks the export and report pictures shows our drawings.
    const ImageList drawings = ImageList::SpectruDrawings();
    QHash<QByteArray, int> positionOf;
    for (int position : {1, 2, 3, 5, 6}) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(drawings.contains(position));
        EXPECT_TRUE(drawsSomething(drawings.icon(position)));
        const QByteArray picture = pixels(drawings.icon(position));
        EXPECT_FALSE(positionOf.contains(picture)) << "the same drawing as position " << positionOf.value(picture);
        positionOf.insert(picture, position);
    }
}

TEST_F(TrendLayoutTest, TheHiddenModeStripLiesBetweenTheToolbarAndThePlot)
{
    storeTrendWithLines();
    // In a narrow window the words that name the mode give way to the controls.
    const struct {
        QSize size;
        bool named;
    } windows[] = {{{1200, 500}, true}, {{700, 260}, true}, {{340, 260}, false}};
    for (const auto &window : windows) {
        const QSize size = window.size;
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        globals().HiddenEditMode = true;
        auto w = open(size);
        const QRect toolbar = w->toolbar()->geometry();
        const QRect plot = w->pictureWidget()->geometry();
        QLabel *name = w->findChild<QLabel *>("lblHiddenMode");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->isVisible(), window.named);
        if (window.named) {
            EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text())) << "the words whole";
        }
        QList<QWidget *> controls;
        if (window.named)
            controls.append(name);
        for (int i = 0; i < 5; ++i)
            controls.append(w->hiddenModeControl(i));
        for (QWidget *control : controls) {
            ASSERT_TRUE(control);
            SCOPED_TRACE(control->objectName().isEmpty() ? control->metaObject()->className()
                                                          : qPrintable(control->objectName()));
            ASSERT_TRUE(control->isVisible());
            const QRect place = inWindow(*w, control);
            EXPECT_FALSE(place.intersects(toolbar));
            EXPECT_FALSE(place.intersects(plot));
            EXPECT_TRUE(w->rect().contains(place));
        }
        EXPECT_EQ(plot.bottom(), w->height() - 1) << "the plot still fills the window below";

        // Without the mode the plot starts right under the toolbar.
        globals().HiddenEditMode = false;
        w->RefreshTREND();
        EXPECT_EQ(w->pictureWidget()->y(), toolbar.height());
        for (QWidget *control : controls)
            EXPECT_FALSE(control->isVisible());
        EXPECT_FALSE(name->isVisible());
    }
}

TEST_F(TrendLayoutTest, TheLineBoxesStayInsideTheTableAndScrollInAShortWindow)
{
    globals().HiddenEditMode = true;
    storeTrendWithLines();

    // Room for every row: no scroll bar, all five rows with their boxes inside the frame.
    auto tall = open({1200, 600});
    EXPECT_FALSE(tall->linesScrollBar()->isVisible());
    EXPECT_EQ(rowsWithBoxesInside(*tall), QList<int>({1, 2, 3, 4, 5}));
    tall.reset();

    // A window as short as a tiled one: fewer rows show, the boxes stay inside the frame (off
    // the option buttons under it), and the scroll bar brings the others.
    auto w = open({900, 250});
    const QList<int> first = rowsWithBoxesInside(*w);
    QScrollBar *bar = w->linesScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), 1);
    EXPECT_LT(first.size(), 5);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(w->frequencyOption(i)->geometry().intersects(w->amplitudeBox(first.last())->geometry()));
    EXPECT_EQ(Twips::pixelsX(w->lastTable().right) < bar->x(), true) << "the bar stands right of the frame";

    // A value typed into the first row survives scrolling it away and back.
    UserEvents::retype(w->amplitudeBox(1), "2.75");
    for (int step = 0; step < 5 && !w->amplitudeBox(5)->isVisible(); ++step)
        clickDown(bar);
    const QList<int> last = rowsWithBoxesInside(*w);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.last(), 5);
    EXPECT_FALSE(last.contains(1));
    EXPECT_EQ(w->lastTable().rows[4].amplitude, w->amplitudeBox(5)->text());

    // The wheel over the table scrolls back to the top.
    const QPoint overTable(Twips::pixelsX((w->lastTable().left + w->lastTable().right) / 2),
                           Twips::pixelsY(w->lastTable().frameBottom) - 5);
    for (int i = 0; i < 5; ++i) {
        QWheelEvent up(overTable, w->pictureWidget()->mapToGlobal(overTable), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->pictureWidget(), &up);
    }
    EXPECT_EQ(rowsWithBoxesInside(*w), first);
    EXPECT_EQ(w->amplitudeBox(1)->text(), "2.75");
}

TEST_F(TrendLayoutTest, AShortWindowScrollsTheRowsOfTheTableOutsideTheHiddenMode)
{
    storeTrendWithLines();
    auto w = open({900, 250});
    QScrollBar *bar = w->linesScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const TrendSpectrum::TableLayout before = w->lastTable();
    ASSERT_TRUE(before.rowTop(0));
    EXPECT_FALSE(before.rowTop(4));
    for (int step = 0; step < 5 && !w->lastTable().rowTop(4); ++step)
        clickDown(bar);
    EXPECT_TRUE(w->lastTable().rowTop(4));
    EXPECT_FALSE(w->lastTable().rowTop(0));
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w->amplitudeBox(k)->isVisible()) << k;

    // The cursor moved to a measurement without lines: the table has no rows and no bar.
    qint32 first = 1;
    w->PutCursor(first);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(TrendLayoutTest, ASmallWindowDrawsWhatFitsOrSaysItIsTooSmall)
{
    // Sizes that arranging many windows over a small screen gives: thirteen one above the other,
    // four side by side, and narrower still.
    storeTrendWithLines();
    const struct {
        const char *what;
        QSize size;
        bool hidden;
        bool tooSmall;
        bool table;
    } cases[] = {
        {"roomy", {900, 400}, true, false, true},
        {"thirteen stacked", {500, 30}, false, true, false},
        {"thirteen stacked, editing", {500, 30}, true, true, false},
        {"as high as toolbar and strip", {500, 60}, true, true, false},
        {"four side by side", {250, 500}, true, false, false},
        {"four side by side, short", {250, 150}, false, false, false},
        {"eight side by side, editing", {200, 500}, true, false, false},
        {"too narrow for any plot", {100, 500}, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        globals().HiddenEditMode = c.hidden;
        auto w = open({900, 400});
        const LogCapture log;
        w->resize(c.size);
        QCoreApplication::processEvents();
        w->grab();   // paints the window and its parts as the screen would
        EXPECT_EQ(LogCapture::lines(), QStringList());

        // A window that has data never says "No data": it shows its plot, or that it is too small.
        EXPECT_EQ(w->tooSmallForThePlot(), c.tooSmall);
        EXPECT_EQ(w->pictureWidget()->isVisible(), !c.tooSmall);

        // The parts that show lie inside the window and over none of the others; the strip of
        // the editing mode shows whole or not at all.
        QList<QWidget *> parts = {w->toolbar(), w->pictureWidget()};
        QWidget *strip = w->findChild<QWidget *>("editBar");
        ASSERT_TRUE(strip);
        parts << strip;
        if (strip->isVisible()) {
            EXPECT_EQ(strip->height(), strip->sizeHint().height());
            // Its controls whole, side by side.
            for (int i = 0; i < 5; ++i) {
                const QRect control = w->hiddenModeControl(i)->geometry();
                EXPECT_TRUE(strip->rect().contains(control)) << i;
                EXPECT_GE(control.width(), w->hiddenModeControl(i)->minimumWidth()) << i;
                for (int j = i + 1; j < 5; ++j)
                    EXPECT_FALSE(control.intersects(w->hiddenModeControl(j)->geometry())) << i << " and " << j;
            }
        }
        for (int a = 0; a < parts.size(); ++a) {
            if (!parts[a]->isVisible())
                continue;
            EXPECT_TRUE(w->rect().contains(inWindow(*w, parts[a]))) << parts[a]->objectName().toStdString();
            for (int b = a + 1; b < parts.size(); ++b) {
                if (parts[b]->isVisible()) {
                    EXPECT_FALSE(inWindow(*w, parts[a]).intersects(inWindow(*w, parts[b])))
                        << parts[a]->objectName().toStdString() << " and " << parts[b]->objectName().toStdString();
                }
            }
        }
        if (c.tooSmall)
            continue;

        // The lines table stands right of the plot area, or is left out with its controls.
        const TrendPlot::Geometry &g = w->lastGeometry();
        EXPECT_EQ(g.linesTable, c.table);
        EXPECT_LE(g.right(), g.surfaceWidth);
        EXPECT_GT(g.PlotWidth, 1);
        EXPECT_GT(g.PlotHeight, 1);
        if (c.table) {
            EXPECT_GE(w->lastTable().left, g.right());
        } else {
            for (int i = 0; i < 2; ++i)
                EXPECT_FALSE(w->frequencyOption(i)->isVisible());
            EXPECT_FALSE(w->linesScrollBar()->isVisible());
            for (int k = 1; k <= 5; ++k)
                EXPECT_FALSE(w->amplitudeBox(k)->isVisible()) << k;
        }
    }
}

TEST_F(TrendLayoutTest, TheFiguresOfALineStandOnTheRowOfItsEditBoxes)
{
    globals().HiddenEditMode = true;
    storeTrendWithLines();
    auto w = open({1200, 600});
    const TrendSpectrum::TableLayout &t = w->lastTable();
    const QImage picture = w->screenPicture().Image();
    // The rows of dark pixels of a stretch of an image: the glyphs written there.
    const auto inkRows = [](const QImage &image, int left, int right, int top, int bottom) {
        QList<int> rows;
        for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
            for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    rows << y;
                    break;
                }
        return rows;
    };
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        QLineEdit *box = w->amplitudeBox(k);
        ASSERT_TRUE(box->isVisible());
        // The share figure drawn in the "%" column, within the height of the row's boxes.
        const QList<int> share = inkRows(picture, Twips::pixelsX(t.column2) + 3, Twips::pixelsX(t.right) - 3,
                                         box->y(), box->y() + box->height() - 1);
        ASSERT_FALSE(share.isEmpty());
        // The figure the box shows, in the box's own picture.
        const QImage boxPicture = box->grab().toImage();
        const QList<int> typed = inkRows(boxPicture, 3, boxPicture.width() - 4, 2, boxPicture.height() - 3);
        ASSERT_FALSE(typed.isEmpty());
        const double shareMiddle = (share.first() + share.last()) / 2.0;
        const double typedMiddle = box->y() + (typed.first() + typed.last()) / 2.0;
        EXPECT_NEAR(shareMiddle, typedMiddle, 1.5);
    }
}

// Trend windows at the size they open with in the child area of the main window.
class TrendLayoutInMainWindow : public TrendsInMainWindow<EnglishLocaleTest> {
protected:
    void TearDown() override
    {
        TrendsInMainWindow::TearDown();
        globals().HiddenEditMode = false;
    }
};

// In the hidden editing mode a trend window opens high enough for its whole lines table: the
// title band, the heads, TOTAL and every line row with its edit boxes show without scrolling,
// inside the window and inside the main window's child area. The main windows are one of
// 1024 x 768 as it stands, and those maximised on a 1024 x 768 screen and on a 1600 x 1000 one.
TEST_F(TrendLayoutInMainWindow, TheLinesTableAtTheOpeningSizeShowsAllItsRows)
{
    const struct {
        const char *what;
        QSize mainWindow;   // the main window's size, or none
        QSize area;         // else its child area's
    } screens[] = {{"a main window of 1024 x 768", {1024, 768}, {}},
                   {"maximised on 1024 x 768", {}, {1024, 668}},
                   {"maximised on 1600 x 1000", {}, {1600, 900}}};
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.what);
        globals().HiddenEditMode = true;
        if (screen.mainWindow.isValid()) {
            window->resize(screen.mainWindow);
            QCoreApplication::processEvents();
        } else {
            sizeChildArea(screen.area);
        }
        auto source = std::make_shared<FakeTrendSource>();
        storeTrendWithLines(*source);
        frmTrend *trend = openTrend(source);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(trend));
        EXPECT_FALSE(trend->linesScrollBar()->isVisible()) << "the table needs no scrolling";

        const TrendSpectrum::TableLayout &t = trend->lastTable();
        ASSERT_TRUE(t.hasRows);
        EXPECT_FALSE(t.scrolls);
        for (int part = TrendSpectrum::TitlePart; part < TrendSpectrum::TableParts; ++part)
            EXPECT_TRUE(t.partTop[size_t(part)].has_value()) << "part " << part;
        // Every row's boxes inside the picture, the window and the child area the user sees.
        const QWidget *area = window->MDIClient()->viewport();
        const QRect seen(area->mapToGlobal(QPoint(0, 0)), area->size());
        for (int k = 1; k <= 5; ++k) {
            for (const QLineEdit *box : {trend->amplitudeBox(k), trend->frequencyBox(k)}) {
                SCOPED_TRACE(k);
                ASSERT_TRUE(box->isVisible());
                EXPECT_TRUE(trend->pictureWidget()->rect().contains(box->geometry()));
                EXPECT_TRUE(trend->rect().contains(QRect(box->mapTo(trend, QPoint(0, 0)), box->size())));
                EXPECT_TRUE(seen.contains(QRect(box->mapToGlobal(QPoint(0, 0)), box->size())));
            }
        }
        trend->parentWidget()->close();
    }
}

} // namespace

