#include "installer/service_pack_install.h"

#include "installer/cab_lumavex.h"
#include "installer/install_steps.h"
#include "installer/put_back.h"
#include "platform/system/settings.h"

#include <QDir>

namespace ServicePack {

QString Name() { return QStringLiteral("SP%1").arg(Number); }

QString CabinetFileName() { return QStringLiteral("Ambrin%1.cab").arg(Number); }

QString InstallFolder()
{
    QString folder = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                          QStringLiteral("AppPath"), QStringLiteral("0"));
    if (folder == QLatin1String("0"))
        return {};
    modCabLumavex::AddTrailingSlash(folder);
    return folder;
}

QString listLine(const QString &fileName)
{
    return QStringLiteral("       - ") + fileName + QLatin1Char('\n');
}

Outcome Install(InstallView &view, const Options &options)
{
    InstallRun run(view, options);
    // The install's order as a whole. Nothing is written before the checks pass and an earlier
    // install is put back; nothing of the program changes before every file is ready and the
    // backups, the marker and the journal stand; once the marker tells the install finished, no
    // start puts it back, and what it kept on disk goes in the reverse order of its making.
    using Step = std::optional<Outcome> (InstallRun::*)();
    for (const Step step : {&InstallRun::checkPack, &InstallRun::checkProgram,
                            &InstallRun::settleEarlierInstall, &InstallRun::readNames,
                            &InstallRun::checkInUse, &InstallRun::makeWorkFolder,
                            &InstallRun::unpack, &InstallRun::noteFiles, &InstallRun::stageImage,
                            &InstallRun::readyMessages, &InstallRun::keepBackups,
                            &InstallRun::replaceFiles, &InstallRun::finish})
        if (std::optional<Outcome> stopped = (run.*step)())
            return *stopped;
    return run.clearUp();
}

std::optional<Outcome> PutBackInterruptedInstall(const InstallTransaction::StepHook &hook)
{
    const QString folder = InstallFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const PutBack::Settled settled = PutBack::settle(QDir::cleanPath(folder), hook);
    if (settled.text.isEmpty())
        return std::nullopt;
    return Outcome{settled.putBack, settled.text, std::nullopt};
}

} // namespace ServicePack
