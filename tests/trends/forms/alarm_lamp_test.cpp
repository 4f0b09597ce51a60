#include "trends/forms/alarm_lamp.h"

#include "platform/vb/vb_color.h"
#include "platform/windows/twips.h"
#include "support/user_events.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {

// A screen of the size the control's sizes were designed on: one twip of the design is one
// twip of the control.
const QSize DesignScreen(1012, 737);

// One turn of the blink timer, as its interval running out delivers it.
void tick(ctrlAlarmnou &control)
{
    QTimer *timer = control.blinkTimer();
    ASSERT_TRUE(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// The control on a host window of a known background, shown.
class AlarmLamp : public testing::Test {
protected:
    QWidget host;
    ctrlAlarmnou *control = nullptr;

    void SetUp() override
    {
        host.resize(400, 300);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        host.setPalette(palette);
        control = new ctrlAlarmnou(&host, DesignScreen);
        control->move(20, 20);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    bool lampLit() const { return !control->lamp()->isHidden(); }
};

TEST_F(AlarmLamp, CodesSetTheLamp)
{
    // Hidden until a code is set.
    EXPECT_FALSE(lampLit());
    struct Case { quint8 code; bool filled; QColor colour; bool blinking; };
    const Case cases[] = {
        {1, true, QColor(0, 255, 0), false},
        {2, true, QColor(255, 255, 0), true},
        {3, true, QColor(255, 0, 0), true},
        // No limit after danger: the red stays as the fill colour, only the outline shows.
        {0, false, QColor(255, 0, 0), false},
        // An unknown code is kept, and the lamp stays as it was.
        {7, false, QColor(255, 0, 0), false},
        {2, true, QColor(255, 255, 0), true},
        {9, true, QColor(255, 255, 0), true},
    };
    for (const Case &c : cases) {
        control->setAlarmCode(c.code);
        EXPECT_EQ(control->AlarmCode(), c.code);
        EXPECT_TRUE(lampLit()) << int(c.code);
        EXPECT_EQ(control->lampFilled(), c.filled) << int(c.code);
        EXPECT_EQ(control->lampColour(), c.colour) << int(c.code);
        EXPECT_EQ(control->blinkTimer()->isActive(), c.blinking) << int(c.code);
    }
    EXPECT_EQ(control->blinkTimer()->interval(), 500);
}

TEST_F(AlarmLamp, BlinksUntilAClickAcknowledgesIt)
{
    control->setAlarmCode(2);
    // Lit for one turn of the timer, dark for the next.
    tick(*control);
    EXPECT_TRUE(lampLit());
    tick(*control);
    EXPECT_FALSE(lampLit());
    QSignalSpy clicks(control, &ctrlAlarmnou::Click);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(control->blinkTimer()->isActive());
    EXPECT_TRUE(lampLit());
    EXPECT_EQ(control->lampColour(), QColor(255, 255, 0));
    // The same code again blinks again.
    control->setAlarmCode(2);
    EXPECT_TRUE(control->blinkTimer()->isActive());
    // A click on the caption acknowledges too.
    tick(*control);
    tick(*control);
    ASSERT_FALSE(lampLit());
    QTest::mouseClick(control->caption(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(lampLit());
    EXPECT_FALSE(control->blinkTimer()->isActive());
}

TEST_F(AlarmLamp, CaptionEventsReachTheHostInControlCoordinates)
{
    QSignalSpy downs(control, &ctrlAlarmnou::MouseDown);
    QSignalSpy ups(control, &ctrlAlarmnou::MouseUp);
    QLabel *caption = control->caption();
    // At the caption's left edge (QTest takes the null point (0, 0) for the middle).
    QTest::mousePress(caption, Qt::LeftButton, Qt::ShiftModifier, QPoint(0, 1));
    QTest::mouseRelease(caption, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 4));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 1);
    EXPECT_EQ(downs[0][1].toInt(), 1);
    EXPECT_EQ(downs[0][2].toPoint(), caption->pos() + QPoint(0, 1));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][2].toPoint(), caption->pos() + QPoint(3, 4));
    // The control's own events come at their own place; the right button is 2.
    QTest::mousePress(control, Qt::RightButton, {}, QPoint(5, 6));
    ASSERT_EQ(downs.count(), 2);
    EXPECT_EQ(downs[1][0].toInt(), 2);
    EXPECT_EQ(downs[1][2].toPoint(), QPoint(5, 6));
}

TEST_F(AlarmLamp, FocusGivesTheCaptionTheActiveTitleColours)
{
    QWidget other(&host);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus(Qt::TabFocusReason);
    const QColor inactive = VB::colorFromValue(0x80000003);
    const QColor active = VB::colorFromValue(0x80000002);
    EXPECT_EQ(control->caption()->palette().color(QPalette::Window), inactive);
    QTest::mouseClick(control->caption(), Qt::LeftButton);
    EXPECT_TRUE(control->hasFocus());
    EXPECT_TRUE(control->Selectie());
    EXPECT_EQ(control->caption()->palette().color(QPalette::Window), active);
    EXPECT_EQ(control->caption()->palette().color(QPalette::WindowText), VB::colorFromValue(0x80000009));
    other.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(control->Selectie());
    EXPECT_EQ(control->caption()->palette().color(QPalette::Window), inactive);
}

TEST_F(AlarmLamp, SizeClassesScaleTheControl)
{
    // 32 pixels at 96 per inch in hundredths of a millimetre.
    const int pictureWidth = Twips::pixelsX(847);
    struct Case { quint8 sizeType; float scale; int width; double points; bool bold; };
    const Case cases[] = {
        {1, 1, pictureWidth, 6, false},
        {0, 1, pictureWidth, 6, false},
        {2, 1, Twips::pixelsX(2 * 847), 12, true},
        {3, 1, Twips::pixelsX(3 * 847), 18, true},
        {1, 2, Twips::pixelsX(2 * 847), 12, false},
    };
    for (const Case &c : cases) {
        control->setSizeType(c.sizeType);
        control->setScaleFactor(c.scale);   // draws at once
        EXPECT_EQ(control->width(), c.width) << int(c.sizeType) << " x" << c.scale;
        EXPECT_DOUBLE_EQ(control->caption()->font().pointSizeF(), c.points) << int(c.sizeType);
        EXPECT_EQ(control->caption()->font().bold(), c.bold) << int(c.sizeType);
        // The caption sits on the bottom edge, a little past the left one.
        EXPECT_EQ(control->caption()->geometry().bottom(), control->height() - 1);
        EXPECT_LE(control->caption()->x(), 0);
    }
    // A size class beyond 3 leaves the size as it was.
    const QSize before = control->size();
    control->setSizeType(5);
    control->setAlarmCaption(QStringLiteral("Another caption"));
    control->Deseneaza();
    EXPECT_EQ(control->size(), before);
    EXPECT_NE(control->caption()->text(), QStringLiteral("Another caption"));

    // A screen twice as wide makes the control twice as wide.
    ctrlAlarmnou wide(nullptr, QSize(2024, 737));
    EXPECT_EQ(wide.width(), Twips::pixelsX(2 * 847));
}

TEST_F(AlarmLamp, ALongCaptionWrapsAndTheControlGrows)
{
    control->setSizeType(2);
    control->setAlarmCaption(QStringLiteral("Fan"));
    control->Deseneaza();
    const int shortCaption = control->caption()->height();
    const int shortControl = control->height();
    control->setAlarmCaption(QStringLiteral("Induced draught fan of boiler number two, motor end"));
    control->Deseneaza();
    const int grownBy = control->caption()->height() - shortCaption;
    EXPECT_GT(grownBy, 0);
    EXPECT_NEAR(control->height() - shortControl, grownBy, 1);
    // The width stays; the text wraps inside the caption.
    EXPECT_EQ(control->caption()->width(), qRound(1.02 * control->width()));
}

TEST_F(AlarmLamp, ATransparentBackgroundShowsTheHost)
{
    control->setHierarchy(2);
    control->setSizeType(3);
    control->Deseneaza();
    const QImage shown = host.grab().toImage();
    // The top-left corner holds nothing of the control: the host's colour.
    EXPECT_EQ(shown.pixelColor(control->pos() + QPoint(1, 1)), QColor(10, 20, 30));
    // The picture is drawn.
    const double h = control->width() / 2.0;
    const QPoint middle = control->pos() + QPoint(int(0.45 * control->width()), int(h / 2));
    EXPECT_NE(shown.pixelColor(middle), QColor(10, 20, 30));

    control->setBackStyle(1);
    control->setBackColorImage(VB::rgb(0, 0, 255));
    control->Deseneaza();
    EXPECT_EQ(host.grab().toImage().pixelColor(control->pos() + QPoint(1, 1)), QColor(0, 0, 255));

    // Outside 1 to 4 no picture.
    control->setHierarchy(5);
    control->Deseneaza();
    EXPECT_EQ(host.grab().toImage().pixelColor(middle), QColor(0, 0, 255));
}

TEST(AlarmLampProperties, StoredByKeyWithoutTheirDefaults)
{
    ctrlAlarmnou fresh(nullptr, DesignScreen);
    MemoryPropertyBag bag;
    fresh.WriteProperties(bag);
    EXPECT_TRUE(bag.values.isEmpty());

    ctrlAlarmnou control(nullptr, DesignScreen);
    control.setAlarmCode(7);
    control.setId(42);
    control.setHierarchy(3);
    control.setAlarmCaption(QStringLiteral("Pump 3"));
    control.setScaleFactor(1.5f);
    control.setBackColorFont(0xC0FFFF);   // its default: left out
    control.WriteProperties(bag);
    const QVariantMap expected = {
        {QStringLiteral("AlarmCode"), 7u},
        {QStringLiteral("ID"), 42},
        {QStringLiteral("Hierarchy"), 3},
        {QStringLiteral("AlarmCaption"), QStringLiteral("Pump 3")},
        {QStringLiteral("ScaleFactor"), 1.5f},
    };
    EXPECT_EQ(bag.values.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(bag.values.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // Every let marks its key.
    EXPECT_TRUE(control.changedKeys().contains(QStringLiteral("ID")));
    EXPECT_TRUE(control.changedKeys().contains(QStringLiteral("BackColorFont")));

    // Loading takes the values and leaves the lamp hidden.
    ctrlAlarmnou loaded(nullptr, DesignScreen);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.AlarmCode(), 7);
    EXPECT_EQ(loaded.Id(), 42);
    EXPECT_EQ(loaded.Hierarchy(), 3);
    EXPECT_EQ(loaded.AlarmCaption(), QStringLiteral("Pump 3"));
    EXPECT_FLOAT_EQ(loaded.ScaleFactor(), 1.5f);
    EXPECT_EQ(loaded.SizeType(), 1);
    EXPECT_EQ(loaded.BackColorImage(), 0xC0FFFFu);
    EXPECT_TRUE(loaded.lamp()->isHidden());
    EXPECT_TRUE(loaded.changedKeys().isEmpty());
    MemoryPropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again.values.keys(), bag.values.keys());
}

} // namespace
