/*
 * Sets the wait cursor as an override for the object's life, and only under a QGuiApplication.
 */
#include "shared/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

BusyPointer::BusyPointer()
{
    // shown makes the destructor restore only an override it set.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown = true;
    }
}

BusyPointer::~BusyPointer()
{
    if (shown)
        QGuiApplication::restoreOverrideCursor();
}
