// The ground the instrument windows' tests stand on: a simulated instrument behind a
// fault-injecting converter on a hand-driven clock, installed as the program's device; the
// transfer reports the windows show, recorded; and the main window with the instrument tools.
// `Base` is the fixture below it (a locale, a database).
#pragma once

#include "instrument/faulty_usb_serial.h"
#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/forms/instrument_main_commands.h"
#include "instrument/instrument_device.h"
#include "instrument/simulated_instrument.h"
#include "manualentry/me_transfer_values.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/window_clicks.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>

template <class Base>
class InstrumentWindowTest : public Base {
protected:
    ScopedPrompter prompts;
    modManualEntry::TransferValuesReader transferPoints;   // outlives the window
    std::unique_ptr<PlainMainWindow> main;
    std::unique_ptr<SimulatedInstrument> instrument;
    FaultyUsbSerial *faulty = nullptr;
    ManualClock *clock = nullptr;
    QStringList reports;
    // Set for a window whose reports never ask a question: one that does fails the test.
    bool reportsOnly = false;

    // Installs a new instrument with nothing in it, then makes the main window.
    void installInstrument()
    {
        auto ownClock = std::make_unique<ManualClock>();
        clock = ownClock.get();
        instrument = std::make_unique<SimulatedInstrument>(*clock);
        auto ownFaulty = std::make_unique<FaultyUsbSerial>(*instrument, *clock);
        faulty = ownFaulty.get();
        InstrumentDevice::install(
            std::make_unique<InstrumentDevice::Owner>(std::move(ownFaulty), std::move(ownClock)));
        frmRouteTransferError::setPresenter([this](const QString &text, const QString &, bool cancel) {
            if (reportsOnly) {
                EXPECT_FALSE(cancel);
            }
            reports << text;
            return QStringLiteral("OK");
        });
        main = std::make_unique<PlainMainWindow>();
        InstallInstrumentCommands(*main, transferPoints);
    }

    // The main window goes first, taking its windows with it, then the device.
    void removeInstrument()
    {
        main.reset();
        InstrumentDevice::install(nullptr);
        instrument.reset();
        frmRouteTransferError::setPresenter({});
    }

    // Shows the main window, so that the child windows' controls take clicks.
    void showMain()
    {
        main->ownerWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main->ownerWindow()));
    }

    // The addresses of the requests with `command` the instrument got, in order.
    QList<int> addressesAsked(std::uint8_t command) const
    {
        QList<int> asked;
        for (const auto &r : instrument->requests())
            if (r.command == command)
                asked << r.address;
        return asked;
    }

    // Presses a window's unload `button` while the instrument holds no route: the window says
    // so, asks the instrument nothing and shows no report.
    void pressUnloadWithoutRoute(QPushButton *button)
    {
        instrument->forgetRequests();
        prompts.expectMessage("The instrument holds no route.", MsgButtons::OK, MsgIcon::Information, 1,
                              MsgResult::OK);
        WindowClicks::press(button);
        prompts.verifyDone();
        EXPECT_TRUE(instrument->commandsReceived().isEmpty());
        EXPECT_TRUE(reports.isEmpty());
    }

    // Runs the main window's `command` from its tool `button` and shows the window it loaded.
    template <class Window>
    Window *openShown(const char *command, const char *button)
    {
        EXPECT_TRUE(main->run(command, button));
        Window *window = Window::loaded();
        if (window)
            showMain();
        return window;
    }
};
