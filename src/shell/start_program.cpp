/*
 * Runs the start-up sequence inside the splash window: translation, ini and printer settings,
 * shared globals, the template file and the registry file, then the server connection and the
 * command bar. After each step it reports a rising fraction and a translated text to the progress
 * hook. Only the registry file can stop start-up. A missing template is created, and the server
 * connection's result is only stored in the globals. Hooks let the window create its editor
 * windows and its command bar at fixed points, and an empty hook is skipped.
 */
#include "shell/start_program.h"

#include "database/connection/open_database.h"
#include "database/connection/registry_file.h"
#include "database/connection/server_login.h"
#include "database/schema/create_database_dao.h"
#include "platform/system/program_folder.h"
#include "platform/windows/prompter.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/printer_page.h"
#include "shared/translation.h"

#include <QFileInfo>
#include <tuple>

namespace modGeneral {

namespace {

using ModShare::TranslateMessage;

// The registry cannot be done without: its failure ends start-up with the reason, which names
// the file.
void tellRegistryFailure(const QString &error)
{
    prompter().message(error + QStringLiteral("\n\nThe program cannot run without its database "
                                              "settings file and ends."),
                       MsgButtons::OK, MsgIcon::Critical);
}

} // namespace

bool StartProgram(const StartupHooks &hooks)
{
    // The dots are appended after translation; the server step passes " ..." with a leading space
    // instead. The fractions rise from 0.1 to 1.0 in call order.
    const auto show = [&hooks](float fraction, const QString &english, int number,
                               const QString &dots = QStringLiteral("...")) {
        if (hooks.progress)
            hooks.progress(fraction, TranslateMessage(english, number) + dots);
    };
    Globals &g = globals();

    ModShare::InitTranslation();

    ReadIniSettings();
    show(0.1f, QStringLiteral("Reading database settings"), 2);

    ReadPrinterSettings();
    show(0.2f, QStringLiteral("Reading printer settings"), 3);

    // A computer without a local SQL Server has nothing to start.
    std::ignore = ModShareConnection::ControlSqlServerService(ModShareConnection::kStartService);

    g.UnitTextHz = TranslateMessage(QStringLiteral("Hz"), 4);
    g.UnitTextRPM = TranslateMessage(QStringLiteral("RPM"), 5);

    // Cleared before any hook runs; it becomes true only from OpenServer below.
    g.ServerConnected = false;

    if (hooks.createEditorWindows)
        hooks.createEditorWindows();
    g.NotesWindowShown = false;
    g.DescriptionWindowShown = false;
    show(0.25f, QStringLiteral("Initializing program variables"), 6);

    const QString templateFile = ProgramFolder::file(QStringLiteral("Template.tp7"));
    // The template is made only when missing, and CreateTemplate's result is not used, so it never
    // ends start-up.
    if (!QFileInfo::exists(templateFile))
        modCreateDatabaseDAO::CreateTemplate(templateFile);

    QString error;
    // The registry is created only when its file is missing. On failure the user is told and false
    // is returned before SettingsDatabase is set.
    if (!QFileInfo::exists(RegistryFile::path())) {
        show(0.3f, QStringLiteral("Creating database settings"), 7);
        if (!modCreateDatabaseDAO::CreateRegistryFile(&error)) {
            tellRegistryFailure(error);
            return false;
        }
        // The demo database, the first registration of a new registry, becomes the active one.
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                              QStringLiteral("LvxDatabaseId"), QStringLiteral("1"));
        show(0.7f, QStringLiteral("Registering databases"), 8);
    }

    show(0.8f, QStringLiteral("Reading database settings"), 2);
    // Opened on every start, including right after it was created; a null result ends start-up.
    g.SettingsDatabase = RegistryFile::open(&error);
    if (!g.SettingsDatabase) {
        tellRegistryFailure(error);
        return false;
    }

    show(0.9f, QStringLiteral("Open server connection"), 9, QStringLiteral(" ..."));
    // A false result leaves ServerConnected false, and start-up still succeeds. ActiveReadOnly is
    // filled through the pointer.
    g.ServerConnected = ModShareConnection::OpenServer(true, &g.ActiveReadOnly);

    show(0.95f, QStringLiteral("Starting program"), 10);
    if (hooks.refreshCommandBar)
        hooks.refreshCommandBar();
    // The same text is shown twice so that the bar reaches 1.0 only after the command-bar hook has
    // run.
    show(1.0f, QStringLiteral("Starting program"), 10);
    return true;
}

} // namespace modGeneral
