#include "instrument/route_file_unload.h"

#include "instrument/link/instrument_values.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/reading_tries.h"
#include "instrument/route_file.h"
#include "instrument/route_reading.h"
#include "platform/usb/usb_serial.h"
#include "platform/vb/vbformat.h"

#include <algorithm>
#include <tuple>

namespace RouteFileUnload {

namespace {

using RouteReading::CrLf;
using RouteReading::Translated;

// This unload's numbers of the texts it shares with the unload into the database.
const RouteReading::Messages RouteFileMessages{5002, 510, 9027, 9027, 515, 9028, 9029};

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
    // After the last record: the InfoDB row, and the whole file put in place. False when the
    // file refused either.
    bool finishFile();
    // The instrument was lost: the converter refused a write (`noUsb`), or it did not answer.
    void communicationEnd(bool noUsb);
    void writtenNotToldEnd();
    void notStoredEnd();
    void cleanUp();
    QString timeLine(const char *seconds) const;
    QString storedLine() const;
    QString spectraLine() const;
    QString notFlushedLine() const;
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
    return ReadingTries::Ask(c.link, command, address, reply);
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

bool FileUnloader::finishFile()
{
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
        return false;
    }
    // Whole now: it takes the route file's place before the instrument hears the end.
    file.reset();
    QString why;
    switch (c.draft.putInPlace(&why)) {
    case Platform::Replacement::NotReplaced:
        outcome.fileError = why;
        return false;
    case Platform::Replacement::NotFlushed:
        outcome.notFlushed = why;
        break;
    case Platform::Replacement::Replaced:
        break;
    }
    outcome.infoWritten = true;
    return true;
}

QString FileUnloader::timeLine(const char *seconds) const
{
    return Translated(9022, "Time of execution") + QLatin1Char(' ') + RouteReading::Elapsed(c.link, start)
           + QLatin1Char(' ') + Translated(9023, seconds);
}

QString FileUnloader::storedLine() const
{
    return Translated(9032, "Transfered measurements") + QStringLiteral(": ")
           + QString::number(outcome.stored);
}

QString FileUnloader::spectraLine() const
{
    return Translated(13004, "Transfered spectra") + QStringLiteral(": ")
           + QString::number(outcome.spectra);
}

// The line that tells a route file in place whose folder the disk did not take, with its line
// break; empty when it did.
QString FileUnloader::notFlushedLine() const
{
    if (outcome.notFlushed.isEmpty())
        return QString();
    return CrLf
           + Translated(10110, "The new file is in place, but the change may not survive a power failure")
           + QStringLiteral(": ") + outcome.notFlushed;
}

QString FileUnloader::notTransferred() const
{
    const qint64 left = qint64(c.state.RouteMeasuredCount) - outcome.stored;
    return QString::number(std::max<qint64>(left, 0));
}

// The working file is closed (and given up unless it is in place), the progress bar emptied
// and the window ready again.
void FileUnloader::cleanUp()
{
    file.reset();
    c.draft.discard();
    c.view.setWaitCursor(false);
    c.view.drawProgress(0);
    c.state.TransferBusy = false;
    c.view.showReadyState();
}

void FileUnloader::communicationEnd(bool noUsb)
{
    outcome.end = noUsb ? RouteFileEnd::NoUsb : RouteFileEnd::NoInstrument;
    outcome.report = RouteReading::CommunicationReport(RouteFileMessages, noUsb);
    RouteReading::FailedEnd(c.view, c.state, noUsb, outcome.report, [this] {
        file.reset();
        c.view.drawProgress(0);
    });
}

// The route file was put in place whole, then the end of reading could not be sent: the file
// stays, and the report says that it was written and that the instrument was not told the end.
void FileUnloader::writtenNotToldEnd()
{
    outcome.end = RouteFileEnd::NoUsb;
    outcome.report = RouteReading::NotToldEndReport(
                         RouteFileMessages,
                         Translated(10109, "The route file was written, but the instrument was "
                                           "not told that the unload ended."))
                     + CrLf + storedLine() + CrLf + spectraLine() + notFlushedLine()
                     + RouteReading::RetriesLine(outcome.retries);
    RouteReading::FailedEnd(c.view, c.state, true, outcome.report, [this] { c.view.drawProgress(0); });
}

// The route file in the making refused a row or its InfoDB row, or could not be put in place:
// nothing of the run is kept and the route file's name keeps what it had; the instrument is
// told nothing more, so it keeps every record for another unload; the report says why.
void FileUnloader::notStoredEnd()
{
    outcome.end = RouteFileEnd::NotStored;
    outcome.report = timeLine("seconds.") + CrLf
                     + QStringLiteral("The route file could not be written: ") + outcome.fileError
                     + CrLf + storedLine() + CrLf + spectraLine() + CrLf
                     + QStringLiteral("The measurements stay in the instrument: unload the route again.")
                     + RouteReading::RetriesLine(outcome.retries);
    c.view.setWaitCursor(false);
    RouteReading::ShowReport(c.view, c.state, outcome.report);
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
        outcome.report = QStringLiteral("The route file cannot be opened: ") + why + CrLf
                         + Translated(9028, "Route not transferred!");
        c.view.showReport(outcome.report);
        cleanUp();
        return outcome;
    }
    using RouteReading::RouteCheck;
    if (const RouteCheck check = RouteReading::CheckRoute(c.state, c.activeRegisterId, RouteFileMessages);
        check != RouteCheck::Unload) {
        outcome.end = check == RouteCheck::NoRoute ? RouteFileEnd::NoRoute : RouteFileEnd::Declined;
        cleanUp();
        return outcome;
    }

    RouteReading::EnterBusy(c.view, c.state);
    if (InstrumentSession::Proceed_GH(c.link, c.state))
        c.view.ShowDR_Serial_Version(c.state.InstrumentRouteName);
    c.view.drawProgress(0);
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = c.link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    c.view.setWaitCursor(true);

    // The header's record count is a 16-bit number.
    const int records = std::int16_t(c.state.RouteRecordCount);
    float fraction = 0;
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
    reader.afterLast = [&] { return finishFile(); };
    reader.end = [&] { return exchange(InstrumentSession::EndReading, 0, recordReply); };
    using ReadingTries::Ending;
    const Ending ending = ReadingTries::ReadRoute(c.link, c.state.AbortRequested, records, reader);
    // A run that did not get past its last record keeps nothing: its working file goes before
    // the report, and the route file's name keeps what it had.
    if (!outcome.infoWritten) {
        file.reset();
        c.draft.discard();
    } else if (ending == Ending::NoUsb) {
        writtenNotToldEnd();
        return outcome;
    }
    if (RouteReading::EndedWithoutRoute(ending, [this](bool noUsb) { communicationEnd(noUsb); },
                                        [this] { notStoredEnd(); }))
        return outcome;

    c.view.setWaitCursor(false);
    const QString stored = storedLine();
    const QString spectra = spectraLine();
    const QString notStored = Translated(9033, "Not transfered measurements") + QStringLiteral(": ")
                              + notTransferred();
    const QString n = CrLf;
    if (ending == Ending::Stopped) {
        outcome.end = RouteFileEnd::Stopped;
        outcome.report = timeLine("seconds") + n
                         + Translated(9031, "Route transferring aborted by the user!") + n + stored + n
                         + spectra + n + notStored;
        // Stopped before its last record, the run kept nothing: the route file is as it was.
        if (!outcome.infoWritten)
            outcome.report += n + Translated(10108, "The route file was not written.");
    } else if (outcome.stored == qint64(c.state.RouteMeasuredCount)) {
        outcome.end = RouteFileEnd::Unloaded;
        outcome.report = timeLine("seconds.") + n + stored + n
                         + Translated(13010, "Transfered vibration") + QStringLiteral(": ")
                         + QString::number(outcome.vibration) + n + spectra + n
                         + Translated(13011, "Transfered temperature") + QStringLiteral(": ")
                         + QString::number(outcome.temperature) + n
                         + Translated(13012, "Transfered speed") + QStringLiteral(": ")
                         + QString::number(outcome.speed) + n
                         + Translated(9034, "Route successfully unloaded!");
    } else {
        outcome.end = RouteFileEnd::Unloaded;
        outcome.report = timeLine("seconds.") + n + Translated(9035, "Route transfered with error!")
                         + n + stored + n + spectra + n + notStored;
    }
    outcome.report += notFlushedLine() + RouteReading::RetriesLine(outcome.retries);
    RouteReading::ShowReport(c.view, c.state, outcome.report);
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
