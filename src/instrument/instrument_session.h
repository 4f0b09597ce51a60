// The session every instrument window runs: the firmware-version and route-header requests,
// what their replies mean, and the texts of the instrument display.
#pragma once

#include "instrument/link/frame_link.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What a window knows of the instrument it talks to.
struct InstrumentSessionState {
    QString FirmwareVersion;          // "4.18"; empty until a version was read
    bool AbortRequested = false;
    bool TransferBusy = false;
    std::int32_t RouteDatabaseID = 0;
    double RouteRecordCount = 0;
    double RouteMeasuredCount = 0;
    QString InstrumentRouteName;      // empty when the instrument holds no route
    bool HoldsRoute = false;          // the last route header named a route
};

namespace InstrumentSession {

// Link commands.
enum Command : std::uint8_t {
    FirmwareVersionCommand = 20,
    ReadRecord = 21,
    WriteRecord = 22,
    RouteHeaderCommand = 23,
    BeginReading = 24,
    EndReading = 25,
    BeginWriting = 26,
    EndWriting = 27,
    SetClock = 28,
};

// The largest version a reply may give, in hundredths: versions are compared as 32-bit whole
// numbers (the version times 100), so the text shown and stored is at most "21474836.47".
constexpr double MaxVersionHundredths = 2147483647.0;

// The version text of a version reply's digits ("418" -> "4.18"); nullopt for an empty or
// blank reply, one that is not a number, and one beyond MaxVersionHundredths either way.
std::optional<QString> ParseFirmwareVersion(QByteArrayView digits);

// Takes a route header reply into the state. A header of length 0 means the instrument holds no
// route: the route values are reset. Bytes below 31 in the name are skipped; the name is
// trimmed.
void TakeRouteHeader(QByteArrayView header, InstrumentSessionState &state);

// One request without data and its reply: true when a reply that answers it came with status
// 0 (see TryRequest). `sendFailed` tells a write the converter refused.
[[nodiscard]] bool Exchange(const InstrumentLink &link, std::uint8_t command, std::int32_t address,
              InstrumentFrame &reply, bool *sendFailed = nullptr);

// The version request; on success the version is in the state and the settings "Dravon"
// "Software_version" and "Serial_no" are written.
[[nodiscard]] bool Proceed_GV(const InstrumentLink &link, InstrumentSessionState &state,
                const QString &instrumentSerial);
// The route-header request.
[[nodiscard]] bool Proceed_GH(const InstrumentLink &link, InstrumentSessionState &state);

// Setting the instrument clock to `now` (local time): three tries; the stop request ends the
// tries after a bad one.
enum class ClockResult { Set, Stopped, SendFailed, NoAnswer };
[[nodiscard]] ClockResult SetInstrumentClock(const InstrumentLink &link,
                                             const InstrumentSessionState &state,
                                             const QDateTime &now);

// The serial number as the display shows it: every "DR" removed, the rest as a whole number
// without leading zeros, 0 when it is none.
QString SerialNumberShown(const QString &instrumentSerial);

// The lines of the instrument display: serial number, version, route and, with a route, the
// record and measured counts.
QStringList DisplayLines(const QString &instrumentSerial, const InstrumentSessionState &state,
                         const QString &routeName);

} // namespace InstrumentSession
