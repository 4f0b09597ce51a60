// A one-line label that shows as much of its text as its width allows, cut in the middle with
// "…", and that a layout may make narrower than its text: paths and file names in status bars.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideMiddle);

    // text() stays the whole text; this is what the label shows at its present width.
    QString shownText() const;

    // A text too wide is first cut inside its longest name in double quotes (a database's path
    // in a reason), so that the sentence around the name stays whole; only a sentence too wide
    // even then is cut by the label's mode.
    void setCutQuotedNameFirst(bool on);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode mode;
    bool quotedNameFirst = false;
};
