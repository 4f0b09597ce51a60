#include "shell/update_check.h"

#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/windows/prompter.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "shell/ftp_session.h"
#include "shell/tips_of_the_day.h"
#include "shell/update_version_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace UpdateCheck {

namespace {

const QString CrLf = QStringLiteral("\r\n");

void letEventsRun() { QCoreApplication::processEvents(); }

// LastVersion.txt and the tips file are a few hundred bytes: a larger file is no such file,
// and none of it is written into the program folder.
constexpr qint64 SmallFileLimit = 64 * 1024;

void tellTooLarge(const QString &name)
{
    prompter().message(name + QStringLiteral(" on the update server is larger than 64 KiB, so it "
                                             "was refused and nothing of it was kept."),
                       MsgButtons::OK, MsgIcon::Exclamation);
}

const QString DownloadError = QStringLiteral("Download with error, please try again");

void tellDownloadError()
{
    prompter().message(DownloadError, MsgButtons::OK, MsgIcon::Exclamation);
}

// A server that stopped answering in the middle of the session: said once, as what it is, and
// the check ends, so that the user waits for it only once.
void tellServerSilent(const QString &name)
{
    prompter().message(DownloadError + CrLf + CrLf
                           + QStringLiteral("The update server did not answer for %1 s during the "
                                            "download of %2.")
                                 .arg(modFTP::AnswerTime().count())
                                 .arg(name),
                       MsgButtons::OK, MsgIcon::Exclamation);
}

// Says why the download of name failed; smallFile: a file the check limits to 64 KiB.
void tellFailed(const QString &name, bool smallFile)
{
    if (modFTP::LastDownloadServerSilent())
        tellServerSilent(name);
    else if (modFTP::LastDownloadTooLarge() && smallFile)
        tellTooLarge(name);
    else
        tellDownloadError();
}

bool ask(const QString &text, MsgIcon icon, int defaultButton)
{
    return prompter().message(text, MsgButtons::YesNo, icon, defaultButton) == MsgResult::Yes;
}

// Without a SHA-256 sum only the length (and for an image the 16-bit check value) stands between
// the program and a file someone else put on the server: the user decides, No being the default.
bool acceptWithoutSha256(const QString &what)
{
    return ask(QStringLiteral("LastVersion.txt gives no SHA-256 sum for ") + what
                   + QStringLiteral(", so the download cannot be proved to be unchanged.") + CrLf
                   + CrLf + QStringLiteral("Download and use it anyway?"),
               MsgIcon::Exclamation, 2);
}

modFTP::FileCheck matching(const FileExpectation &expectation)
{
    return [expectation](const QString &file, QString *why) {
        return FileMatches(file, expectation, why);
    };
}

enum class Step { Next, End };

// One download; End when the check has to end (cancelled, or failed and told).
Step download(UpdateCheckView &view, const QString &folder, const QString &name,
              const QString &local, qint64 expectedLength, const modFTP::FileCheck &check,
              qint64 mostBytes = modFTP::AnySize)
{
    const bool done = modFTP::DownloadFile(folder, name, local, qint32(expectedLength),
                                           view.progressStrip(), check, mostBytes);
    if (modFTP::FtpAbortFlag || view.cancelled())
        return Step::End;
    if (!done) {
        tellFailed(name, mostBytes == SmallFileLimit);
        return Step::End;
    }
    return Step::Next;
}

// A file whose length the version file gives is refused anyway when it is longer: its download
// stops there, so that a server that sends more fills no disk. A length that is no length (-1)
// lets nothing through.
qint64 announcedLimit(qint64 length)
{
    return std::max<qint64>(length, 0);
}

// A folder of the program folder that downloads go into: made when missing. False when it is
// a link (which could lead out of the program folder) or cannot be made; the download is then
// not tried and told as failed.
bool ownFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);   // no trailing "/", which would follow a link
    if (QFileInfo(path).isSymLink())
        return false;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

// Empties the service-pack folder of earlier downloads; failures to remove are passed over.
bool prepareServicePackFolder()
{
    if (!ownFolder(ServicePackFolder()))
        return false;
    QDir folder(ServicePackFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
    return true;
}

struct Outcome {
    bool upToDate = false;
    bool endCheck = false;
};

Outcome servicePack(UpdateCheckView &view, const VersionFile &version)
{
    const double installed = LeadingNumber(Settings::GetSetting(
        modGeneral::AppName, QStringLiteral("General"), QStringLiteral("ServicePack"),
        QStringLiteral("0")));
    const std::optional<qint64> offered = ServicePackNumber(version.lastSp);
    if (!offered || installed >= double(*offered))
        return {true, false};
    const QString sp = version.lastSp;
    if (!ask(QStringLiteral("A new Service Pack version SP") + sp
                 + QStringLiteral(" for Tavrel application is available on ORV AB update server!")
                 + CrLf
                 + QStringLiteral("Would you like to download now the the latest version of "
                                  "Service Pack?")
                 + CrLf,
             MsgIcon::Information, 2))
        return {};
    if ((version.exeSha256.isEmpty() || version.cabSha256.isEmpty())
        && !acceptWithoutSha256(QStringLiteral("the Service Pack")))
        return {};
    view.setCaption(QStringLiteral("Downloading..."));
    letEventsRun();
    if (view.cancelled())
        return {false, true};
    if (!prepareServicePackFolder()) {
        tellDownloadError();
        return {false, true};
    }
    const QString cabinetName = QStringLiteral("Ambrin") + sp + QStringLiteral(".cab");
    if (download(view, ServicePackServerFolder, InstallerName, InstallerPath(),
                 version.exeFileLength,
                 matching({version.exeFileLength, std::nullopt, version.exeSha256}),
                 announcedLimit(version.exeFileLength))
            == Step::End
        || download(view, ServicePackServerFolder, cabinetName, CabinetPath(sp),
                    version.cabFileLength,
                    matching({version.cabFileLength, std::nullopt, version.cabSha256}),
                    announcedLimit(version.cabFileLength))
               == Step::End)
        return {false, true};
    if (!ask(QStringLiteral("Latest Service Pack version SP") + sp
                 + QStringLiteral(" successufully downloaded in ") + CrLf + ServicePackFolder()
                 + QStringLiteral(" ") + CrLf + CrLf
                 + QStringLiteral("Would you like to upgrade Tavrel software now?"),
             MsgIcon::Question, 1))
        return {};
    // The installer becomes a program only now, after its checks passed.
    QFile installer(InstallerPath());
    if (!installer.setPermissions(installer.permissions() | QFile::ExeOwner)) {
        tellDownloadError();
        return {false, true};
    }
    view.startProgram(InstallerPath());
    modFTP::CloseUpdateSession();
    view.endProgram();
    return {false, true};
}

Outcome firmware(UpdateCheckView &view, const VersionFile &version)
{
    const QString dravon = QStringLiteral("Dravon");
    const QString installed = Settings::GetSetting(modGeneral::AppName, dravon,
                                                   QStringLiteral("Software_version"),
                                                   QStringLiteral("4.18"));
    const QString serial = Settings::GetSetting(modGeneral::AppName, dravon,
                                                QStringLiteral("Serial_no"),
                                                QStringLiteral("DR00000"));
    if (VersionNumber(installed) >= VersionNumber(version.lastVersion))
        return {true, false};
    if (!ask(QStringLiteral("A new software version ") + version.lastVersion
                 + QStringLiteral(" for Dravon instrument is available on ORV AB update server!")
                 + CrLf + CrLf
                 + QStringLiteral("Would you like to download now the the latest version for "
                                  "your Dravon instrument?")
                 + CrLf + QStringLiteral("\tSerial number: ") + serial + CrLf
                 + QStringLiteral("\tSoftware version:") + installed + CrLf,
             MsgIcon::Information, 2))
        return {false, true};
    const std::optional<qint32> checkValue = ImageCheckValue(version.binFileCrc);
    if (!PlainImageName(version.binFileName) || !checkValue) {
        prompter().message(QStringLiteral("LastVersion.txt names the firmware image \"")
                               + version.binFileName + QStringLiteral("\" with the check value \"")
                               + version.binFileCrc
                               + QStringLiteral("\": the image must be a plain file name ending "
                                                "\".bin\" and the check value a number from 0 "
                                                "to 65535. Nothing is downloaded."),
                           MsgButtons::OK, MsgIcon::Exclamation);
        return {false, true};
    }
    if (version.binSha256.isEmpty() && !acceptWithoutSha256(QStringLiteral("the firmware image")))
        return {false, true};
    view.setCaption(QStringLiteral("Downloading..."));
    letEventsRun();
    if (view.cancelled())
        return {false, true};
    if (!ownFolder(ImagePath(QString()))) {
        tellDownloadError();
        return {false, true};
    }
    const bool done = modFTP::DownloadFile(
        FirmwareServerFolder, version.binFileName, ImagePath(version.binFileName),
        qint32(version.binFileLength), view.progressStrip(),
        matching({version.binFileLength, checkValue, version.binSha256}),
        announcedLimit(version.binFileLength));
    if (modFTP::FtpAbortFlag || view.cancelled())
        return {false, true};
    view.setBusyPointer(true);
    if (!done) {
        view.setBusyPointer(false);
        tellFailed(version.binFileName, false);
        return {false, true};
    }
    view.setBusyPointer(false);
    view.startProgram(LoaderPath());
    return {};
}

} // namespace

QString ServicePackFolder() { return ProgramFolder::file(QStringLiteral("\\SP_Download")); }
QString InstallerPath() { return ServicePackFolder() + QLatin1Char('/') + InstallerName; }
QString CabinetPath(const QString &servicePack)
{
    return ServicePackFolder() + QStringLiteral("/Ambrin") + servicePack + QStringLiteral(".cab");
}
QString ImagePath(const QString &imageName)
{
    return ProgramFolder::file(QLatin1String(ProgramFolder::ImageFolderName)) + QLatin1Char('/')
           + imageName;
}
QString LoaderPath() { return ProgramFolder::file(QStringLiteral("\\brennik")); }

void Check2ShowTOOLTIP(bool downloaded)
{
    if (downloaded)
        TipOfTheDay::SetShowTipsAtStartup(true);
}

void Check(UpdateCheckView &view)
{
    letEventsRun();
    const auto finish = [&view] {
        view.setBusyPointer(false);
        modFTP::CloseUpdateSession();
    };
    if (view.cancelled() || !modFTP::OpenUpdateSession(view.progressStrip()))
        return finish();
    view.setCaption(QStringLiteral("Checking for latest file..."));
    letEventsRun();
    if (view.cancelled())
        return finish();

    const QString language = QString::number(ModShare::TranslationLanguage());
    const QString tipsName = QStringLiteral("Tavrel_TIP") + language + QStringLiteral(".txt");
    Check2ShowTOOLTIP(modFTP::DownloadFile(TipsFolder, tipsName,
                                           TipOfTheDay::TipsFilePath(language.toInt()), 5000,
                                           view.progressStrip(), {}, SmallFileLimit));
    if (modFTP::FtpAbortFlag || view.cancelled())
        return finish();
    // A tips file that is missing fails silently; one too large to be tips is said. A server
    // that stopped answering is said, and not waited for again for the version file.
    if (modFTP::LastDownloadServerSilent()) {
        tellServerSilent(tipsName);
        return finish();
    }
    if (modFTP::LastDownloadTooLarge())
        tellTooLarge(tipsName);

    const QString versionPath = ProgramFolder::file(QStringLiteral("\\LastVersion.txt"));
    if (download(view, ServerFolder, QStringLiteral("LastVersion.txt"), versionPath, 175, {},
                 SmallFileLimit)
        == Step::End)
        return finish();
    view.setCaption(QStringLiteral("Check for latest update file..."));
    letEventsRun();
    if (view.cancelled())
        return finish();
    const VersionFile version = ReadVersionFile(versionPath);

    const Outcome pack = servicePack(view, version);
    if (pack.endCheck)
        return finish();
    const Outcome image = firmware(view, version);
    if (image.endCheck)
        return finish();
    view.setBusyPointer(false);
    if (pack.upToDate && image.upToDate)
        prompter().message(QStringLiteral("All software are up-to-date") + CrLf + CrLf
                               + QStringLiteral("No any upgrade is needed!"),
                           MsgButtons::OK, MsgIcon::Exclamation);
    finish();
}

} // namespace UpdateCheck
