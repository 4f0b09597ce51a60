// The small modal dialog in which the user types one name: the name of a new plant, machine or
// direction, or the new name of any tree item, a route or a registered database.
#pragma once

#include "shared/forms/name_dialog.h"

class frmEditItem : public NameDialog {
    Q_OBJECT
public:
    explicit frmEditItem(QWidget *owner = nullptr);

    // A caption name, kept when it is not blank. The caption is built from message 93 and the
    // initial text alone: no caller names another.
    void setCapName(const QString &name);
    QString CapName() const { return capName; }

    // The most characters a name may have, 0 (the default) for no limit. OK on a longer name
    // tells the user so and keeps the dialog open.
    void setNameLimit(int characters) { nameLimit = characters; }

    // Sets the initial text, shows the dialog modally over its owner and returns the result.
    // `typedBefore`: what the user typed at the showing before, whose store was refused; the box
    // holds it in place of the initial text.
    static QString Ask(const QString &initialText, QWidget *owner, int nameLimit = 0,
                       const std::optional<QString> &typedBefore = std::nullopt);
    // The caption of the dialog that Ask shows for `initialText`, for what is told of its name.
    static QString Caption(const QString &initialText);

protected:
    void Form_Load() override;

private:
    void fitCaption();

    QString capName;
};
