// The small modal dialog in which the user names a new route or filter.
#pragma once

#include "shared/forms/name_dialog.h"

// RetValue: the name exactly as typed after OK, or "CaNcEl"; each showing resets it. The offered
// name (setEditString) is kept between showings.
class frmRouteTip : public NameDialog {
    Q_OBJECT
public:
    explicit frmRouteTip(QWidget *owner = nullptr);

    // The kind of the new entry: always 0.
    int RetTip() const { return retTip; }

    // Offers a name, shows the dialog modally over its owner and returns the result.
    // `typedBefore`: what the user typed at the showing before, whose store was refused; the box
    // holds it in place of the offered name.
    static QString Ask(const QString &offeredName, QWidget *owner,
                       const std::optional<QString> &typedBefore = std::nullopt);

protected:
    void Form_Load() override;

private:
    int retTip = 0;
};
