// The converter side the instrument's simulators share: the listing of the attached converters,
// opening by serial number, the line set-up calls and a cable that can be pulled. The simulators
// add what the instrument says (purge, read, write).
#pragma once

#include "platform/usb/usb_serial.h"

class SimulatedConverter : public UsbSerial {
public:
    // What the host sees of the converters: how many are attached, and this one's serial.
    int attached = 1;
    // The converter's library cannot be loaded: the listing says so and nothing else works.
    bool libraryMissing = false;
    QByteArray serialNumber = "DR000123";

    // The line set-up the host made, for tests.
    int baudRate = 0;
    int readTimeoutMs = 0;
    int opens = 0;

    // The cable was pulled: nothing is listed or answered any more.
    bool unplugged() const { return pulled; }

    UsbListing listImpl(ListBy by) override;
    UsbStatus openBySerialImpl(const QByteArray &serial) override;
    bool isOpen() const override { return open && !pulled; }
    UsbStatus resetImpl() override;
    UsbStatus setBaudRateImpl(int baud) override;
    UsbStatus setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode) override;
    UsbStatus setFlowControlImpl(int code, char xon, char xoff) override;
    UsbStatus setTimeoutsImpl(int readMs, int writeMs) override;
    void close() override { open = false; }

protected:
    // UsbOk while open with the cable in, UsbFailed otherwise.
    UsbStatus usable() const { return isOpen() ? UsbOk : UsbFailed; }
    void pullCable() { pulled = true; }
    // A converter has just been opened: nothing from before is left to read.
    virtual void opened() = 0;

private:
    bool open = false;
    bool pulled = false;
};
