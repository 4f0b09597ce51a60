// A route-transfer window for the transfers under test: it records the states, reports and
// progress texts the transfer asks for, answers the report question from a script, and can
// press Abort when a given progress text is drawn.
#pragma once

#include "instrument/route_transfer_view.h"

#include <QStringList>
#include <functional>

class RecordingView : public RouteTransferView {
public:
    QStringList states;      // "NoUSB", "NoDRAVON", "Busy", "Ready", "Failed"
    QStringList reports;
    QStringList questions;
    QStringList progress;
    QStringList displays;
    int alarmRefreshes = 0;
    bool answerQuestion = true;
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
    void drawProgress(float fraction, const QString &text, bool fromRight) override
    {
        progress << QStringLiteral("%1 %2%3")
                        .arg(double(fraction), 0, 'f', 3)
                        .arg(text, fromRight ? QStringLiteral(" <") : QString());
    }
    void showBusyState() override { states << QStringLiteral("Busy"); }
    void showReadyState() override { states << QStringLiteral("Ready"); }
    void showFailedState() override { states << QStringLiteral("Failed"); }
    void setWaitCursor(bool on) override { waitCursor = on; }
    void showReport(const QString &text) override { reports << text; }
    bool askReport(const QString &text, const QString &question) override
    {
        questions << text + QStringLiteral(" | ") + question;
        return answerQuestion;
    }
    void refreshAlarmStatus() override { ++alarmRefreshes; }
};
