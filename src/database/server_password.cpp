/*
 * Reads the ServerPassword entry of the Database group for Tavrel, falling back to
 * kDefaultServerPassword.
 */
#include "database/server_password.h"

#include "platform/system/settings.h"

QString serverPassword()
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                QStringLiteral("ServerPassword"),
                                QString::fromLatin1(kDefaultServerPassword));
}
