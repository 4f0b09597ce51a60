#include "shared/forms/name_box.h"

#include "platform/windows/prompter.h"
#include "shared/name_entry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace NameEntry {

namespace {

// The title bar's icon, close button and margins beside the caption, in pixels.
constexpr int FrameAllowance = 120;

} // namespace

bool takeTypedName(QLineEdit *box, int limit, QString &result)
{
    const QString typed = box->text();
    const OkDecision decision = decideOk(typed, limit);
    if (decision.tooLong) {
        prompter().message(tooLongMessage(limit), MsgButtons::OK, MsgIcon::Exclamation, 1);
        box->setFocus();
        box->setSelection(int(decision.overflowAt), int(typed.size() - decision.overflowAt));
        return false;
    }
    result = decision.result;
    return true;
}

int captionFitWidth(const QWidget &dialog, int designedWidth)
{
    // Window managers draw captions in a bold face of about the application's size.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int caption = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle());
    const QScreen *screen = dialog.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 0;
    return int(dialogWidth(designedWidth, caption, FrameAllowance, screenWidth));
}

} // namespace NameEntry
