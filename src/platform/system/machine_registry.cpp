/*
 * Every registry read fails: result is cleared and false returned.
 */
#include "platform/system/machine_registry.h"

namespace ModShare {

bool ReadRegistryValue(std::uint32_t, const QString &, const QString &, QString &result)
{
    result.clear();
    return false;
}

} // namespace ModShare
