/*
 * Asks for the name and kind of a new point in a modal dialog. The constructor builds a name box
 * and four radio options, each mapped to a point-kind code, and tracks the checked option in
 * `kind`. Each showing runs Form_Load, which resets the result and loads the earlier typed values
 * or the initial name. OK and Cancel set `result` before the dialog closes.
 */
#include "hierarchy/forms/frmNewPoint.h"

#include "shared/forms/name_box.h"
#include "shared/name_entry.h"
#include "shared/translation.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmNewPoint::frmNewPoint(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      result(NameEntry::Cancelled)
{
    setObjectName(QStringLiteral("frmNewPoint"));
    setModal(true);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));

    // Top to bottom as the user reads them; each carries the point kind it stands for.
    const struct {
        // A reference to the member pointer, so the loop below assigns optVibration and the other
        // option members directly.
        QRadioButton *&button;
        const char *name;
        const char *english;
        int message;
        std::uint8_t kind;
    } options[] = {
        {optVibration, "optVibration", "Vibration point", 283, 0},
        {optTemperature, "optTemperature", "Temperature", 285, 2},
        {optSpeed, "optSpeed", "Speed", 286, 3},
        {optManualEntry, "optManualEntry", "Manual entry point", 284, 1},
    };
    auto *column = new QVBoxLayout(this);
    column->addWidget(Text1);
    for (const auto &option : options) {
        option.button = new QRadioButton(
            ModShare::TranslateMessage(QString::fromLatin1(option.english), option.message), this);
        option.button->setObjectName(QString::fromLatin1(option.name));
        // Indexed by kind code, not by display order: temperature is code 2 although it is listed
        // second, for example.
        optionsByKind[option.kind] = option.button;
        const std::uint8_t optionKind = option.kind;
        connect(option.button, &QRadioButton::toggled, this, [this, optionKind](bool on) {
            // Only the option being checked records its kind; the option being unchecked also
            // emits toggled, and this test keeps that signal from overwriting the kind.
            if (on)
                kind = optionKind;
        });
        column->addWidget(option.button);
    }

    cmdOK = new QPushButton(ModShare::TranslateMessage(QStringLiteral("Ok"), 91), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The dialog stays open when takeTypedName refuses the name, such as a name over the
        // limit.
        if (NameEntry::takeTypedName(Text1, nameLimit, result))
            accept();
    });
    cmdCancel = new QPushButton(ModShare::TranslateMessage(QStringLiteral("Cancel"), 92), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        result = NameEntry::Cancelled;
        reject();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNewPoint::showEvent(QShowEvent *event)
{
    // Loading on every show means a reused dialog starts again from editString or the typed
    // values.
    Form_Load();
    QDialog::showEvent(event);
    // Focus and select-all after the base show, so typing replaces the proposed name at once.
    Text1->setFocus();
    Text1->selectAll();
}

void frmNewPoint::Form_Load()
{
    // Reset so that closing the window any way other than OK reports Cancelled.
    result = NameEntry::Cancelled;
    const std::uint8_t shownKind = typed ? typed->kind : 0;
    if (QRadioButton *option = optionOfKind(shownKind))
        option->setChecked(true);
    // Set outright, because setChecked on an option that is already checked emits no toggled, and
    // a kind with no option checks nothing.
    kind = shownKind;
    Text1->setText(typed ? typed->name : editString);
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Enter new name for"), 93)
                   + QStringLiteral(" : ") + editString);
    // The name box widens the dialog until its caption shows whole.
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    // The margins are added before captionFitWidth and removed after it. For example, with a hint
    // of 120 and margins of 11 on each side, 142 is passed; if the caption needs 300, the box gets
    // at least 278.
    Text1->setMinimumWidth(
        NameEntry::captionFitWidth(*this, Text1->sizeHint().width() + sides) - sides);
}

QRadioButton *frmNewPoint::optionOfKind(std::uint8_t pointKind) const
{
    // Kinds outside 0 to 3 give null, so Form_Load then checks no option.
    return pointKind < optionsByKind.size() ? optionsByKind[pointKind] : nullptr;
}
