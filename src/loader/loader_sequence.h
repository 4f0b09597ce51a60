// The loader's protocol with the instrument: asking what runs in it, and loading a firmware
// image through its boot loader in blocks, then waiting for the restarted instrument.
#pragma once

#include "instrument/link/frame_link.h"

#include <QByteArray>
#include <QString>

namespace LoaderSequence {

// Commands of the loader.
enum Command : std::uint8_t {
    Identify = 1,
    WriteBlock = 4,
    EnterBootLoader = 5,
    Reboot = 6,
    AskUsableSize = 9,
    PrepareBootLoader = 10,
};
// Reply codes.
constexpr int ApplicationRuns = 9;
constexpr int BootLoaderRuns = 3;
constexpr int ReadyForBootLoader = 13;
constexpr int Accepted = 6;
// Tries of each step that may be repeated.
constexpr int Tries = 3;

// What the window shows while the load runs, and how it asks to stop.
class View {
public:
    virtual ~View() = default;
    virtual void showMessage(const QString &text) = 0;
    // Fraction 0 to 1 with the text "*" for the percentage, or " " to clear the bar.
    virtual void drawProgress(float fraction, const QString &text) = 0;
    virtual bool abortRequested() const = 0;
    virtual void setWaitCursor(bool) {}
};

// The answer to an identification request.
struct Identification {
    bool answered = false;  // a whole reply came on the first attempt
    int mode = 0;           // its status byte (0 without an answer)
    QString software;       // the software found, for an application that runs
    bool canLoad() const { return mode == ApplicationRuns || mode == BootLoaderRuns; }
};
Identification IdentifyInstrument(const InstrumentLink &link);

enum class Outcome { Done, Failed, Aborted };
struct LoadResult {
    Outcome outcome = Outcome::Failed;
    bool restartSeen = false;  // the restarted instrument announced itself
    int retries = 0;           // block tries that failed
};

// Loads `image` (the whole file) into the instrument whose last identification gave
// `instrumentMode`, which the switch to the boot loader updates. The device stays open.
[[nodiscard]] LoadResult LoadImage(const InstrumentLink &link, const QByteArray &image, int &instrumentMode,
                     View &view);

// Waits up to `seconds` for the restarted instrument's unframed announcement, which holds
// "TAR"; the text is found also when it arrives split over several reads.
[[nodiscard]] bool WaitForRestart(const InstrumentLink &link, double seconds = 10.0);

// The text the status box shows at the end of a load.
QString OutcomeText(const LoadResult &result);

} // namespace LoaderSequence
