/*
 * Never starts anything: the command line is ignored and false returned.
 */
#include "platform/system/services.h"

namespace Services {

bool RunServiceManager(const QString &)
{
    return false;
}

} // namespace Services
