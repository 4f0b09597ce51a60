/*
 * Lets each change on disk go ahead unless a set hook refuses it.
 */
#include "installer/install_step.h"

namespace InstallStep {

bool allowed(const Hook &hook, const QString &change, QString *error)
{
    if (!hook || hook(change, error))
        return true;
    // A refusal without a reason for "extract A.DLL" reads "extract A.DLL: stopped".
    if (error->isEmpty())
        *error = change + QStringLiteral(": stopped");
    return false;
}

} // namespace InstallStep
