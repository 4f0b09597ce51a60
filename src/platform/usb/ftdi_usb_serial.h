// The instrument's converter through libftdi1, bound when first listed: a machine without the
// library runs the program all the same and learns of it only when it lists converters.
#pragma once

#include "platform/usb/usb_serial.h"

#include <memory>

class FtdiUsbSerial : public UsbSerial {
public:
    // `library`: the file to load, the soname of libftdi1 unless told otherwise.
    explicit FtdiUsbSerial(const char *library = libraryName());
    ~FtdiUsbSerial() override;
    FtdiUsbSerial(const FtdiUsbSerial &) = delete;
    FtdiUsbSerial &operator=(const FtdiUsbSerial &) = delete;

    // The library file looked for (the soname of libftdi1).
    static const char *libraryName();

    UsbListing listImpl(ListBy by) override;
    UsbStatus openBySerialImpl(const QByteArray &serial) override;
    bool isOpen() const override;
    UsbStatus resetImpl() override;
    UsbStatus setBaudRateImpl(int baud) override;
    UsbStatus setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode) override;
    UsbStatus setFlowControlImpl(int code, char xon, char xoff) override;
    UsbStatus setTimeoutsImpl(int readMs, int writeMs) override;
    UsbStatus purgeImpl(int mask) override;
    UsbStatus readImpl(int count, QByteArray &bytes) override;
    UsbStatus writeImpl(const QByteArray &bytes) override;
    void close() override;

private:
    struct Library;
    std::unique_ptr<Library> lib;
    struct ftdi_context *context = nullptr;
    bool open = false;
    int readTimeoutMs = 200;
    const char *library;
    enum class Binding { Bound, LibraryMissing, NoContext };
    Binding bind();
};
