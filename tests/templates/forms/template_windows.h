// Helpers of the template windows' tests: modal windows driven once their exec() turns, and
// clicks on rows of a plain list.
#pragma once

#include "shell/startup_modal.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace TemplateWindows {

// Runs `action` on the modal window of type Window once its event loop turns.
template <typename Window>
void whenShown(std::function<void(Window &)> action)
{
    whenModalShown<Window>(std::move(action));
}

// A picture of one colour as the bytes of a PNG file, as machine pictures are stored.
inline QByteArray pngPicture(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A click on row `row` of a shown list, with the modifiers given.
inline bool clickRow(QTreeWidget *list, int row, Qt::KeyboardModifiers modifiers = {},
                     Qt::MouseButton button = Qt::LeftButton)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    if (!item || !list->isVisible())
        return false;
    const QRect place = list->visualItemRect(item);
    if (place.isEmpty())
        return false;
    QTest::mouseClick(list->viewport(), button, modifiers, place.center());
    return true;
}

inline QStringList names(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

} // namespace TemplateWindows
