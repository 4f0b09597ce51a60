// The alarm lamp control: one item of the plant hierarchy as a picture, an alarm lamp beside it
// (hollow, green, blinking yellow or blinking red) and a caption under it. A click acknowledges
// the alarm. It scales with the screen, a size class and a free factor, keeps its settings as
// named properties for the layout of the window that hosts it, and passes its mouse events on.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QTimer;

// Where a host keeps the named properties of a control with the layout of its window.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value of a key, or the default when the key is not stored.
    virtual QVariant ReadProperty(const QString &key, const QVariant &defaultValue) const = 0;
    virtual void WriteProperty(const QString &key, const QVariant &value) = 0;
};

// A property bag held in memory.
class MemoryPropertyBag : public PropertyBag {
public:
    QVariant ReadProperty(const QString &key, const QVariant &defaultValue) const override
    {
        return values.value(key, defaultValue);
    }
    void WriteProperty(const QString &key, const QVariant &value) override { values.insert(key, value); }
    QVariantMap values;
};

class ctrlAlarmnou : public QWidget {
    Q_OBJECT
public:
    // The screen's size in pixels fixes how twips become pixels of the control (its width over
    // 1012, its height over 737); by default the screen the program starts on.
    explicit ctrlAlarmnou(QWidget *parent = nullptr, QSize screenPixels = {});
    ~ctrlAlarmnou() override;

    // The caption in the colours of an active or of an inactive title bar.
    void BaraActiva();
    void BaraDezActiva();
    // Sizes the control by SizeType and ScaleFactor and draws the picture, the lamp and the
    // caption again.
    void Deseneaza();
    // Starts dragging the control.
    void OLEDrag();

    // The lamp: 0 no limit (outline only), 1 OK (green), 2 warning (yellow, blinking), 3 danger
    // (red, blinking); other codes are kept and leave the lamp as it is.
    quint8 AlarmCode() const { return alarmCode; }
    void setAlarmCode(quint8 code);
    // Size class at the next drawing: 0 and 1 small, 2 medium, 3 large.
    quint8 SizeType() const { return sizeType; }
    void setSizeType(quint8 type);
    qint32 Id() const { return id; }
    void setId(qint32 value);
    // 0 transparent background, 1 opaque in BackColorImage.
    qint16 BackStyle() const { return backStyle; }
    void setBackStyle(qint16 style);
    quint32 BackColorFont() const { return backColorFont; }
    void setBackColorFont(quint32 colour);
    quint32 BackColorImage() const { return backColorImage; }
    void setBackColorImage(quint32 colour);
    quint32 ForeColorFont() const { return foreColorFont; }
    void setForeColorFont(quint32 colour);
    // The picture: 1 plant, 2 machine, 3 measuring point, 4 hand entry on a chart; other values
    // draw none.
    qint32 Hierarchy() const { return hierarchy; }
    void setHierarchy(qint32 value);
    qint16 OLEDropMode() const { return oleDropMode; }
    void setOLEDropMode(qint16 mode);
    QString AlarmCaption() const { return alarmCaption; }
    void setAlarmCaption(const QString &caption);
    // Size multiplier; a change draws the control again at once.
    float ScaleFactor() const { return scaleFactor; }
    void setScaleFactor(float factor);
    // True while the control has the focus.
    bool Selectie() const { return selectie; }
    void setSelectie(bool selected);
    qint16 MousePointer() const { return mousePointer; }
    void setMousePointer(qint16 pointer);
    QPixmap MouseIcon() const { return mouseIcon; }
    void setMouseIcon(const QPixmap &icon);

    // The properties from a host's layout, each with its default when missing; the lamp stays
    // as it is.
    void ReadProperties(const PropertyBag &bag);
    // The properties into a host's layout; values equal to their default are left out.
    void WriteProperties(PropertyBag &bag) const;
    // The stored keys changed since the control was created or loaded.
    QSet<QString> changedKeys() const { return changed; }

    // What the control shows, for the host and for tests.
    QLabel *caption() const { return lblCaption; }
    QWidget *lamp() const { return Shape1; }
    bool lampFilled() const;
    QColor lampColour() const;
    QTimer *blinkTimer() const { return Timer1; }
    const QImage &surface() const { return drawing; }

    // The picture of the image list at a position (1 to 5), 32 x 32 pixels.
    static QPixmap Picture(int position);

signals:
    // The mouse on the control or on its caption, in the control's pixels; buttons 1 left,
    // 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int button, int shift, QPoint position);
    void MouseUp(int button, int shift, QPoint position);
    void MouseMove(int button, int shift, QPoint position);
    void Click();
    void DblClick();
    void OLEStartDrag();
    void OLECompleteDrag(int effect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markChanged(const char *key);
    void Timer1_Timer();
    // The alarm is acknowledged: the blinking stops and the lamp stays lit.
    void acknowledge();
    // A mouse event of the control or of its caption (the source), passed on in the control.
    void passMouse(QMouseEvent *event, QWidget *source, bool &pressedHere);
    void setCaptionColours(quint32 back, quint32 text);
    void applyPointer();

    // Twips per pixel of the screen the control was made for, across and down.
    double divisorX, divisorY;
    QImage drawing;
    QWidget *Shape1 = nullptr;
    QLabel *lblCaption = nullptr;
    QTimer *Timer1 = nullptr;
    bool blinkPhase = false;
    bool drawing_ = false;
    bool pressedOnControl = false, pressedOnCaption = false;
    QSet<QString> changed;

    quint8 alarmCode = 1;
    quint8 sizeType = 1;
    qint32 id = 0;
    qint16 backStyle = 0;
    quint32 backColorFont = 0xC0FFFF, backColorImage = 0xC0FFFF, foreColorFont = 0;
    qint32 hierarchy = 1;
    qint16 oleDropMode = 0;
    QString alarmCaption = QStringLiteral("0");
    float scaleFactor = 1;
    bool selectie = false;
    qint16 mousePointer = 0;
    QPixmap mouseIcon;
};
