/*
 * Draws the alarm control into an off-screen image sized from the screen, the size class and the
 * scale factor, then paints that image and lays a lamp widget and a caption label over it. Setters
 * store a value and record its property key as changed; the scale factor, the pointer settings and
 * the alarm code act at once, while the others only store and wait for the next Deseneaza. Mouse
 * events of both the control and its caption go through passMouse, which turns them into the
 * control's signals and acknowledges the alarm on a left click. ReadProperties and WriteProperties
 * move the settings to and from a host's property bag, leaving out values equal to their defaults.
 */
#include "trends/forms/alarm_lamp.h"

#include "platform/vb/vb_color.h"
#include "platform/views/image_list.h"
#include "platform/windows/twips.h"

#include <QDrag>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

// The screen the sizes of the control were designed on, in pixels.
constexpr double DesignWidth = 1012;
constexpr double DesignHeight = 737;
// Picture 1 of the image list (32 x 32 pixels at 96 per inch) in hundredths of a millimetre.
const double PictureWidth = std::round(32 * 2540.0 / 96);
// 32 × 2540 / 96 = 846.67 rounds to 847; the picture is square, so the height is the same.
const double PictureHeight = PictureWidth;

// These values go through VB::colorFromValue like any stored colour; the two title pairs give the
// caption its focused and unfocused look.
constexpr quint32 ActiveTitle = 0x80000002, ActiveTitleText = 0x80000009;
constexpr quint32 InactiveTitle = 0x80000003, InactiveTitleText = 0x80000013;
constexpr quint32 WindowText = 0x80000008;

// The lamp: a circle with a one-pixel outline in the window-text colour, filled or hollow.
class LampShape : public QWidget {
public:
    explicit LampShape(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Shape1"));
        // Clicks fall through the lamp to the control beneath, so passMouse sees them as the
        // control's own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    quint32 fillColour = 0x00FF00;
    bool filled = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(VB::colorFromValue(WindowText), 1));
        painter.setBrush(filled ? QBrush(VB::colorFromValue(fillColour)) : QBrush(Qt::NoBrush));
        // Inset by half a pixel so the one-pixel outline lies inside the widget and is not clipped
        // at its edges.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Shape1 is only ever assigned a LampShape, in the constructor, which is what lets this cast hold.
LampShape *lampShape(QWidget *lamp) { return static_cast<LampShape *>(lamp); }

// Called with event->button() for press and release, which names the one button that changed, and
// with event->buttons() for moves, which names all held; left and right held during a move give 1
// | 2 = 3.
int buttonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

// Shift with Ctrl held gives 1 | 2 = 3.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The pointer of a mouse-pointer number; false for the default pointer.
bool pointerShape(qint16 pointer, Qt::CursorShape &shape)
{
    // Number 4 and every number not listed, 0 and 99 among them, leave the shape untouched and
    // return false.
    switch (pointer) {
    case 1: shape = Qt::ArrowCursor; return true;
    case 2: shape = Qt::CrossCursor; return true;
    case 3: shape = Qt::IBeamCursor; return true;
    case 5: case 15: shape = Qt::SizeAllCursor; return true;
    case 6: shape = Qt::SizeBDiagCursor; return true;
    case 7: shape = Qt::SizeVerCursor; return true;
    case 8: shape = Qt::SizeFDiagCursor; return true;
    case 9: shape = Qt::SizeHorCursor; return true;
    case 10: shape = Qt::UpArrowCursor; return true;
    case 11: shape = Qt::WaitCursor; return true;
    case 12: shape = Qt::ForbiddenCursor; return true;
    case 13: shape = Qt::BusyCursor; return true;
    case 14: shape = Qt::WhatsThisCursor; return true;
    default: return false;
    }
}

} // namespace

ctrlAlarmnou::ctrlAlarmnou(QWidget *parent, QSize screenPixels) : QWidget(parent)
{
    // An empty size takes the primary screen, or the design screen itself when there is none,
    // which makes both divisors 1.
    if (screenPixels.isEmpty()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        screenPixels = screen ? screen->size() : QSize(int(DesignWidth), int(DesignHeight));
    }
    // A 2024 x 1474 screen gives 2.0 across and 2.0 down, doubling every size Deseneaza derives
    // from them.
    divisorX = screenPixels.width() / DesignWidth;
    divisorY = screenPixels.height() / DesignHeight;
    setObjectName(QStringLiteral("ctrlAlarmnou"));
    setFocusPolicy(Qt::StrongFocus);

    Shape1 = new LampShape(this);
    // The lamp stays hidden until setAlarmCode first runs; neither ReadProperties nor Deseneaza
    // shows it.
    Shape1->hide();
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFrameShape(QFrame::Box);
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCaption->setWordWrap(true);
    lblCaption->setTextFormat(Qt::PlainText);
    lblCaption->setAutoFillBackground(true);
    // The caption's mouse events are taken over in eventFilter, so a click on the caption counts
    // as one on the control.
    lblCaption->installEventFilter(this);
    BaraDezActiva();
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    // Each 500 ms timeout flips the lamp between shown and hidden, so one full blink lasts a
    // second.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Deseneaza();
}

ctrlAlarmnou::~ctrlAlarmnou() = default;

QPixmap ctrlAlarmnou::Picture(int position)
{
    // Plant, machine, measuring point, a hand entry on a chart, a trend chart: the pictures of
    // the database trees.
    static const int treePicture[] = {0, 3, 4, 5, 53, 25};
    // Only positions 1 to 5 index the table; entry 0 is never read and any other position gives a
    // null pixmap.
    if (position < 1 || position > 5)
        return {};
    return ImageList::ImageListTree().icon(treePicture[position]).pixmap(32, 32);
}

void ctrlAlarmnou::setCaptionColours(quint32 back, quint32 text)
{
    QPalette palette = lblCaption->palette();
    palette.setColor(QPalette::Window, VB::colorFromValue(back));
    palette.setColor(QPalette::WindowText, VB::colorFromValue(text));
    lblCaption->setPalette(palette);
}

void ctrlAlarmnou::BaraActiva() { setCaptionColours(ActiveTitle, ActiveTitleText); }
void ctrlAlarmnou::BaraDezActiva() { setCaptionColours(InactiveTitle, InactiveTitleText); }

// A set, so setting the same property twice records its key once; the value itself is not compared
// with the old one.
void ctrlAlarmnou::markChanged(const char *key) { changed.insert(QString::fromLatin1(key)); }

void ctrlAlarmnou::setAlarmCode(quint8 code)
{
    alarmCode = code;
    markChanged("AlarmCode");
    // Codes above 3 are stored and marked changed but leave the lamp, its colour and the blinking
    // as they were.
    if (code > 3)
        return;
    LampShape *shape = lampShape(Shape1);
    // Code 0 hollows the lamp and keeps the old fill colour, which is not seen while the lamp is
    // hollow.
    shape->filled = code != 0;
    static const quint32 colours[] = {0, VB::rgb(0, 255, 0), VB::rgb(255, 255, 0), VB::rgb(255, 0, 0)};
    if (code != 0)
        shape->fillColour = colours[code];
    shape->update();
    Shape1->show();
    // Warning and danger blink; 0 and 1 stop any blinking, and the show() above undoes a dark
    // phase the timer may have left.
    if (code >= 2)
        Timer1->start();
    else
        Timer1->stop();
}

bool ctrlAlarmnou::lampFilled() const { return lampShape(Shape1)->filled; }
QColor ctrlAlarmnou::lampColour() const { return VB::colorFromValue(lampShape(Shape1)->fillColour); }

void ctrlAlarmnou::Timer1_Timer()
{
    // Lit for one tick, dark for the next.
    blinkPhase = !blinkPhase;
    Shape1->setVisible(blinkPhase);
}

void ctrlAlarmnou::acknowledge()
{
    // Shown after stopping the timer so a lamp caught in its dark phase does not stay dark; the
    // alarm code is unchanged, so a later setAlarmCode of 2 or 3 blinks again.
    Timer1->stop();
    Shape1->show();
}

void ctrlAlarmnou::setSizeType(quint8 type) { sizeType = type; markChanged("SizeType"); }
void ctrlAlarmnou::setId(qint32 value) { id = value; markChanged("ID"); }
void ctrlAlarmnou::setBackStyle(qint16 style) { backStyle = style; markChanged("BackStyle"); }
void ctrlAlarmnou::setBackColorFont(quint32 colour) { backColorFont = colour; markChanged("BackColorFont"); }
void ctrlAlarmnou::setBackColorImage(quint32 colour) { backColorImage = colour; markChanged("BackColorImage"); }
void ctrlAlarmnou::setForeColorFont(quint32 colour) { foreColorFont = colour; markChanged("ForeColorFont"); }
void ctrlAlarmnou::setHierarchy(qint32 value) { hierarchy = value; markChanged("Hierarchy"); }
void ctrlAlarmnou::setOLEDropMode(qint16 mode) { oleDropMode = mode; markChanged("OLEDropMode"); }
void ctrlAlarmnou::setAlarmCaption(const QString &text) { alarmCaption = text; markChanged("AlarmCaption"); }
void ctrlAlarmnou::setSelectie(bool selected) { selectie = selected; markChanged("Selectie"); }

void ctrlAlarmnou::setScaleFactor(float factor)
{
    scaleFactor = factor;
    markChanged("ScaleFactor");
    Deseneaza();
}

void ctrlAlarmnou::setMousePointer(qint16 pointer)
{
    mousePointer = pointer;
    markChanged("MousePointer");
    applyPointer();
}

void ctrlAlarmnou::setMouseIcon(const QPixmap &icon)
{
    mouseIcon = icon;
    markChanged("MouseIcon");
    applyPointer();
}

void ctrlAlarmnou::applyPointer()
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Pointer 99 takes the custom icon only when one is set; 99 without an icon falls to
    // pointerShape, which has no 99, and so gets the default pointer.
    if (mousePointer == 99 && !mouseIcon.isNull())
        setCursor(QCursor(mouseIcon));
    else if (pointerShape(mousePointer, shape))
        setCursor(shape);
    else
        unsetCursor();
}

void ctrlAlarmnou::Deseneaza()
{
    // Resizing below runs this again through the resize handler; that run would size the
    // control alike, so it is left out.
    if (drawing_)
        return;
    drawing_ = true;
    const double s = scaleFactor;
    // Classes 0 and 1 give 1, 2 gives 2, 3 gives 3; any higher class gives 0, which keeps the
    // current size and only redraws at it.
    const int multiplier = sizeType <= 1 ? 1 : sizeType <= 3 ? sizeType : 0;
    if (multiplier != 0) {
        // On the design screen (divisor 1) at scale 1 and class 2, 1 × 1 × 2 × 847 = 1694 is
        // passed to Twips::pixelsX for the width.
        const int width = Twips::pixelsX(divisorX * s * multiplier * PictureWidth);
        // The caption is 2% wider than the control and is later moved 2% to the left, so for a
        // 100-pixel control it is 102 wide at x −2 and ends at the right edge.
        const int captionWidth = int(std::lround(1.02 * width));
        QFont font(QStringLiteral("Arial"));
        // Class 3 at scale 1 gives 18 points in bold; a scale near 0 is held at half a point.
        font.setPointSizeF(std::max(0.5, 6.0 * s * multiplier));
        font.setBold(multiplier > 1);
        lblCaption->setFont(font);
        lblCaption->setText(alarmCaption);
        // The caption grows downwards to hold its text at its width.
        const int captionHeight = std::max(lblCaption->heightForWidth(captionWidth), lblCaption->sizeHint().height());
        lblCaption->resize(captionWidth, captionHeight);
        // Half the scaled picture height plus the caption's height in twips, both times the
        // vertical divisor.
        const double heightTwips = (s * multiplier * PictureHeight / 2 + Twips::fromPixelsY(captionHeight)) * divisorY;
        resize(width, Twips::pixelsY(heightTwips));
    }
    // h, half the width, sizes the picture and the lamp: a 100-pixel-wide control draws a 50 × 50
    // picture at x 20 (0.45 × 100 − 25) and a 20 × 20 lamp at (73, 18), since lround(72.5) is 73
    // and lround(17.5) is 18.
    const double sw = width(), sh = height(), h = sw / 2;
    // Widened to at least 1 × 1 so a zero-sized control still gets a valid image to fill and
    // paint.
    drawing = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A transparent control leaves the host's background where nothing is drawn.
    drawing.fill(backStyle != 0 ? VB::colorFromValue(backColorImage) : QColor(Qt::transparent));
    // Hierarchy 5 is left out here, so the fifth table entry of Picture is not drawn by the
    // control.
    if (hierarchy >= 1 && hierarchy <= 4) {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // An empty source rectangle draws the whole pixmap, scaled into the target square.
        painter.drawPixmap(QRectF(0.45 * sw - h / 2, 0, h, h), Picture(hierarchy), QRectF());
    }
    Shape1->setGeometry(int(std::lround(1.45 * h)), int(std::lround(0.35 * h)),
                        int(std::lround(0.4 * h)), int(std::lround(0.4 * h)));
    // Kept on the bottom edge whatever its height; for classes above 3 the caption keeps its last
    // size and font and only moves.
    lblCaption->move(int(std::lround(-0.02 * sw)), int(sh) - lblCaption->height());
    // Only an opaque control declares that it paints every pixel; a transparent one lets Qt draw
    // the parent behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent, backStyle != 0);
    update();
    drawing_ = false;
}

void ctrlAlarmnou::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The image holds the background and picture only; the lamp and the caption are child widgets
    // painted over it.
    painter.drawImage(0, 0, drawing);
}

void ctrlAlarmnou::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // For size classes 0 to 3 a resize by the host is replaced by the size Deseneaza computes, so
    // the host cannot set another size.
    Deseneaza();
}

void ctrlAlarmnou::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus marks the control selected through setSelectie, which also records Selectie as
    // changed.
    BaraActiva();
    setSelectie(true);
}

void ctrlAlarmnou::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    BaraDezActiva();
    setSelectie(false);
}

void ctrlAlarmnou::passMouse(QMouseEvent *event, QWidget *source, bool &pressedHere)
{
    const QPoint inSource = event->position().toPoint();
    // Caption positions are moved into the control's pixels by adding the caption's offset, which
    // is about −2% of the width across.
    const QPoint position = source == this ? inSource : inSource + source->pos();
    const int shift = shiftCode(event->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on the caption is consumed before it reaches the control, so the focus is given
        // here; the control itself takes focus through its StrongFocus policy.
        if (source != this)
            setFocus(Qt::MouseFocusReason);
        // Only a left press arms a click; a right press clears one already armed.
        pressedHere = event->button() == Qt::LeftButton;
        emit MouseDown(buttonCode(event->button()), shift, position);
        break;
    case QEvent::MouseButtonRelease: {
        emit MouseUp(buttonCode(event->button()), shift, position);
        // A click needs the left press and release on the same source and the release inside it;
        // pressing, leaving the source and letting go gives MouseUp only.
        const bool click = pressedHere && event->button() == Qt::LeftButton && source->rect().contains(inSource);
        pressedHere = false;
        if (click) {
            acknowledge();
            emit Click();
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click emits DblClick only, with no MouseDown, and leaves pressedHere as it is.
        emit DblClick();
        break;
    case QEvent::MouseMove:
        emit MouseMove(buttonCode(event->buttons()), shift, position);
        break;
    default:
        break;
    }
}

void ctrlAlarmnou::mousePressEvent(QMouseEvent *event) { passMouse(event, this, pressedOnControl); }
void ctrlAlarmnou::mouseReleaseEvent(QMouseEvent *event) { passMouse(event, this, pressedOnControl); }
void ctrlAlarmnou::mouseMoveEvent(QMouseEvent *event) { passMouse(event, this, pressedOnControl); }
void ctrlAlarmnou::mouseDoubleClickEvent(QMouseEvent *event) { passMouse(event, this, pressedOnControl); }

bool ctrlAlarmnou::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblCaption) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            passMouse(static_cast<QMouseEvent *>(event), lblCaption, pressedOnCaption);
            // Returning true keeps the label from handling the event itself.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ctrlAlarmnou::OLEDrag()
{
    emit OLEStartDrag();
    // The drag carries the caption as text and a snapshot of the control as its picture; exec()
    // returns only when the drag ends.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(alarmCaption);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Copy reports 1, move 2, and a cancelled drag or any other result 0.
    emit OLECompleteDrag(done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : 0);
}

void ctrlAlarmnou::ReadProperties(const PropertyBag &bag)
{
    auto read = [&bag](const char *key, const QVariant &defaultValue) {
        return bag.ReadProperty(QString::fromLatin1(key), defaultValue);
    };
    // Each key falls back to the same default WriteProperties compares with, so a value left out
    // on writing reads back as that default; the alarm code is stored without touching the lamp.
    alarmCode = quint8(read("AlarmCode", 1).toUInt());
    sizeType = quint8(read("SizeType", 1).toUInt());
    id = read("ID", 0).toInt();
    backStyle = qint16(read("BackStyle", 0).toInt());
    backColorFont = read("BackColorFont", 0xC0FFFF).toUInt();
    backColorImage = read("BackColorImage", 0xC0FFFF).toUInt();
    foreColorFont = read("ForeColorFont", 0).toUInt();
    hierarchy = read("Hierarchy", 1).toInt();
    oleDropMode = qint16(read("OLEDropMode", 0).toInt());
    alarmCaption = read("AlarmCaption", QStringLiteral("0")).toString();
    scaleFactor = read("ScaleFactor", 1.0f).toFloat();
    selectie = read("Selectie", false).toBool();
    mousePointer = qint16(read("MousePointer", 0).toInt());
    // A missing icon reads as a null image and so a null pixmap, which applyPointer passes over.
    mouseIcon = QPixmap::fromImage(read("MouseIcon", QImage()).value<QImage>());
    // Cleared after loading, so changedKeys names only what changes from here on.
    changed.clear();
    applyPointer();
    Deseneaza();
}

void ctrlAlarmnou::WriteProperties(PropertyBag &bag) const
{
    auto write = [&bag](const char *key, const QVariant &value, const QVariant &defaultValue) {
        // The value is written only when it differs from its default as a QVariant, so a bag read
        // back fills every other key from the same default.
        if (value != defaultValue)
            bag.WriteProperty(QString::fromLatin1(key), value);
    };
    write("AlarmCode", uint(alarmCode), 1u);
    write("SizeType", uint(sizeType), 1u);
    write("ID", id, 0);
    write("BackStyle", int(backStyle), 0);
    write("BackColorFont", backColorFont, 0xC0FFFFu);
    write("BackColorImage", backColorImage, 0xC0FFFFu);
    write("ForeColorFont", foreColorFont, 0u);
    write("Hierarchy", hierarchy, 1);
    write("OLEDropMode", int(oleDropMode), 0);
    write("AlarmCaption", alarmCaption, QStringLiteral("0"));
    write("ScaleFactor", scaleFactor, 1.0f);
    write("Selectie", selectie, false);
    write("MousePointer", int(mousePointer), 0);
    // The icon has no default to compare with; it is written, as an image, whenever one is set.
    if (!mouseIcon.isNull())
        bag.WriteProperty(QStringLiteral("MouseIcon"), mouseIcon.toImage());
}
