#include "instrument/route_unload.h"

#include "instrument/link/monotonic_clock.h"
#include "instrument/measured_record.h"
#include "instrument/measured_record_store.h"
#include "instrument/route_transfer_view.h"
#include "instrument/unload_log.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_status.h"
#include "platform/connection.h"
#include "platform/prompter.h"
#include "platform/usb_serial.h"
#include "platform/vbformat.h"
#include "shared/data_changes.h"
#include "shared/translation.h"

#include <cmath>

namespace RouteUnload {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString msg(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

class Unloader {
public:
    explicit Unloader(UnloadContext &c) : c(c) {}
    UnloadOutcome run();

private:
    enum class Try { Good, Bad, SendFailed };
    Try exchange(std::uint8_t command, std::int32_t address);
    void communicationEnd(UnloadEnd end);
    void readyState();
    void takeRecord(float fraction);
    void markAlarmStatus();
    QString pointPath(const MeasuredRecord &record);
    QString elapsed() const;

    UnloadContext &c;
    UnloadOutcome outcome;
    UnloadLog log;
    InstrumentFrame reply;
    double start = 0;
};

Unloader::Try Unloader::exchange(std::uint8_t command, std::int32_t address)
{
    InstrumentFrame request;
    request.Command = command;
    request.Address = address;
    if (!modDRAVONTransfer::SendFrame(c.link, request))
        return Try::SendFailed;
    return modDRAVONTransfer::ReceiveFrame(c.link, reply) && reply.Status == 0 ? Try::Good : Try::Bad;
}

void Unloader::readyState()
{
    c.view.drawProgress(0, QStringLiteral("*"), false);
    c.state.TransferBusy = false;
    c.view.showReadyState();
}

void Unloader::markAlarmStatus()
{
    if (outcome.alarmStatusMarked)
        return;
    modONLINE::WriteAlarmStatusUpdated(c.connection, true);
    outcome.alarmStatusMarked = true;
    c.view.refreshAlarmStatus();
}

void Unloader::communicationEnd(UnloadEnd end)
{
    // Rows stored before the failure may change alarm levels as much as a whole unload.
    if (outcome.stored > 0)
        markAlarmStatus();
    if (end == UnloadEnd::NoUsb)
        c.view.Refresh_NoUSB();
    else
        c.view.Refresh_NoDRAVON();
    c.view.setWaitCursor(false);
    c.state.TransferBusy = false;
    outcome.end = end;
    outcome.report =
        msg(end == UnloadEnd::NoUsb ? 356 : 357, "Communication error [TIMEOUT ERROR] with Dravon!")
        + CrLf + CrLf + msg(332, "Route not transferred!") + CrLf + msg(345, "Try again")
        + QLatin1Char('!');
    if (outcome.notStored > 0)
        outcome.report += CrLf + QStringLiteral("Measurements not stored: %1").arg(outcome.notStored);
    c.view.showReport(outcome.report);
    log.close();
    c.view.showFailedState();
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
    const MeasuredRecordStore::Result stored =
        MeasuredRecordStore::Store(c.connection, *record, c.transferDate);
    c.view.drawProgress(fraction, record->isSingleValue() ? pointPath(*record) : stored.path, false);
    if (stored.kind == MeasuredRecordStore::Stored::Stored) {
        ++outcome.stored;
        dataChanges().announceStored(record->isVibration(), record->ItemID);
    } else {
        ++outcome.notStored;
        if (!stored.error.isEmpty())
            outcome.storeErrors << stored.error;
    }
}

// "plant\machine\point" of a temperature or speed record, whose id names a point.
QString Unloader::pointPath(const MeasuredRecord &record)
{
    modManualEntry::PointPath path;
    if (!modManualEntry::GetPointPath(c.connection, record.ItemID, path))
        return QString();
    return QStringList{path.plantName, path.machineName, path.pointName}.join(QLatin1Char('\\'));
}

QString Unloader::elapsed() const
{
    return VB::format(c.link.clock.seconds() - start, QStringLiteral("0.00"));
}

UnloadOutcome Unloader::run()
{
    start = c.link.clock.seconds();
    if (c.state.RouteDatabaseID != c.activeRegisterId) {
        const MsgResult answer = prompter().message(
            msg(350, "This route seems not to be for this database.") + CrLf + CrLf
                + msg(113, "Do you want proceed anyway?"),
            MsgButtons::YesNo, MsgIcon::Question, 2);
        if (answer != MsgResult::Yes) {
            readyState();
            return outcome;
        }
    }
    log.create(c.activeRegisterId, c.activeDatabaseName, c.activeDatabaseFile);

    c.view.showBusyState();
    c.state.TransferBusy = true;
    c.state.AbortRequested = false;
    c.view.drawProgress(0, QStringLiteral("*"), false);
    c.link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);

    // Begin.
    bool toEnd = false;
    for (int t = 1; t <= 3; ++t) {
        const Try result = exchange(InstrumentSession::BeginReading, 0);
        if (result == Try::SendFailed) {
            communicationEnd(UnloadEnd::NoUsb);
            return outcome;
        }
        if (result == Try::Good)
            break;
        if (c.state.AbortRequested) {
            toEnd = true;
            break;
        }
        if (t == 3) {
            communicationEnd(UnloadEnd::NoInstrument);
            return outcome;
        }
    }

    bool lastRecordFailed = false;
    if (!toEnd) {
        modDRAVONTransfer::WaitSeconds(c.link, 0.2f);
        const int records = int(std::llround(c.state.RouteRecordCount));
        bool stopped = false;
        for (int n = 1; n <= records; ++n) {
            const float fraction = float(n) / float(records);
            bool good = false;
            for (int t = 1; t <= 3 && !good; ++t) {
                c.view.processEvents();
                const Try result = exchange(InstrumentSession::ReadRecord, n);
                if (result == Try::SendFailed) {
                    communicationEnd(UnloadEnd::NoUsb);
                    return outcome;
                }
                if (result == Try::Good) {
                    good = true;
                    if (reply.Length <= 0)
                        c.view.drawProgress(fraction, QStringLiteral("*"), false);
                    else
                        takeRecord(fraction);
                } else {
                    c.view.drawProgress(fraction, QStringLiteral("*"), false);
                    ++outcome.retries;
                }
            }
            if (c.state.AbortRequested) {
                lastRecordFailed = !good;
                stopped = true;
                break;
            }
            if (!good) {
                communicationEnd(UnloadEnd::NoInstrument);
                return outcome;
            }
        }
        if (!stopped && outcome.transferred >= 1)
            markAlarmStatus();
    }

    // End.
    for (int t = 1; t <= 3; ++t) {
        const Try result = exchange(InstrumentSession::EndReading, 0);
        if (result == Try::SendFailed) {
            communicationEnd(UnloadEnd::NoUsb);
            return outcome;
        }
        if (result == Try::Good || c.state.AbortRequested)
            break;
    }
    if (lastRecordFailed) {
        communicationEnd(UnloadEnd::NoInstrument);
        return outcome;
    }

    if (outcome.stored > 0)
        markAlarmStatus();
    c.view.setWaitCursor(false);
    const int count = outcome.transferred;
    const QString notTransferred =
        QString::number(qlonglong(std::llround(c.state.RouteMeasuredCount)) - count);
    if (c.state.AbortRequested) {
        outcome.end = UnloadEnd::Stopped;
        outcome.report = QStringLiteral("Time of execution ") + elapsed()
                         + QStringLiteral(" seconds.") + CrLf
                         + msg(351, "Route transferring aborted by the user!") + CrLf
                         + msg(352, "Tranfered measurements") + QStringLiteral(": ")
                         + QString::number(count) + CrLf + msg(353, "Not tranfered measurements")
                         + QStringLiteral(": ") + notTransferred;
    } else {
        outcome.end = UnloadEnd::Unloaded;
        const QString time = msg(10014, "Time of execution") + QLatin1Char(' ') + elapsed()
                             + QLatin1Char(' ') + msg(10015, "seconds.");
        if (count == std::llround(c.state.RouteMeasuredCount))
            outcome.report = time + CrLf + msg(354, "Route successfully unloaded!");
        else
            outcome.report = time + CrLf + msg(355, "Route transfered with error!") + CrLf
                             + msg(352, "Tranfered measurements") + QStringLiteral(": ")
                             + QString::number(count) + CrLf
                             + msg(353, "Not tranfered measurements") + QStringLiteral(": ")
                             + notTransferred;
    }
    if (outcome.retries > 0)
        outcome.report += CrLf + QStringLiteral("Number of retries counting: ")
                          + QString::number(outcome.retries);
    if (outcome.notStored > 0)
        outcome.report += CrLf + QStringLiteral("Measurements not stored: %1").arg(outcome.notStored);
    if (log.failed())
        outcome.report += CrLf + QStringLiteral("The unload log could not be written: ")
                          + log.fileName();
    c.view.ShowDR_Serial_Version(c.state.InstrumentRouteName);
    c.view.showReport(outcome.report);
    log.close();
    readyState();
    return outcome;
}

} // namespace

UnloadOutcome TransferDR2ROUTE(UnloadContext &context)
{
    return Unloader(context).run();
}

} // namespace RouteUnload
