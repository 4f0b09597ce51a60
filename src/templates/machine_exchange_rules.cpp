#include "templates/machine_exchange_rules.h"

namespace MachineExchange {

ButtonStates buttonStates(const QString &sourceKey, const QString &destinationKey,
                          bool sourceOpen, bool destinationOpen)
{
    ButtonStates states;
    states.move = sourceKey.startsWith(QLatin1Char('M'))
                  && destinationKey.startsWith(QLatin1Char('I'));
    states.remove = destinationKey.startsWith(QLatin1Char('N'));
    states.save = sourceOpen && destinationOpen;
    return states;
}

std::int32_t keyId(const QString &key)
{
    bool ok = false;
    const int id = key.mid(1).toInt(&ok);
    return ok ? id : 0;
}

QString markKey(std::int32_t sourceMachineId)
{
    return QLatin1Char('N') + QString::number(sourceMachineId);
}

modDatabase::MachineCopyOptions copyOptions(bool notesChecked, bool measurementsChecked,
                                            bool referenceChecked)
{
    return modDatabase::MachineCopyOptions{notesChecked, measurementsChecked,
                                           measurementsChecked || referenceChecked};
}

} // namespace MachineExchange
