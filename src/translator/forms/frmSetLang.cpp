/*
 * Builds the default-language dialog by hand from positions given in twips and converted to
 * pixels: six radio buttons with read-only name boxes, the ini path and the key the choice will be
 * written under, and an Ok button. Turning a radio button on refreshes the key label through
 * showChoice. Every way of closing passes through done(), which copies the checked button into the
 * shared EditorState and writes it to the ini file before the dialog finishes. The constructor
 * widens the dialog when its path label or its caption would not fit.
 */
#include "translator/forms/frmSetLang.h"

#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace SetLangLayout {

// A label is placed by its top-left corner only: its size comes from adjustSize on the text, and
// plain-text format keeps the text from being read as rich text.
QLabel *placedLabel(const QString &text, double left, double top, QWidget *parent, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize();
    // toPixels is given a zero size here, and only the corner of its result is used.
    label->move(Twips::toPixels(left, top, 0, 0).topLeft());
    return label;
}

QFrame *separator(double top, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Each line spans the dialog's base inner width; the constructor stretches it later if the
    // dialog widens.
    line->setGeometry(Twips::toPixels(60, top, 3975, 135));
    return line;
}

int titleBarWidth(const QString &caption, const QFont &windowFont)
{
    // Window managers write captions in the bold of the desktop's font and put an icon and up
    // to three buttons beside them, each about as wide as the bar is high.
    QFont captionFont = windowFont;
    captionFont.setBold(true);
    const QFontMetrics bar(captionFont);
    const int buttonWidth = bar.height() + 10;
    // The caption's advance plus five button widths covers the icon, up to three buttons and one
    // spare width; with a 20-pixel bar, each width is 30 pixels, which adds 150.
    return bar.horizontalAdvance(caption) + 5 * buttonWidth;
}

} // namespace SetLangLayout

namespace {

// What a name box says when the names could not be read: not an empty name.
const QString NotRead = QStringLiteral("(could not be read)");

} // namespace

using SetLangLayout::placedLabel;
using SetLangLayout::separator;

// The state is held by reference and done() writes DefaultLanguage back into it, so it must
// outlive the dialog.
frmSetLang::frmSetLang(modTranslate::EditorState &editorState,
                       const std::optional<QVariantList> &names, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      state(editorState)
{
    setObjectName(QStringLiteral("frmSetLang"));
    setWindowTitle(QStringLiteral("Set your Tavrel default language"));
    QLabel *title = placedLabel(QStringLiteral("Set your Tavrel default language"), 300, 60, this, true);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->adjustSize();
    for (int k = 1; k <= 6; ++k) {
        // Rows start at 420 twips and lie 360 apart, so option 6 sits at 2220, above the separator
        // at 2640.
        const double top = 420 + 360 * (k - 1);
        auto *option = new QRadioButton(QString::number(k), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        QFont bold = option->font();
        bold.setBold(true);
        option->setFont(bold);
        option->setGeometry(Twips::toPixels(720, top, 480, 315));
        // Only the button being turned on acts; the one turned off also emits toggled(false),
        // which is ignored.
        connect(option, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                showChoice(k);
        });
        Option1[k - 1] = option;
        auto *name = new QLineEdit(this);
        name->setReadOnly(true);
        name->setGeometry(Twips::toPixels(1200, top, 2175, 315));
        // When the names could not be read, the box shows placeholder text and holds no value; an
        // invalid or missing entry leaves the box empty.
        if (!names)
            name->setPlaceholderText(NotRead);
        else if (names->value(k - 1).isValid())
            name->setText(names->value(k - 1).toString());
        Text1[k - 1] = name;
    }
    QFrame *upperLine = separator(2640, this);
    placedLabel(QStringLiteral("This setting will be saved in file:"), 120, 2880, this, true);
    Label3 = placedLabel(QStringLiteral("Tavrel.ini"), 120, 3120, this, false);
    placedLabel(QStringLiteral("[General]"), 360, 3420, this, false);
    Label5 = placedLabel(QStringLiteral("Key "), 360, 3660, this, false);
    QFrame *lowerLine = separator(3960, this);
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setGeometry(Twips::toPixels(1500, 4200, 1215, 435));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // A stored language outside 1 to 6 is clamped, so 0 checks option 1 and 9 checks option 6.
    Option1[std::clamp(state.DefaultLanguage, 1, 6) - 1]->setChecked(true);
    showChoice(std::clamp(state.DefaultLanguage, 1, 6));
    // The path may be longer than the dialog, and the caption longer than the title bar leaves
    // room for beside its buttons: the dialog widens so that both show whole.
    const QSize inner(Twips::pixelsX(4155), Twips::pixelsY(4710));
    const int captionWidth = SetLangLayout::titleBarWidth(windowTitle(), font());
    // The width is the largest of the base 4155 twips, the path label's right edge plus 12 pixels,
    // and the caption estimate; the height never changes.
    setFixedSize(std::max({inner.width(), Label3->geometry().right() + 12, captionWidth}),
                 inner.height());
    // In a widened dialog the lines still run across it and the button stays in the middle.
    const int margin = Twips::pixelsX(60);
    // The lines are stretched again to the final width, with a 60-twip margin on each side.
    for (QFrame *line : {upperLine, lowerLine})
        line->setGeometry(margin, line->y(), width() - 2 * margin, line->height());
    // The button's x is worked out from the final width so that it stays centred.
    Command1->move((width() - Command1->width()) / 2, Command1->y());
}

void frmSetLang::showChoice(int k)
{
    // The path comes from the program folder held in the state; for option 3 the key label reads
    // "Language=3".
    Label3->setText(modTranslate::iniFile(state.MainProgramFolder));
    Label3->adjustSize();
    Label5->setText(QStringLiteral("Language=") + QString::number(k));
    Label5->adjustSize();
}

void frmSetLang::done(int result)
{
    // The first checked button wins; if none is checked, DefaultLanguage keeps its previous value.
    for (int k = 1; k <= 6; ++k) {
        if (Option1[k - 1]->isChecked()) {
            state.DefaultLanguage = k;
            break;
        }
    }
    // The write happens whether the dialog was accepted or rejected; a failed write is only
    // reported, and the dialog still closes.
    if (!modTranslate::writeDefaultLanguage(state.MainProgramFolder, state.DefaultLanguage))
        prompter().message(QStringLiteral("The default language could not be stored in %1.")
                               .arg(QDir::toNativeSeparators(modTranslate::iniFile(state.MainProgramFolder))),
                           MsgButtons::OK, MsgIcon::Exclamation);
    // The base done() runs last, so the state and the file are updated before exec() returns.
    QDialog::done(result);
}
