/*
 * Runs the opening exchanges of an instrument window and turns their replies into
 * InstrumentSessionState. Proceed_GV parses the firmware digits and stores the version, together
 * with the serial number, in the settings. Proceed_GH decodes the route header. Both go through
 * Exchange, which sends a request without data through TryRequest. SetInstrumentClock sends the
 * time as one 4-byte value and retries, and DisplayLines builds the display text from the state
 * these calls filled.
 */
#include "instrument/instrument_session.h"

#include "instrument/link/instrument_values.h"
#include "platform/system/settings.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <cmath>

namespace InstrumentSession {

std::optional<QString> ParseFirmwareVersion(QByteArrayView digits)
{
    // The bytes are read as Latin-1 and surrounding whitespace is trimmed, so a reply padded with
    // blanks still parses.
    const QString text = QString::fromLatin1(digits.data(), digits.size()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Negative numbers within the bound pass, and non-finite results are rejected. For example,
    // "418" gives 418 / 100, shown as "4.18", always with two decimals.
    if (!ok || !std::isfinite(number) || std::abs(number) > MaxVersionHundredths)
        return std::nullopt;
    return QString::number(number / 100.0, 'f', 2);
}

void TakeRouteHeader(QByteArrayView header, InstrumentSessionState &state)
{
    using namespace modDRAVONTransfer;
    state.InstrumentRouteName.clear();
    // An empty reply is the no-route case; every route value is reset, so nothing of an earlier
    // route survives.
    state.HoldsRoute = !header.isEmpty();
    if (header.isEmpty()) {
        state.RouteDatabaseID = 0;
        state.RouteRecordCount = 0;
        state.RouteMeasuredCount = 0;
        return;
    }
    // Layout: a 4-byte database ID at offset 0, a 2-byte record count at 4, a 2-byte measured
    // count at 6, and the name from 8 to the end.
    state.RouteDatabaseID = ReadLong(header, 0);
    state.RouteRecordCount = ReadInteger(header, 4);
    state.RouteMeasuredCount = ReadInteger(header, 6);
    QString name;
    for (qsizetype i = 8; i < header.size(); ++i) {
        const auto b = std::uint8_t(header[i]);
        // Bytes from 31 upward, 31 included, are kept as the character of the same code, so bytes
        // above 127 become Latin-1 characters.
        if (b >= 31)
            name += QChar(b);
    }
    state.InstrumentRouteName = name.trimmed();
}

bool Exchange(const InstrumentLink &link, std::uint8_t command, std::int32_t address,
              InstrumentFrame &reply, bool *sendFailed)
{
    InstrumentFrame request;
    request.Command = command;
    request.Address = address;
    using modDRAVONTransfer::TryResult;
    const TryResult result = modDRAVONTransfer::TryRequest(link, request, reply);
    // sendFailed is optional. When given, it tells a refused write apart from a reply that was
    // missing or wrong; both of these return false.
    if (sendFailed)
        *sendFailed = result == TryResult::SendFailed;
    return result == TryResult::Good;
}

bool Proceed_GV(const InstrumentLink &link, InstrumentSessionState &state,
                const QString &instrumentSerial)
{
    InstrumentFrame reply;
    if (!Exchange(link, FirmwareVersionCommand, 0, reply))
        return false;
    const auto version = ParseFirmwareVersion(
        QByteArrayView(reinterpret_cast<const char *>(reply.Data.data()), reply.Length));
    if (!version)
        return false;
    state.FirmwareVersion = *version;
    // The settings are written only after a parsable version, so a failed read leaves the stored
    // version and serial number unchanged.
    const QString app = QStringLiteral("Tavrel");
    Settings::SaveSetting(app, QStringLiteral("Dravon"), QStringLiteral("Software_version"),
                          state.FirmwareVersion);
    Settings::SaveSetting(app, QStringLiteral("Dravon"), QStringLiteral("Serial_no"),
                          instrumentSerial);
    return true;
}

bool Proceed_GH(const InstrumentLink &link, InstrumentSessionState &state)
{
    InstrumentFrame reply;
    if (!Exchange(link, RouteHeaderCommand, 0, reply))
        return false;
    TakeRouteHeader(QByteArrayView(reinterpret_cast<const char *>(reply.Data.data()), reply.Length),
                    state);
    return true;
}

ClockResult SetInstrumentClock(const InstrumentLink &link, const InstrumentSessionState &state,
                               const QDateTime &now)
{
    InstrumentFrame request;
    modDRAVONTransfer::SendCursor cursor(request);
    cursor.PutLong(modDRAVONTransfer::InstrumentTimeOf(now));
    request.Command = SetClock;
    request.Length = 4;
    InstrumentFrame reply;
    using modDRAVONTransfer::TryResult;
    // AbortRequested is checked only after a bad try, so a stop set before the loop still lets the
    // first request go out.
    for (int t = 1; t <= 3; ++t) {
        const TryResult result = modDRAVONTransfer::TryRequest(link, request, reply);
        if (result == TryResult::SendFailed)
            return ClockResult::SendFailed;
        if (result == TryResult::Good)
            return ClockResult::Set;
        if (state.AbortRequested)
            return ClockResult::Stopped;
    }
    return ClockResult::NoAnswer;
}

QString SerialNumberShown(const QString &instrumentSerial)
{
    QString digits = instrumentSerial;
    // For example, "DR00123" becomes "00123", which is shown as 123.
    digits.remove(QStringLiteral("DR"));
    bool ok = false;
    const qlonglong number = digits.trimmed().toLongLong(&ok);
    return QString::number(ok ? number : 0);
}

QStringList DisplayLines(const QString &instrumentSerial, const InstrumentSessionState &state,
                         const QString &routeName)
{
    QStringList lines;
    lines << QStringLiteral("Serial no.: ") + SerialNumberShown(instrumentSerial);
    lines << QStringLiteral("Version: ") + state.FirmwareVersion;
    // The route label and the "(none)" text are translated by message number, while the serial and
    // version labels are not.
    lines << ModShare::TranslateMessage(QStringLiteral("Route"), 326) + QStringLiteral(": ")
                 + (routeName.isEmpty() ? ModShare::TranslateMessage(QStringLiteral("(none)"), 168)
                                        : routeName);
    // The counts are stored as doubles and rounded for display: 40 records with 12 measured show
    // as "40 / 12".
    if (!routeName.isEmpty())
        lines << QStringLiteral("%1 / %2")
                     .arg(qlonglong(std::llround(state.RouteRecordCount)))
                     .arg(qlonglong(std::llround(state.RouteMeasuredCount)));
    return lines;
}

} // namespace InstrumentSession
