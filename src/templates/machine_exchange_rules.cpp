/*
 * Derives the exchange window's button states, tree-key ids, copy options and status texts from
 * plain strings, flags and counts, so none of it touches a widget or a database. Tree keys are one
 * letter followed by an id, and the functions here only read or build that form.
 */
#include "templates/machine_exchange_rules.h"

#include <QStringList>

namespace MachineExchange {

ButtonStates buttonStates(const QString &sourceKey, const QString &destinationKey,
                          bool sourceOpen, bool destinationOpen)
{
    ButtonStates states;
    // Only the first letter is compared, so "M12" and a bare "M" both count as a machine; an empty
    // key fails startsWith and disables the button.
    states.move = sourceKey.startsWith(QLatin1Char('M'))
                  && destinationKey.startsWith(QLatin1Char('I'));
    states.remove = destinationKey.startsWith(QLatin1Char('N'));
    states.save = sourceOpen && destinationOpen;
    return states;
}

std::int32_t keyId(const QString &key)
{
    bool ok = false;
    // mid(1) drops the letter and toInt parses the rest: "N42" gives 42, while "N", "Nx" or an
    // empty key fail to parse and give 0.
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
    // referenceOnly follows measurements too: (true, true, false) gives {true, true, true}, and
    // (false, false, true) gives {false, false, true}.
    return modDatabase::MachineCopyOptions{notesChecked, measurementsChecked,
                                           measurementsChecked || referenceChecked};
}

namespace {

QString machines(int count)
{
    // Only exactly 1 is singular; 0 gives "0 machines".
    return count == 1 ? QStringLiteral("1 machine") : QStringLiteral("%1 machines").arg(count);
}

} // namespace

QString missingPlantText(bool sourceOpen, int sourcePlants, bool destinationOpen,
                         int destinationPlants)
{
    QStringList why;
    if (destinationOpen && destinationPlants == 0)
        why << QStringLiteral("The destination database has no plant to copy machines into: add "
                              "one in its database editor first.");
    if (sourceOpen && sourcePlants == 0)
        why << QStringLiteral("The source database has no plant, so it has no machine to copy.");
    // With both sides lacking a plant the destination's reason comes first; with neither, the
    // empty list joins to an empty string.
    return why.join(QLatin1Char('\n'));
}

QString copyingText(int number, int marked)
{
    return QStringLiteral("Copying machine %1 of %2...").arg(number).arg(marked);
}

QString savedText(int copied, int notCopied)
{
    if (copied == 0 && notCopied == 0)
        return QStringLiteral("No machine was marked for copying.");
    if (notCopied == 0)
        return machines(copied) + QStringLiteral(" copied.");
    // Example: savedText(1, 3) gives "1 machine copied, 3 machines not copied."
    return machines(copied) + QStringLiteral(" copied, ") + machines(notCopied)
           + QStringLiteral(" not copied.");
}

} // namespace MachineExchange
