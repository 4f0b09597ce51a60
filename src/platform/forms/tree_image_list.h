// The pictures of the database trees, addressed by position counted from 1 as the main window's
// image list "ImageListTree" numbers them.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

class ImageList {
public:
    void set(int position, const QIcon &icon) { m_icons.insert(position, icon); }
    // The picture at a position; a null icon for a position that holds none.
    QIcon icon(int position) const { return m_icons.value(position); }
    bool contains(int position) const { return m_icons.contains(position); }
    int count() const { return int(m_icons.size()); }

    // The image list of a name; null for a name that is not known. Only "ImageListTree" is.
    static const ImageList *named(const QString &name);
    // The tree pictures, positions 1 to 70, drawn once on first use.
    static const ImageList &ImageListTree();

private:
    QHash<int, QIcon> m_icons;
};
