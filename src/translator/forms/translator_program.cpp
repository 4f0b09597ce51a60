/*
 * OpenEditor fills the shared EditorState in order (folder, then messages connection, then default
 * language) before the window is built on it, and Main runs the event loop only when a window was
 * made.
 */
#include "translator/forms/translator_program.h"

#include "platform/windows/prompter.h"

#include <QApplication>
#include <QFileInfo>

namespace modTranslate {

std::unique_ptr<frmTranslateLVX> OpenEditor(EditorState &state)
{
    state.MainProgramFolder = findMainProgramFolder();
    if (!QFileInfo(iniFile(state.MainProgramFolder)).isFile()) {
        prompter().message(RunMainProgramFirst, MsgButtons::OK, MsgIcon::Exclamation);
        return nullptr;
    }
    QString error;
    state.MessagesConnection = openMessagesDatabase(state.MainProgramFolder, &error);
    if (!state.MessagesConnection) {
        prompter().message(unableToOpenMessage(state.MainProgramFolder, error));
        return nullptr;
    }
    state.DefaultLanguage = readDefaultLanguage(state.MainProgramFolder);
    return std::make_unique<frmTranslateLVX>(state);
}

int Main()
{
    EditorState state;
    std::unique_ptr<frmTranslateLVX> window = OpenEditor(state);
    // No window means the user was already told why, so the run ends with code 0 and no event
    // loop.
    if (!window)
        return 0;
    window->show();
    return QApplication::exec();
}

} // namespace modTranslate
