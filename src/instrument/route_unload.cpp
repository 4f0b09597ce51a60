#include "instrument/route_unload.h"

#include "instrument/link/monotonic_clock.h"
#include "instrument/measured_record.h"
#include "instrument/measured_record_store.h"
#include "instrument/reading_tries.h"
#include "instrument/route_reading.h"
#include "instrument/route_transfer_view.h"
#include "instrument/unload_log.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_status.h"
#include "platform/sql/connection.h"
#include "platform/usb/usb_serial.h"
#include "shared/data_changes.h"

#include <cmath>
#include <tuple>

namespace RouteUnload {

namespace {

using RouteReading::CrLf;
using RouteReading::Translated;

// This unload's numbers of the texts it shares with the unload into a route file.
const RouteReading::Messages UnloadMessages{350, 113, 356, 357, 332, 332, 345};

class Unloader {
public:
    explicit Unloader(UnloadContext &c) : c(c) {}
    UnloadOutcome run();

private:
    using Try = modDRAVONTransfer::TryResult;
    Try exchange(std::uint8_t command, std::int32_t address);
    // The instrument was lost: the converter refused a write (`noUsb`), or it did not answer.
    void communicationEnd(bool noUsb);
    void storedNotToldEnd();
    void notStoredEnd();
    void readyState();
    void takeRecord(float fraction);
    MeasuredRecordStore::Result store(const MeasuredRecord &record);
    QString notStoredLines() const;
    QString storedLine() const;
    QString closeLog();
    QString pointPath(const MeasuredRecord &record);
    QString timeLine() const;

    UnloadContext &c;
    UnloadOutcome outcome;
    UnloadLog log;
    InstrumentFrame reply;
    double start = 0;
    // The database refused a record in a way that refuses every record after it.
    bool databaseRefused = false;
    // The reading got as far as the end of reading: every record it was to read is behind it.
    bool endAsked = false;
};

Unloader::Try Unloader::exchange(std::uint8_t command, std::int32_t address)
{
    return ReadingTries::Ask(c.link, command, address, reply);
}

void Unloader::readyState()
{
    c.view.drawProgress(0, QStringLiteral("*"), false);
    c.state.TransferBusy = false;
    c.view.showReadyState();
}

// How many records were not stored and the first reason the database gave; empty when every
// record was stored.
QString Unloader::notStoredLines() const
{
    QString lines;
    if (outcome.notStored > 0)
        lines += CrLf + Translated(10102, "Measurements not stored") + QStringLiteral(": ")
                 + QString::number(outcome.notStored);
    if (!outcome.storeErrors.isEmpty())
        lines += CrLf + Translated(10103, "The database refused a measurement") + QStringLiteral(": ")
                 + outcome.storeErrors.front();
    return lines;
}

// Closes the log, which only then takes the place of the previous one, and tells when it could
// not be written.
QString Unloader::closeLog()
{
    log.close();
    if (!log.failed())
        return QString();
    return CrLf + QStringLiteral("The unload log could not be written: ") + log.fileName();
}

QString Unloader::timeLine() const
{
    return Translated(10014, "Time of execution") + QLatin1Char(' ') + RouteReading::Elapsed(c.link, start)
           + QLatin1Char(' ') + Translated(10015, "seconds.");
}

// "Stored measurements: N" with its line break; each record is committed as it comes, so the
// ones stored before a failure stay in the database.
QString Unloader::storedLine() const
{
    return CrLf + Translated(10105, "Stored measurements") + QStringLiteral(": ")
           + QString::number(outcome.stored);
}

void Unloader::communicationEnd(bool noUsb)
{
    outcome.end = noUsb ? UnloadEnd::NoUsb : UnloadEnd::NoInstrument;
    outcome.report = RouteReading::CommunicationReport(UnloadMessages, noUsb)
                     + (outcome.stored > 0 ? storedLine() : QString()) + notStoredLines();
    RouteReading::FailedEnd(c.view, c.state, noUsb, outcome.report, [this] { log.close(); });
}

// Every record was read and stored, then the end of reading could not be sent: the measurements
// are in the database, and the report says so instead of calling the route not transferred.
void Unloader::storedNotToldEnd()
{
    outcome.end = UnloadEnd::NoUsb;
    outcome.report = RouteReading::NotToldEndReport(
                         UnloadMessages,
                         Translated(10113, "The measurements were stored in the database, but "
                                           "the instrument was not told that the unload ended."))
                     + storedLine() + notStoredLines() + RouteReading::RetriesLine(outcome.retries);
    RouteReading::FailedEnd(c.view, c.state, true, outcome.report, [this] { log.close(); });
}

// The database refused a record for a reason that refuses every record after it (another
// program holds it locked, it cannot be written, the disk is full): asking for the rest would
// only wait out the lock once per record. The unload stops, and the instrument is told nothing
// more (not even the end of reading), so that it keeps every record for the next unload.
void Unloader::notStoredEnd()
{
    c.view.setWaitCursor(false);
    outcome.end = UnloadEnd::NotStored;
    outcome.report = timeLine() + CrLf
                     + Translated(10100, "The measurements could not be stored in the database!") + CrLf
                     + Translated(10105, "Stored measurements") + QStringLiteral(": ")
                     + QString::number(outcome.stored) + notStoredLines() + CrLf
                     + Translated(10104, "The measurements stay in the instrument: unload the route again.")
                     + RouteReading::RetriesLine(outcome.retries) + closeLog();
    RouteReading::ShowReport(c.view, c.state, outcome.report);
    readyState();
}

// Stores a record in a transaction of its own. The first record stored marks the alarm-status
// record in the same transaction, so that no stored measurement is ever without the mark that
// makes every copy of the program ask for the alarm update; a mark the database refuses takes
// the record back with it.
MeasuredRecordStore::Result Unloader::store(const MeasuredRecord &record)
{
    using MeasuredRecordStore::Stored;
    MeasuredRecordStore::Result result;
    const auto refused = [&](const QString &reason) {
        result.kind = Stored::Failed;
        result.error = reason;
        result.databaseWide = c.connection.lastErrorIsDatabaseWide();
    };
    Transaction transaction(c.connection);
    if (!transaction.isOpen()) {
        refused(c.connection.lastError());
        return result;
    }
    result = MeasuredRecordStore::Store(c.connection, record, c.transferDate);
    if (result.kind != Stored::Stored) {
        transaction.rollback();
        return result;
    }
    const bool marking = !outcome.alarmStatusMarked;
    if (marking && !modONLINE::WriteAlarmStatusUpdated(c.connection, true)) {
        refused(Translated(10106, "The alarm status could not be marked") + QStringLiteral(": ")
                + c.connection.lastError());
        transaction.rollback();
        return result;
    }
    if (!transaction.commit()) {
        refused(c.connection.lastError());
        return result;
    }
    if (marking) {
        outcome.alarmStatusMarked = true;
        c.view.refreshAlarmStatus();
    }
    return result;
}

void Unloader::takeRecord(float fraction)
{
    const int length = reply.Length;
    const QByteArray payload(reinterpret_cast<const char *>(reply.Data.data()), length);
    log.writeRecordBytes(payload);
    ++outcome.transferred;
    const std::optional<MeasuredRecord> record = MeasuredRecords::Decode(payload);
    if (!record) {
        ++outcome.notStored;
        c.view.drawProgress(fraction, QStringLiteral(" "), false);
        return;
    }
    if (record->MeasuredFlag == 0) {
        c.view.drawProgress(fraction, QStringLiteral(" "), false);
        return;
    }
    log.writeLines(MeasuredRecords::LogLines(*record));
    const MeasuredRecordStore::Result stored = store(*record);
    c.view.drawProgress(fraction, record->isSingleValue() ? pointPath(*record) : stored.path, false);
    if (stored.kind == MeasuredRecordStore::Stored::Stored) {
        ++outcome.stored;
        // The record's transaction is committed: open windows of it may show it now.
        dataChanges().announceStored(record->isVibration(), record->ItemID);
        return;
    }
    ++outcome.notStored;
    if (!stored.error.isEmpty())
        outcome.storeErrors << stored.error;
    if (stored.kind == MeasuredRecordStore::Stored::Failed && stored.databaseWide)
        databaseRefused = true;
}

// "plant\machine\point" of a temperature or speed record, whose id names a point.
QString Unloader::pointPath(const MeasuredRecord &record)
{
    modManualEntry::PointPath path;
    if (!modManualEntry::GetPointPath(c.connection, record.ItemID, path))
        return QString();
    return QStringList{path.plantName, path.machineName, path.pointName}.join(QLatin1Char('\\'));
}

UnloadOutcome Unloader::run()
{
    start = c.link.clock.seconds();
    using RouteReading::RouteCheck;
    if (const RouteCheck check = RouteReading::CheckRoute(c.state, c.activeRegisterId, UnloadMessages);
        check != RouteCheck::Unload) {
        outcome.end = check == RouteCheck::NoRoute ? UnloadEnd::NoRoute : UnloadEnd::Declined;
        readyState();
        return outcome;
    }
    // The log is an account beside the stored records: an unload whose log cannot be written
    // still stores every record it reads.
    std::ignore = log.create(c.activeRegisterId, c.activeDatabaseName, c.activeDatabaseFile);

    RouteReading::EnterBusy(c.view, c.state);
    c.view.drawProgress(0, QStringLiteral("*"), false);
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = c.link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);

    const int records = int(std::llround(c.state.RouteRecordCount));
    float fraction = 0;
    ReadingTries::Reader reader;
    reader.begin = [&] { return exchange(InstrumentSession::BeginReading, 0); };
    reader.before = [&](int n) { fraction = float(n) / float(records); };
    reader.record = [&](int n) {
        c.view.processEvents();
        return exchange(InstrumentSession::ReadRecord, n);
    };
    reader.retried = [&] {
        c.view.drawProgress(fraction, QStringLiteral("*"), false);
        ++outcome.retries;
    };
    reader.take = [&](int) {
        if (reply.Length <= 0)
            c.view.drawProgress(fraction, QStringLiteral("*"), false);
        else
            takeRecord(fraction);
        return !databaseRefused;
    };
    reader.end = [&] {
        endAsked = true;
        return exchange(InstrumentSession::EndReading, 0);
    };
    using ReadingTries::Ending;
    const Ending ending = ReadingTries::ReadRoute(c.link, c.state.AbortRequested, records, reader);
    if (ending == Ending::NoUsb && endAsked && !c.state.AbortRequested && outcome.stored > 0) {
        storedNotToldEnd();
        return outcome;
    }
    if (RouteReading::EndedWithoutRoute(ending, [this](bool noUsb) { communicationEnd(noUsb); },
                                        [this] { notStoredEnd(); }))
        return outcome;

    c.view.setWaitCursor(false);
    const int count = outcome.transferred;
    const QString notTransferred =
        QString::number(qlonglong(std::llround(c.state.RouteMeasuredCount)) - count);
    if (ending == Ending::Stopped) {
        outcome.end = UnloadEnd::Stopped;
        outcome.report = QStringLiteral("Time of execution ") + RouteReading::Elapsed(c.link, start)
                         + QStringLiteral(" seconds.") + CrLf
                         + Translated(351, "Route transferring aborted by the user!") + CrLf
                         + Translated(352, "Tranfered measurements") + QStringLiteral(": ")
                         + QString::number(count) + CrLf + Translated(353, "Not tranfered measurements")
                         + QStringLiteral(": ") + notTransferred;
    } else {
        outcome.end = UnloadEnd::Unloaded;
        // Success is claimed only when every record that came back is in the database.
        if (count != std::llround(c.state.RouteMeasuredCount))
            outcome.report = timeLine() + CrLf + Translated(355, "Route transfered with error!") + CrLf
                             + Translated(352, "Tranfered measurements") + QStringLiteral(": ")
                             + QString::number(count) + CrLf
                             + Translated(353, "Not tranfered measurements") + QStringLiteral(": ")
                             + notTransferred;
        else if (outcome.notStored > 0)
            outcome.report = timeLine() + CrLf
                             + Translated(10101, "Route unloaded, but not every measurement was stored!");
        else
            outcome.report = timeLine() + CrLf + Translated(354, "Route successfully unloaded!");
    }
    outcome.report += RouteReading::RetriesLine(outcome.retries) + notStoredLines() + closeLog();
    RouteReading::ShowReport(c.view, c.state, outcome.report);
    readyState();
    return outcome;
}

} // namespace

UnloadOutcome TransferDR2ROUTE(UnloadContext &context)
{
    return Unloader(context).run();
}

} // namespace RouteUnload
