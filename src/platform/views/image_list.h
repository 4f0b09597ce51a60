// Pictures addressed by position counted from 1, as the main window's image lists number them:
// "ImageListTree" holds the pictures of the database trees, of the editor's buttons and of the
// rows of the measurement and selection lists; "ImageListSpectru" those of the trend windows'
// toolbars.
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

    // The image list of a name, without regard to case; null for a name that is not known.
    // "ImageListTree" and "ImageListSpectru" are.
    static const ImageList *named(const QString &name);
    // The tree pictures, positions 1 to 71, made once on first use (a running Qt GUI
    // application is needed by then).
    static const ImageList &ImageListTree();
    // The toolbar pictures of the trend windows: 1 overall, 2 bearing condition, 3 envelope,
    // 5 export to a spreadsheet, 6 report to the word processor.
    static const ImageList &ImageListSpectru();
    // The same positions as our own drawings only: what a desktop whose icon theme lacks the
    // theme's pictures shows.
    static ImageList SpectruDrawings();

private:
    QHash<int, QIcon> m_icons;
};
