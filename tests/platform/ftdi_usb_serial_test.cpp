/*
 * Checks FtdiUsbSerial first with the library present but no converter attached, then with a
 * library name that cannot load. The listing reports whether the library is missing. Opening,
 * reading and writing return a status other than UsbOk.
 */
#include "platform/usb/ftdi_usb_serial.h"

#include <gtest/gtest.h>

// The machines the tests run on have the library and no instrument.
TEST(FtdiUsbSerial, WithTheLibraryAndNoConverterNothingOpens)
{
    FtdiUsbSerial serial;
    const UsbListing listing = serial.list(UsbSerial::ListBy::SerialNumber);
    EXPECT_FALSE(listing.libraryMissing);
    EXPECT_TRUE(listing.names.isEmpty());
    EXPECT_NE(serial.openBySerial("DR000123"), UsbOk);
    EXPECT_FALSE(serial.isOpen());
    QByteArray bytes("left over");
    // The failed read empties the buffer, so no leftover bytes can pass for data.
    EXPECT_NE(serial.read(9, bytes), UsbOk);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_NE(serial.write("<"), UsbOk);
    serial.close();
}

TEST(FtdiUsbSerial, AMissingLibraryIsToldByTheListing)
{
    FtdiUsbSerial serial("libtavrel-no-such-library.so.9");
    const UsbListing listing = serial.list(UsbSerial::ListBy::Description);
    EXPECT_TRUE(listing.libraryMissing);
    EXPECT_NE(listing.status, UsbOk);
    EXPECT_NE(serial.openBySerial("DR000123"), UsbOk);
}
