#include "loader/loader_sequence.h"

#include "instrument/link/monotonic_clock.h"
#include "loader/block_plan.h"
#include "loader/loader_link.h"
#include "platform/usb/usb_serial.h"

#include <cstring>
#include <tuple>

namespace LoaderSequence {

namespace {

const QString Crlf = QStringLiteral("\r\n");

LoaderFrame requestOf(std::uint8_t command, std::int32_t address = 0)
{
    LoaderFrame frame;
    frame.Command = command;
    frame.Address = address;
    return frame;
}

// Sends a request after dropping whatever has arrived in the receive buffer since the last
// exchange. A reply still on its way is not in the buffer yet: drainLateReply deals with it.
[[nodiscard]] bool send(const InstrumentLink &link, LoaderFrame request)
{
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive);
    return modCommon::SendLoaderFrame(link, request) > 0;
}

// The boot loader's reply does not say which request it answers. So after a try whose reply did
// not count (it did not come in time, or came damaged), whatever comes over the line for one
// reply's time (the read time-out in force) is dropped before the next send: a late reply to
// that try is never taken as the answer to the next request, which may itself have been lost.
void drainLateReply(const InstrumentLink &link)
{
    constexpr int Chunk = 4096;
    // A line that keeps sending is not drained for ever: the next try then fails on its own.
    constexpr int MostChunks = 4;
    for (int round = 0; round < MostChunks; ++round) {
        link.yield();
        QByteArray bytes;
        if (link.device.read(Chunk, bytes) != UsbOk || bytes.size() < Chunk)
            return;
    }
}

// A reply counts only when it came whole with a matching check value: the status of a damaged
// frame, or of no frame at all, is never taken.
bool receive(const InstrumentLink &link, LoaderFrame &reply)
{
    int status = 0;
    return modCommon::ReceiveLoaderFrame(link, status, reply) > 0;
}

enum class Step { Ok, Failed, Aborted };

// The application hands over to its boot loader: it prepares (command 10, answered 13), then
// is told to switch (command 5) and must answer an identification with "boot loader runs".
Step switchToBootLoader(const InstrumentLink &link, int &instrumentMode, View &view)
{
    LoaderFrame reply;
    bool prepared = false;
    for (int tryNo = 0; tryNo < Tries && !prepared; ++tryNo) {
        link.yield();
        if (view.abortRequested())
            return Step::Aborted;
        if (tryNo > 0)
            drainLateReply(link);
        if (!send(link, requestOf(PrepareBootLoader)))
            return Step::Failed;
        prepared = receive(link, reply) && reply.Status == ReadyForBootLoader;
    }
    if (!prepared)
        return Step::Failed;
    for (int tryNo = 0; tryNo < Tries; ++tryNo) {
        link.yield();
        if (view.abortRequested())
            return Step::Aborted;
        if (tryNo > 0)
            drainLateReply(link);
        if (!send(link, requestOf(EnterBootLoader)))
            return Step::Failed;
        modDRAVONTransfer::WaitSeconds(link, 0.5f);
        if (!send(link, requestOf(Identify)))
            return Step::Failed;
        if (receive(link, reply) && reply.Status == BootLoaderRuns) {
            instrumentMode = BootLoaderRuns;
            return Step::Ok;
        }
    }
    return Step::Failed;
}

Step askUsableSize(const InstrumentLink &link, std::int32_t &usable, View &view)
{
    LoaderFrame reply;
    for (int tryNo = 0; tryNo < Tries; ++tryNo) {
        link.yield();
        if (view.abortRequested())
            return Step::Aborted;
        if (tryNo > 0)
            drainLateReply(link);
        if (!send(link, requestOf(AskUsableSize)))
            return Step::Failed;
        // A converter that refuses its time-outs fails the receive that follows, which is told.
        std::ignore = link.device.setTimeouts(50, 50);
        if (receive(link, reply) && reply.Status == Accepted) {
            usable = LoaderBlocks::UsableSize(reply.Address);
            return Step::Ok;
        }
    }
    return Step::Failed;
}

Step sendBlocks(const InstrumentLink &link, const QByteArray &image, std::int32_t usable,
                View &view, int &retries)
{
    const QList<LoaderBlocks::Block> blocks = LoaderBlocks::Plan(image.size(), usable);
    for (const LoaderBlocks::Block &block : blocks) {
        // A converter that refuses its time-outs fails the exchanges that follow, which are told.
        std::ignore = link.device.setTimeouts(100, 100);
        link.yield();
        if (view.abortRequested())
            return Step::Aborted;
        LoaderFrame request = requestOf(WriteBlock, block.offset);
        request.Length = std::int16_t(block.size);
        std::memcpy(request.Data.data(), image.constData() + block.offset, std::size_t(block.size));
        bool written = false;
        for (int tryNo = 0; tryNo < Tries && !written; ++tryNo) {
            link.yield();
            if (view.abortRequested())
                return Step::Aborted;
            if (tryNo > 0)
                drainLateReply(link);
            if (!send(link, request))
                return Step::Failed;
            // A converter that refuses its time-outs fails the receive that follows, which is told.
            std::ignore = link.device.setTimeouts(500, 500);
            LoaderFrame reply;
            written = receive(link, reply) && reply.Status == Accepted
                      && reply.Command == request.Command;
            if (!written)
                ++retries;
        }
        if (!written)
            return Step::Failed;
        view.drawProgress(float(double(block.offset + block.size) / double(image.size())),
                          QStringLiteral("*"));
    }
    return Step::Ok;
}

} // namespace

Identification IdentifyInstrument(const InstrumentLink &link)
{
    Identification found;
    // A request that did not go out gets no reply: the receive below finds none, unanswered.
    std::ignore = send(link, requestOf(Identify));
    LoaderFrame reply;
    int status = 0;
    const int result = modCommon::ReceiveLoaderFrame(link, status, reply);
    // A reply that needed more than one attempt, or whose check value failed, is no answer.
    if (status != modCommon::FrameOnFirstAttempt || result == 0)
        return found;
    found.answered = true;
    found.mode = reply.Status;
    if (found.mode == ApplicationRuns) {
        for (int i = 0; i < reply.Length; ++i)
            found.software += QChar(reply.Data[std::size_t(i)]);
    }
    return found;
}

LoadResult LoadImage(const InstrumentLink &link, const QByteArray &image, int &instrumentMode,
                     View &view)
{
    LoadResult result;
    view.showMessage(QStringLiteral("Preparing to transfer image file") + Crlf
                     + QStringLiteral("Please wait... ") + Crlf);
    Step step = Step::Ok;
    if (instrumentMode == ApplicationRuns)
        step = switchToBootLoader(link, instrumentMode, view);
    if (step == Step::Ok && instrumentMode != BootLoaderRuns)
        step = Step::Failed;
    std::int32_t usable = LoaderBlocks::BootBlocksStart;
    if (step == Step::Ok)
        step = askUsableSize(link, usable, view);
    if (step == Step::Ok) {
        view.showMessage(QStringLiteral("Loading image file") + Crlf + QStringLiteral("Please wait... ")
                         + Crlf);
        view.showMessage(QStringLiteral("Transfering image file") + Crlf
                         + QStringLiteral("Please wait... ") + Crlf);
        step = sendBlocks(link, image, usable, view, result.retries);
    }
    if (step == Step::Ok) {
        view.showMessage(QStringLiteral("Sending REBOOT command to the instrument") + Crlf
                         + QStringLiteral("Please wait... ") + Crlf);
        if (!send(link, requestOf(Reboot))) {
            step = Step::Failed;
        } else {
            // A converter that refuses its time-outs fails the receive that follows, which is told.
            std::ignore = link.device.setTimeouts(1000, 1000);
            LoaderFrame reply;
            if (!receive(link, reply))
                step = Step::Failed;
        }
    }
    if (step == Step::Aborted) {
        result.outcome = Outcome::Aborted;
    } else if (step == Step::Failed) {
        result.outcome = Outcome::Failed;
    } else {
        result.outcome = Outcome::Done;
        view.showMessage(QStringLiteral("Awaiting instrument to restart") + Crlf
                         + QStringLiteral("Please wait... ") + Crlf);
        view.setWaitCursor(true);
        result.restartSeen = WaitForRestart(link);
        view.setWaitCursor(false);
    }
    view.showMessage(OutcomeText(result));
    return result;
}

bool WaitForRestart(const InstrumentLink &link, double seconds)
{
    // A refused purge leaves the wait below reading nothing, which it says.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive);
    // A refused purge leaves the wait below reading nothing, which it says.
    std::ignore = link.device.purge(UsbSerial::PurgeTransmit);
    // A converter that refuses its time-outs reads nothing in the wait below, which says so.
    std::ignore = link.device.setTimeouts(200, 200);
    const QByteArray marker = QByteArrayLiteral("TAR");
    const double start = link.clock.seconds();
    // The last bytes read are kept in front of the next read, so that the text is found when a
    // read ends inside it.
    QByteArray window;
    while (link.clock.seconds() - start <= seconds) {
        link.yield();
        QByteArray bytes;
        if (link.device.read(5, bytes) != UsbOk)
            link.clock.idle(200);
        window += bytes;
        if (window.contains(marker))
            return true;
        window = window.right(marker.size() - 1);
    }
    return false;
}

QString OutcomeText(const LoadResult &result)
{
    switch (result.outcome) {
    case Outcome::Failed:
        return QStringLiteral("***ERROR! Some errors occured durring transfering! ") + Crlf
               + QStringLiteral("Press 'Connect' to try again or 'Exit' to finish.") + Crlf;
    case Outcome::Aborted:
        return QStringLiteral("Transfer aborted by the user!") + Crlf
               + QStringLiteral("Press 'Connect' to try again or 'Exit' to finish") + Crlf;
    case Outcome::Done:
        break;
    }
    if (result.restartSeen)
        return QStringLiteral("New software loaded successfully.") + Crlf + QStringLiteral("Total retries ")
               + QString::number(result.retries) + Crlf + QStringLiteral("Press 'Exit' to finish") + Crlf;
    return QStringLiteral("New software loaded successfully.") + Crlf
           + QStringLiteral("Please reset the instrument.");
}

} // namespace LoaderSequence
