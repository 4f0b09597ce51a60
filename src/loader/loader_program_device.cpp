/*
 * Chooses, from the environment, the converter the loader program talks to, and injects into the
 * simulated loader the faults its list names. MakeProgramDevice builds the clock first, because
 * the simulated loader is constructed on it. Because the clock is declared before the device, the
 * device is destroyed first.
 */
#include "loader/loader_program_device.h"

#include "instrument/instrument_device.h"
#include "loader/simulated_loader.h"
#include "platform/usb/ftdi_usb_serial.h"

namespace LoaderDevice {

bool InjectFaults(SimulatedLoader &loader, const QString &faults)
{
    bool allRead = true;
    const QStringList entries = faults.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        // An entry needs exactly three slash-separated parts, the first two integers: "4/2/lost
        // reply" injects that fault for the second request of command 4.
        const QStringList parts = entry.trimmed().split(QLatin1Char('/'));
        bool commandOk = false;
        bool occurrenceOk = false;
        const int command = parts.value(0).toInt(&commandOk);
        const int occurrence = parts.value(1).toInt(&occurrenceOk);
        bool known = false;
        for (LoaderFault fault : AllLoaderFaults) {
            if (parts.size() == 3 && commandOk && occurrenceOk
                && parts[2].trimmed() == QLatin1String(describe(fault))) {
                loader.inject(command, occurrence, fault);
                known = true;
            }
        }
        allRead = allRead && known;
    }
    return allRead;
}

ProgramDevice MakeProgramDevice()
{
    ProgramDevice made;
    made.clock = std::make_unique<SteadyClock>();
    // Only the exact value "1" selects the simulation; any other value, or none, uses the real
    // converter.
    if (qgetenv(InstrumentDevice::SimulatedVariable) == "1") {
        auto simulated = std::make_unique<SimulatedLoader>(*made.clock);
        InjectFaults(*simulated, qEnvironmentVariable("TAVREL_SIMULATED_LOADER_FAULTS"));
        made.device = std::move(simulated);
    } else {
        made.device = std::make_unique<FtdiUsbSerial>();
    }
    return made;
}

} // namespace LoaderDevice
