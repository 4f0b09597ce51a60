// Controls made under their object names, as the dialogs name them for tests and look-ups.
#pragma once

#include <QPushButton>
#include <QString>

namespace NamedControls {

// A dialog with a fixed border, a title and a close box, without minimise or maximise box.
inline Qt::WindowFlags fixedDialog()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint;
}

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button that never becomes the default button by taking the focus: Enter goes to the
// button the dialog made its default.
inline QPushButton *button(QWidget *parent, const char *name)
{
    auto *made = named(new QPushButton(parent), name);
    made->setAutoDefault(false);
    return made;
}

} // namespace NamedControls
