/*
 * Stands in for the USB converter. Flags for a missing library, a pulled cable and the number of
 * attached devices shape the listing and the opens. The setters record the baud rate and read
 * timeout, and each one returns usable().
 */
#include "instrument/simulated_converter.h"

UsbListing SimulatedConverter::listImpl(ListBy by)
{
    UsbListing listing;
    if (libraryMissing) {
        listing.libraryMissing = true;
        listing.status = UsbFailed;
        return listing;
    }
    // A pulled converter lists no names but does not set the failed status.
    if (pulled)
        return listing;
    for (int i = 0; i < attached; ++i) {
        // With attached at 3, the serial listing is the serial number, then the serial number with
        // "1", then with "2".
        const QString suffix = i ? QString::number(i) : QString();
        listing.names << (by == ListBy::SerialNumber ? QString::fromLatin1(serialNumber) + suffix
                                                     : QStringLiteral("Simulated instrument"));
    }
    return listing;
}

UsbStatus SimulatedConverter::openBySerialImpl(const QByteArray &serial)
{
    // Opening succeeds only when the converter is plugged in, a device is attached and the serial
    // number matches. Each success is counted and opened() is called.
    if (pulled || attached < 1 || serial != serialNumber)
        return UsbFailed;
    open = true;
    ++opens;
    opened();
    return UsbOk;
}

UsbStatus SimulatedConverter::resetImpl()
{
    return usable();
}

UsbStatus SimulatedConverter::setBaudRateImpl(int baud)
{
    baudRate = baud;
    return usable();
}

UsbStatus SimulatedConverter::setDataCharacteristicsImpl(int, int, int)
{
    return usable();
}

UsbStatus SimulatedConverter::setFlowControlImpl(int, char, char)
{
    return usable();
}

UsbStatus SimulatedConverter::setTimeoutsImpl(int readMs, int)
{
    readTimeoutMs = readMs;
    return usable();
}
