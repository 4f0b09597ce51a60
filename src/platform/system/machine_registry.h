// Reading values of the machine registry. Linux keeps no machine registry, so every value reads
// as missing: the software that would be found there counts as not installed.
#pragma once

#include <QString>
#include <cstdint>

namespace MachineRegistry {

// The predefined root key of the machine-wide values.
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

} // namespace MachineRegistry

namespace ModShare {

// Reads one value under a root key into `result`. True when the value was read; otherwise
// `result` becomes empty and the answer is False, which is every answer on Linux.
[[nodiscard]] bool ReadRegistryValue(std::uint32_t rootKey, const QString &subKey, const QString &valueName,
                       QString &result);

} // namespace ModShare
