// Windows for the transfers under test. RecordingStates records what every transfer window is
// asked for: its states, reports, display and wait cursor, and runs a test's hook on every
// event processing. RecordingView, the route-transfer window, adds the progress texts and
// answers the report question from a script, so that a test can press Abort when a given
// progress text is drawn.
#pragma once

#include "instrument/route_transfer_view.h"

#include <QStringList>
#include <functional>

template <class View>
class RecordingStates : public View {
public:
    QStringList states;      // "NoUSB", "NoDRAVON", "Busy", "Ready", "Failed"
    QStringList reports;
    QStringList displays;
    bool waitCursor = false;
    // Runs on every event processing (a test presses Abort here).
    std::function<void()> onEvents;

    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    void Refresh_NoUSB() override { states << QStringLiteral("NoUSB"); }
    void Refresh_NoDRAVON() override { states << QStringLiteral("NoDRAVON"); }
    void ShowDR_Serial_Version(const QString &routeName) override { displays << routeName; }
    void showBusyState() override { states << QStringLiteral("Busy"); }
    void showReadyState() override { states << QStringLiteral("Ready"); }
    void showFailedState() override { states << QStringLiteral("Failed"); }
    void setWaitCursor(bool on) override { waitCursor = on; }
    void showReport(const QString &text) override { reports << text; }
};

class RecordingView : public RecordingStates<RouteTransferView> {
public:
    QStringList questions;
    QStringList progress;
    int alarmRefreshes = 0;
    bool answerQuestion = true;

    void drawProgress(float fraction, const QString &text, bool fromRight) override
    {
        progress << QStringLiteral("%1 %2%3")
                        .arg(double(fraction), 0, 'f', 3)
                        .arg(text, fromRight ? QStringLiteral(" <") : QString());
    }
    bool askReport(const QString &text, const QString &question) override
    {
        questions << text + QStringLiteral(" | ") + question;
        return answerQuestion;
    }
    void refreshAlarmStatus() override { ++alarmRefreshes; }
};
