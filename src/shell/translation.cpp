// Placeholder until the messages database lookup lands: every text is the caller's English.
#include "shell/translation.h"

namespace ModShare {
void InitTranslation() {}
QString TranslateMessage(const QString &english, int) { return english; }
void CloseTranslation() {}
} // namespace ModShare
