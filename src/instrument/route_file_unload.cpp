#include "instrument/route_file_unload.h"

#include "instrument/link/instrument_values.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/reading_tries.h"
#include "instrument/route_file.h"
#include "platform/usb/usb_serial.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/prompter.h"
#include "shared/translation.h"

#include <algorithm>

namespace RouteFileUnload {

namespace {

const QString RouteFileCrLf = QStringLiteral("\r\n");

QString routeFileText(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

RouteFile::ReplyHead headOf(const InstrumentFrame &reply)
{
    return {reply.Start, reply.Command, reply.Status, reply.Length, reply.Address};
}

// The whole data area of a reply, as the row keeps it.
QByteArray dataAreaOf(const InstrumentFrame &reply)
{
    return QByteArray(reinterpret_cast<const char *>(reply.Data.data()), InstrumentFrame::DataSize);
}

class FileUnloader {
public:
    explicit FileUnloader(RouteFileContext &c) : c(c) {}
    RouteFileOutcome run();

private:
    using Try = modDRAVONTransfer::TryResult;
    Try exchange(std::uint8_t command, std::int32_t address, InstrumentFrame &reply);
    // A good record reply: counted by kind and, when it holds a measurement, stored with its
    // spectrum. False when the file refused the row.
    bool takeRecord(int recordNo);
    void communicationEnd(RouteFileEnd end);
    void notStoredEnd();
    void cleanUp();
    QString elapsed() const;
    QString timeLine(const char *seconds) const;
    QString retriesLine() const;
    QString notTransferred() const;

    RouteFileContext &c;
    RouteFileOutcome outcome;
    std::unique_ptr<Connection> file;
    InstrumentFrame recordReply;
    InstrumentFrame spectrumReply;
    double start = 0;
};

// Both replies are cleared before each request, so a row never carries bytes of an earlier,
// longer reply behind its valid length.
FileUnloader::Try FileUnloader::exchange(std::uint8_t command, std::int32_t address,
                                         InstrumentFrame &reply)
{
    reply.clear();
    InstrumentFrame request;
    request.Command = command;
    request.Address = address;
    return modDRAVONTransfer::TryRequest(c.link, request, reply);
}

bool FileUnloader::takeRecord(int recordNo)
{
    if (recordReply.Length < 1)
        return true;
    const RouteFile::Kind kind = RouteFile::KindOf(recordReply.Data[1]);
    switch (kind) {
    case RouteFile::Vibration: ++outcome.vibration; break;
    case RouteFile::Temperature: ++outcome.temperature; break;
    case RouteFile::Speed: ++outcome.speed; break;
    case RouteFile::NoKind: break;
    }
    if (recordReply.Data[0] == 0 || kind == RouteFile::NoKind)
        return true;
    RouteFile::DataRow row;
    row.measType = kind;
    row.record = headOf(recordReply);
    row.recContents = dataAreaOf(recordReply);
    if (kind == RouteFile::Vibration) {
        c.view.processEvents();
        if (exchange(SpectrumCommand, recordNo, spectrumReply) == Try::Good && spectrumReply.Length >= 1) {
            row.spectrum = headOf(spectrumReply);
            row.specData = dataAreaOf(spectrumReply);
            row.hasSpectrum = true;
        }
    }
    if (!RouteFile::StoreRow(*file, row)) {
        outcome.fileError = file->lastError();
        return false;
    }
    ++outcome.stored;
    if (row.hasSpectrum)
        ++outcome.spectra;
    return true;
}

QString FileUnloader::elapsed() const
{
    return VB::format(c.link.clock.seconds() - start, QStringLiteral("0.00"));
}

QString FileUnloader::timeLine(const char *seconds) const
{
    return routeFileText(9022, "Time of execution") + QLatin1Char(' ') + elapsed() + QLatin1Char(' ')
           + routeFileText(9023, seconds);
}

QString FileUnloader::retriesLine() const
{
    if (outcome.retries <= 0)
        return QString();
    return RouteFileCrLf + QStringLiteral("Number of retries counting: ") + QString::number(outcome.retries);
}

QString FileUnloader::notTransferred() const
{
    const qint64 left = qint64(c.state.RouteMeasuredCount) - outcome.stored;
    return QString::number(std::max<qint64>(left, 0));
}

// The route file is closed, the progress bar emptied and the window ready again.
void FileUnloader::cleanUp()
{
    file.reset();
    c.view.setWaitCursor(false);
    c.view.drawProgress(0);
    c.state.TransferBusy = false;
    c.view.showReadyState();
}

void FileUnloader::communicationEnd(RouteFileEnd end)
{
    if (end == RouteFileEnd::NoUsb)
        c.view.Refresh_NoUSB();
    else
        c.view.Refresh_NoDRAVON();
    c.view.setWaitCursor(false);
    c.state.TransferBusy = false;
    outcome.end = end;
    outcome.report = routeFileText(9027, "Communication error [TIMEOUT ERROR] with Dravon!") + RouteFileCrLf
                     + RouteFileCrLf
                     + (end == RouteFileEnd::NoUsb ? routeFileText(515, "Route not transferred!")
                                                : routeFileText(9028, "Route not transferred!"))
                     + RouteFileCrLf + routeFileText(9029, "Try again") + QLatin1Char('!');
    c.view.showReport(outcome.report);
    file.reset();
    c.view.drawProgress(0);
    c.view.showFailedState();
}

// The route file refused a row: what was stored before stays, the instrument is told nothing
// more, so it keeps every record for another unload, and the report says why.
void FileUnloader::notStoredEnd()
{
    outcome.end = RouteFileEnd::NotStored;
    outcome.report = timeLine("seconds.") + RouteFileCrLf
                     + QStringLiteral("The route file could not be written: ") + outcome.fileError
                     + RouteFileCrLf + routeFileText(9032, "Transfered measurements") + QStringLiteral(": ")
                     + QString::number(outcome.stored) + RouteFileCrLf
                     + routeFileText(13004, "Transfered spectra") + QStringLiteral(": ")
                     + QString::number(outcome.spectra) + RouteFileCrLf
                     + QStringLiteral("The measurements stay in the instrument: unload the route again.")
                     + retriesLine();
    c.view.setWaitCursor(false);
    c.view.ShowDR_Serial_Version(c.state.InstrumentRouteName);
    c.view.showReport(outcome.report);
    cleanUp();
}

RouteFileOutcome FileUnloader::run()
{
    start = c.link.clock.seconds();
    QString why;
    file = c.draft.open(&why);
    if (!file) {
        outcome.end = RouteFileEnd::NotOpened;
        outcome.fileError = why;
        outcome.report = QStringLiteral("The route file cannot be opened: ") + why + RouteFileCrLf
                         + routeFileText(9028, "Route not transferred!");
        c.view.showReport(outcome.report);
        cleanUp();
        return outcome;
    }
    if (c.activeRegisterId != c.state.RouteDatabaseID) {
        const MsgResult answer = prompter().message(
            routeFileText(5002, "This route seems not to be for this database.") + RouteFileCrLf
                + RouteFileCrLf + routeFileText(510, "Do you want proceed anyway?"),
            MsgButtons::YesNo, MsgIcon::Question, 2);
        if (answer != MsgResult::Yes) {
            outcome.end = RouteFileEnd::Declined;
            cleanUp();
            return outcome;
        }
    }

    // The stop request is cleared as the busy state shows Abort, not after the header request:
    // a press while the header is asked for stops the run.
    c.state.AbortRequested = false;
    c.view.showBusyState();
    c.state.TransferBusy = true;
    if (InstrumentSession::Proceed_GH(c.link, c.state))
        c.view.ShowDR_Serial_Version(c.state.InstrumentRouteName);
    c.view.drawProgress(0);
    c.link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    c.view.setWaitCursor(true);

    // The header's record count is a 16-bit number.
    const int records = std::int16_t(c.state.RouteRecordCount);
    float fraction = 0;
    // Begin, then the records.
    ReadingTries::Reader reader;
    reader.begin = [&] { return exchange(InstrumentSession::BeginReading, 0, recordReply); };
    reader.before = [&](int) { c.view.drawProgress(fraction); };
    reader.record = [&](int k) {
        fraction = float(k) / float(records);
        c.view.processEvents();
        return exchange(InstrumentSession::ReadRecord, k, recordReply);
    };
    reader.retried = [&] { ++outcome.retries; };
    reader.take = [&](int k) { return takeRecord(k); };
    using ReadingTries::Reading;
    const Reading reading = ReadingTries::ReadRecords(c.link, c.state.AbortRequested, records, reader);
    switch (reading) {
    case Reading::SendFailed:
        communicationEnd(RouteFileEnd::NoUsb);
        return outcome;
    case Reading::NoAnswer:
        communicationEnd(RouteFileEnd::NoInstrument);
        return outcome;
    case Reading::Refused:
        notStoredEnd();
        return outcome;
    case Reading::Read:
    case Reading::Stopped:
    case Reading::StoppedOnFailure:
        break;
    }

    if (reading == Reading::Read) {
        c.view.drawProgress(1);
        RouteFile::InfoRow info;
        info.timeStamp = c.timeStamp >= 0 ? c.timeStamp : VB::now();
        info.databaseId = c.state.RouteDatabaseID;
        info.routeName = c.state.InstrumentRouteName;
        info.totalMeas = std::int16_t(c.state.RouteRecordCount);
        info.measured = outcome.stored;
        info.vibration = outcome.vibration;
        info.temperature = outcome.temperature;
        info.speed = outcome.speed;
        info.serialNumber = QString(c.instrumentSerial).remove(QStringLiteral("DR"));
        info.firmware = c.state.FirmwareVersion;
        if (!RouteFile::StoreInfo(*file, info)) {
            outcome.fileError = file->lastError();
            notStoredEnd();
            return outcome;
        }
        // Whole now: it takes the route file's place before the instrument hears the end.
        file.reset();
        if (!c.draft.putInPlace(&outcome.fileError)) {
            notStoredEnd();
            return outcome;
        }
        outcome.infoWritten = true;
    }

    // End.
    if (!ReadingTries::TryEnd([&] { return exchange(InstrumentSession::EndReading, 0, recordReply); },
                              c.state.AbortRequested)) {
        communicationEnd(RouteFileEnd::NoUsb);
        return outcome;
    }
    if (reading == Reading::StoppedOnFailure) {
        communicationEnd(RouteFileEnd::NoInstrument);
        return outcome;
    }

    c.view.setWaitCursor(false);
    const QString stored = routeFileText(9032, "Transfered measurements") + QStringLiteral(": ")
                           + QString::number(outcome.stored);
    const QString spectra = routeFileText(13004, "Transfered spectra") + QStringLiteral(": ")
                            + QString::number(outcome.spectra);
    const QString notStored = routeFileText(9033, "Not transfered measurements") + QStringLiteral(": ")
                              + notTransferred();
    const QString n = RouteFileCrLf;
    if (c.state.AbortRequested) {
        outcome.end = RouteFileEnd::Stopped;
        outcome.report = timeLine("seconds") + n
                         + routeFileText(9031, "Route transferring aborted by the user!") + n + stored + n
                         + spectra + n + notStored;
        // Stopped before its last record, the run kept nothing: the route file is as it was.
        if (!outcome.infoWritten)
            outcome.report += n + routeFileText(10108, "The route file was not written.");
    } else if (outcome.stored == qint64(c.state.RouteMeasuredCount)) {
        outcome.end = RouteFileEnd::Unloaded;
        outcome.report = timeLine("seconds.") + n + stored + n
                         + routeFileText(13010, "Transfered vibration") + QStringLiteral(": ")
                         + QString::number(outcome.vibration) + n + spectra + n
                         + routeFileText(13011, "Transfered temperature") + QStringLiteral(": ")
                         + QString::number(outcome.temperature) + n
                         + routeFileText(13012, "Transfered speed") + QStringLiteral(": ")
                         + QString::number(outcome.speed) + n
                         + routeFileText(9034, "Route successfully unloaded!");
    } else {
        outcome.end = RouteFileEnd::Unloaded;
        outcome.report = timeLine("seconds.") + n + routeFileText(9035, "Route transfered with error!")
                         + n + stored + n + spectra + n + notStored;
    }
    outcome.report += retriesLine();
    c.view.ShowDR_Serial_Version(c.state.InstrumentRouteName);
    c.view.showReport(outcome.report);
    cleanUp();
    return outcome;
}

} // namespace

RouteFileOutcome TransferRecords(RouteFileContext &context)
{
    return FileUnloader(context).run();
}

bool SpectrumLooksValid(QByteArrayView payload)
{
    if (payload.size() < 20)
        return false;
    using namespace modDRAVONTransfer;
    return ReadInteger(payload, 10) >= 10 && ReadSingle(payload, 12) >= 10.0f
           && ReadSingle(payload, 16) >= 0.0f;
}

} // namespace RouteFileUnload
