/*
 * Tests a shared registry of loaded windows, kept as QObject pointers with a form name. add
 * appends each object once, byName matches names in any case, and remove, destruction or a
 * successful unload take an object out. Each test expects the registry to start empty, and its
 * objects leave through remove, unload or their destruction at the end of the test.
 */
#include "platform/windows/forms_registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(FormsRegistry, KeepsLoadOrderAndFindsByNameWithoutCase)
{
    QObject main, trendA, quick, trendB;
    Forms::add(&main, QStringLiteral("frmMain"));
    Forms::add(&trendA, QStringLiteral("frmTrend"));
    Forms::add(&quick, QStringLiteral("frmQuickView"));
    Forms::add(&trendB, QStringLiteral("frmTrend"));
    Forms::add(&trendA, QStringLiteral("frmTrend"));   // already loaded: keeps its place

    // Four, not five: adding trendA again changed nothing, while trendB under the same name is a
    // separate entry.
    EXPECT_EQ(Forms::count(), 4);
    EXPECT_EQ(Forms::all(), (QList<QObject *>{&main, &trendA, &quick, &trendB}));
    EXPECT_EQ(Forms::byName(QStringLiteral("FRMTREND")), (QList<QObject *>{&trendA, &trendB}));
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmMETrend")).isEmpty());
    EXPECT_EQ(Forms::nameOf(&quick), QStringLiteral("frmQuickView"));

    Forms::remove(&trendA);
    EXPECT_EQ(Forms::all(), (QList<QObject *>{&main, &quick, &trendB}));
    EXPECT_TRUE(Forms::nameOf(&trendA).isEmpty());
    EXPECT_FALSE(Forms::isLoaded(&trendA));
    EXPECT_TRUE(Forms::isLoaded(&quick));
    EXPECT_FALSE(Forms::isLoaded(nullptr));
}

TEST(FormsRegistry, ADestroyedWindowLeavesAndAnUnloadedOneMayReturnLast)
{
    QObject main, notes;
    auto trend = std::make_unique<QObject>();
    Forms::add(&main, QStringLiteral("frmMain"));
    Forms::add(trend.get(), QStringLiteral("frmTrend"));
    Forms::add(&notes, QStringLiteral("frmNotes"));

    // Destroying the object takes it out of the registry without any remove call.
    trend.reset();
    EXPECT_EQ(Forms::all(), (QList<QObject *>{&main, &notes}));

    // Unloaded and loaded again: it comes back at the end, and its destruction still counts once.
    Forms::remove(&main);
    Forms::add(&main, QStringLiteral("frmMain"));
    EXPECT_EQ(Forms::all(), (QList<QObject *>{&notes, &main}));

    // A null object is ignored, so the count stays at two.
    Forms::add(nullptr, QStringLiteral("frmNothing"));
    EXPECT_EQ(Forms::count(), 2);
}

namespace {

// A window whose close handler may refuse, as windows with unsaved work or a running transfer do.
class RefusingWindow : public QWidget {
public:
    bool refuse = true;

protected:
    // The close event is accepted only when refuse is false, and unload forgets the window only
    // when it is accepted.
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuse); }
};

} // namespace

TEST(FormsRegistry, UnloadClosesAndForgetsOnlyWindowsThatAgreeToClose)
{
    RefusingWindow stubborn;
    QObject notAWindow;
    auto *transient = new QWidget;
    // Deleted on close, so a successful unload schedules its deletion; the QPointer shows when the
    // deletion has happened.
    transient->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> transientGuard(transient);
    Forms::add(&stubborn, QStringLiteral("frmTransfer"));
    Forms::add(&notAWindow, QStringLiteral("frmData"));
    Forms::add(transient, QStringLiteral("frmTrend"));
    transient->show();

    EXPECT_FALSE(Forms::unload(&stubborn));
    // A plain QObject is not a window that can be closed, so unload refuses it and leaves it
    // registered.
    EXPECT_FALSE(Forms::unload(&notAWindow));
    EXPECT_TRUE(Forms::unload(transient));
    EXPECT_FALSE(Forms::unload(nullptr));
    EXPECT_EQ(Forms::all(), (QList<QObject *>{&stubborn, &notAWindow}));

    stubborn.refuse = false;
    EXPECT_TRUE(Forms::unload(&stubborn));
    EXPECT_EQ(Forms::all(), QList<QObject *>{&notAWindow});
    Forms::remove(&notAWindow);

    // Deferred deletes run only when posted events are sent; sending them here lets the test see
    // the transient widget actually destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(transientGuard.isNull());
}
