// Each change the installer makes on disk is a named step that a hook is asked about first:
// tests stop the process there, or make the change fail.
#pragma once

#include <QString>
#include <functional>

namespace InstallStep {

// Called before each change on disk with what it is about to change; false, with the reason in
// *error, makes that change fail.
using Hook = std::function<bool(const QString &change, QString *error)>;

// Asks `hook` (when set) whether `change` may go ahead; a refusal without a reason gets one.
[[nodiscard]] bool allowed(const Hook &hook, const QString &change, QString *error);

} // namespace InstallStep
