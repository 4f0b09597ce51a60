#include "instrument/simulated_converter.h"

UsbListing SimulatedConverter::list(ListBy by)
{
    UsbListing listing;
    if (libraryMissing) {
        listing.libraryMissing = true;
        listing.status = UsbFailed;
        return listing;
    }
    if (pulled)
        return listing;
    for (int i = 0; i < attached; ++i) {
        const QString suffix = i ? QString::number(i) : QString();
        listing.names << (by == ListBy::SerialNumber ? QString::fromLatin1(serialNumber) + suffix
                                                     : QStringLiteral("Simulated instrument"));
    }
    return listing;
}

UsbStatus SimulatedConverter::openBySerial(const QByteArray &serial)
{
    if (pulled || attached < 1 || serial != serialNumber)
        return UsbFailed;
    open = true;
    ++opens;
    opened();
    return UsbOk;
}

UsbStatus SimulatedConverter::reset()
{
    return usable();
}

UsbStatus SimulatedConverter::setBaudRate(int baud)
{
    baudRate = baud;
    return usable();
}

UsbStatus SimulatedConverter::setDataCharacteristics(int, int, int)
{
    return usable();
}

UsbStatus SimulatedConverter::setFlowControl(int, char, char)
{
    return usable();
}

UsbStatus SimulatedConverter::setTimeouts(int readMs, int)
{
    readTimeoutMs = readMs;
    return usable();
}
