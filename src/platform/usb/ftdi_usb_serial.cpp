/*
 * Drives an FTDI converter through libftdi1, loaded with dlopen when first needed. bind loads the
 * library and makes one context, kept for the object's life; listing and opening find converters
 * by their strings. The set-up, read and write calls act on that context once a converter is open,
 * and the open flag gates every device call. The destructor closes the device, then frees the
 * context, then lets the library go.
 */
#include "platform/usb/ftdi_usb_serial.h"

#include <QElapsedTimer>
#include <QThread>
#include <dlfcn.h>
#include <libftdi1/ftdi.h>

// The functions of libftdi1 the converter needs, looked up by name in the loaded library.
struct FtdiUsbSerial::Library {
    void *handle = nullptr;
    decltype(&::ftdi_new) ftdiNew = nullptr;
    decltype(&::ftdi_free) ftdiFree = nullptr;
    decltype(&::ftdi_usb_find_all) findAll = nullptr;
    decltype(&::ftdi_list_free) listFree = nullptr;
    decltype(&::ftdi_usb_get_strings) getStrings = nullptr;
    decltype(&::ftdi_usb_open_dev) openDev = nullptr;
    decltype(&::ftdi_usb_close) usbClose = nullptr;
    decltype(&::ftdi_usb_reset) usbReset = nullptr;
    decltype(&::ftdi_set_baudrate) setBaudrate = nullptr;
    decltype(&::ftdi_set_line_property) setLineProperty = nullptr;
    decltype(&::ftdi_setflowctrl) setFlowCtrl = nullptr;
    int (*purgeRx)(struct ftdi_context *) = nullptr;
    int (*purgeTx)(struct ftdi_context *) = nullptr;
    decltype(&::ftdi_read_data) readData = nullptr;
    decltype(&::ftdi_write_data) writeData = nullptr;

    ~Library()
    {
        if (handle)
            dlclose(handle);
    }

    template <typename F>
    bool find(F &function, const char *name)
    {
        function = reinterpret_cast<F>(dlsym(handle, name));
        return function != nullptr;
    }

    bool load(const char *file)
    {
        // RTLD_NOW resolves all the library's symbols at once, so a broken library fails here
        // rather than at a later call; RTLD_LOCAL keeps its symbols out of the program's global
        // namespace.
        handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        // Every function must resolve; the first missing one stops the chain, and bind then
        // reports LibraryMissing.
        return find(ftdiNew, "ftdi_new") && find(ftdiFree, "ftdi_free")
               && find(findAll, "ftdi_usb_find_all") && find(listFree, "ftdi_list_free")
               && find(getStrings, "ftdi_usb_get_strings") && find(openDev, "ftdi_usb_open_dev")
               && find(usbClose, "ftdi_usb_close") && find(usbReset, "ftdi_usb_reset")
               && find(setBaudrate, "ftdi_set_baudrate")
               && find(setLineProperty, "ftdi_set_line_property")
               && find(setFlowCtrl, "ftdi_setflowctrl")
               && find(purgeRx, "ftdi_usb_purge_rx_buffer")
               && find(purgeTx, "ftdi_usb_purge_tx_buffer")
               && find(readData, "ftdi_read_data") && find(writeData, "ftdi_write_data");
    }
};

FtdiUsbSerial::FtdiUsbSerial(const char *library) : library(library) {}

FtdiUsbSerial::~FtdiUsbSerial()
{
    close();
    // close comes before ftdiFree because usbClose works on the context; the library handle goes
    // last, with lib itself.
    if (lib && context)
        lib->ftdiFree(context);
}

const char *FtdiUsbSerial::libraryName()
{
    return "libftdi1.so.2";
}

FtdiUsbSerial::Binding FtdiUsbSerial::bind()
{
    // Once bound, later calls reuse the library and context; a failed bind keeps neither, so the
    // next call tries again from scratch.
    if (lib && context)
        return Binding::Bound;
    auto loaded = std::make_unique<Library>();
    if (!loaded->load(library))
        return Binding::LibraryMissing;
    // The library is there; a context it cannot make (no USB subsystem) is a device failure.
    context = loaded->ftdiNew();
    if (!context)
        return Binding::NoContext;
    lib = std::move(loaded);
    return Binding::Bound;
}

UsbListing FtdiUsbSerial::listImpl(ListBy by)
{
    UsbListing listing;
    const Binding binding = bind();
    if (binding != Binding::Bound) {
        // NoContext also counts as a failure, but not as a missing library.
        listing.libraryMissing = binding == Binding::LibraryMissing;
        listing.status = UsbFailed;
        return listing;
    }
    struct ftdi_device_list *devices = nullptr;
    // Vendor and product 0: the converter's own default ids.
    const int found = lib->findAll(context, &devices, 0, 0);
    if (found < 0) {
        listing.status = UsbFailed;
        return listing;
    }
    for (struct ftdi_device_list *d = devices; d; d = d->next) {
        // Zeroed, so a string the call does not fill lists as empty.
        char description[64] = {};
        char serial[64] = {};
        lib->getStrings(context, d->dev, nullptr, 0, description, sizeof description, serial,
                        sizeof serial);
        listing.names << QString::fromLatin1(by == ListBy::SerialNumber ? serial : description);
    }
    lib->listFree(&devices);
    return listing;
}

UsbStatus FtdiUsbSerial::openBySerialImpl(const QByteArray &serial)
{
    close();
    if (bind() != Binding::Bound)
        return UsbFailed;
    struct ftdi_device_list *devices = nullptr;
    if (lib->findAll(context, &devices, 0, 0) < 0)
        return UsbFailed;
    UsbStatus status = UsbFailed;
    for (struct ftdi_device_list *d = devices; d; d = d->next) {
        char number[64] = {};
        lib->getStrings(context, d->dev, nullptr, 0, nullptr, 0, number, sizeof number);
        // An empty serial never matches. The first converter whose serial equals it ends the
        // search whether or not it opens, so a failed open also gives UsbFailed.
        if (!serial.isEmpty() && serial == QByteArray(number)) {
            if (lib->openDev(context, d->dev) == 0) {
                open = true;
                status = UsbOk;
            }
            break;
        }
    }
    lib->listFree(&devices);
    return status;
}

bool FtdiUsbSerial::isOpen() const
{
    return open;
}

UsbStatus FtdiUsbSerial::resetImpl()
{
    return open && lib->usbReset(context) == 0 ? UsbOk : UsbFailed;
}

UsbStatus FtdiUsbSerial::setBaudRateImpl(int baud)
{
    return open && lib->setBaudrate(context, baud) == 0 ? UsbOk : UsbFailed;
}

UsbStatus FtdiUsbSerial::setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode)
{
    // Stop-bits code 1 (one and a half) is accepted too, and parity codes 0 to 4 map in order onto
    // libftdi's none, odd, even, mark and space.
    if (!open || (dataBits != 7 && dataBits != 8) || stopBitsCode < 0 || stopBitsCode > 2
        || parityCode < 0 || parityCode > 4)
        return UsbFailed;
    const auto bits = dataBits == 7 ? BITS_7 : BITS_8;
    const auto stop = stopBitsCode == 0 ? STOP_BIT_1 : stopBitsCode == 1 ? STOP_BIT_15 : STOP_BIT_2;
    const auto parity = static_cast<enum ftdi_parity_type>(parityCode);
    return lib->setLineProperty(context, bits, stop, parity) == 0 ? UsbOk : UsbFailed;
}

// Any code but 0 fails without reaching the device; xon and xoff are ignored.
UsbStatus FtdiUsbSerial::setFlowControlImpl(int code, char, char)
{
    // Code 0, no flow control, is all the instrument uses.
    return open && code == 0 && lib->setFlowCtrl(context, SIO_DISABLE_FLOW_CTRL) == 0 ? UsbOk
                                                                                      : UsbFailed;
}

UsbStatus FtdiUsbSerial::setTimeoutsImpl(int readMs, int writeMs)
{
    if (!open)
        return UsbFailed;
    // Kept here because readImpl's own loop waits on it; the context's time-outs bound each single
    // USB transfer.
    readTimeoutMs = readMs;
    context->usb_read_timeout = readMs;
    context->usb_write_timeout = writeMs;
    return UsbOk;
}

UsbStatus FtdiUsbSerial::purgeImpl(int mask)
{
    if (!open)
        return UsbFailed;
    bool ok = true;
    // Both buffers are purged even if the first purge failed; either failure makes the result
    // UsbFailed.
    if (mask & PurgeReceive)
        ok = lib->purgeRx(context) == 0 && ok;
    if (mask & PurgeTransmit)
        ok = lib->purgeTx(context) == 0 && ok;
    return ok ? UsbOk : UsbFailed;
}

UsbStatus FtdiUsbSerial::readImpl(int count, QByteArray &bytes)
{
    bytes.clear();
    if (!open || count < 0)
        return UsbFailed;
    // The library hands over what has arrived; the read goes on until all came or the
    // time-out passed.
    QByteArray buffer(count, '\0');
    QElapsedTimer waited;
    waited.start();
    int got = 0;
    // For a count of 10 where 4 bytes arrive and then nothing, the loop sleeps 1 ms between empty
    // reads until readTimeoutMs passes, then returns the 4 bytes with UsbOk. Only a negative
    // library result is a failure; a count of 0 returns empty with UsbOk.
    while (got < count) {
        const int n = lib->readData(context, reinterpret_cast<unsigned char *>(buffer.data()) + got,
                                    count - got);
        if (n < 0)
            return UsbFailed;
        got += n;
        if (got < count) {
            if (waited.elapsed() >= readTimeoutMs)
                break;
            if (n == 0)
                QThread::msleep(1);
        }
    }
    bytes = buffer.left(got);
    return UsbOk;
}

UsbStatus FtdiUsbSerial::writeImpl(const QByteArray &bytes)
{
    if (!open)
        return UsbFailed;
    const int n = lib->writeData(context, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                 int(bytes.size()));
    // A partial write or a negative result gives UsbFailed.
    return n == bytes.size() ? UsbOk : UsbFailed;
}

void FtdiUsbSerial::close()
{
    // open is cleared either way, so a second close does nothing.
    if (open && lib)
        lib->usbClose(context);
    open = false;
}
