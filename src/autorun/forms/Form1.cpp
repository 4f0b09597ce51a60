/*
 * Builds and runs the start menu window. The constructor creates the labels and four picture
 * buttons, places them from twips, reads the menu text into the general text and each button's
 * section text, draws every button, and cuts the window to the background picture's outline. A
 * pointer move over a button redraws it in the hover look and shows its description; moves over
 * the bare window or over the description label bring back the general text through
 * DeactivateActiveButton and PrintGeneral. ActiveButton holds the highlighted button's number, so
 * a new hover first redraws the previous button normal. A release on a button hands its number to
 * GoExecute, and a 200 ms timer hands the starter's running processes to the installer window
 * watch.
 */
#include "autorun/forms/Form1.h"

#include "autorun/installer_watch.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shell/forms/shaped_window.h"

#include <QDesktopServices>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace Autorun {

const QString Form1::MakerWebPage = QStringLiteral("https://www.tavrel.example/");

namespace {

// The contact block: name, web address, e-mail, telephone and fax.
const QString MakerName = QStringLiteral("Tavrel Systems Ltd.");
const QString MakerWeb = QStringLiteral("www.tavrel.example");
const QString MakerMail = QStringLiteral("support@tavrel.example");
const QString MakerPhone = QStringLiteral("Phone: +1 555 0100");
const QString MakerFax = QStringLiteral("Fax: +1 555 0101");
// The contact labels' common right edge, in twips.
constexpr double ContactRight = 7830;

// Point sizes are set as fractions, so sizes such as 14.25 keep their quarter point.
QFont menuFont(const QString &family, double points, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Only WindowText changes, the role a QLabel draws its text in; the rest of the label's palette is
// kept.
void setLabelColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QRect twipsRect(double left, double top, double width, double height)
{
    return Twips::toPixels(left, top, width, height);
}

} // namespace

// Scaled contents stretch each drawn button picture to whatever geometry placeControls gives the
// button. Mouse tracking lets move events, and with them the hover look, arrive without a mouse
// button held.
PictureButton::PictureButton(int index, QWidget *parent) : QLabel(parent), number(index)
{
    setScaledContents(true);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

// The signal fires on every move over the button, so the hover look is redrawn at each move and
// not only on entry. Accepting the event keeps the move from reaching the form, whose own move
// handler would take the highlight away.
void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    emit hovered(number);
    event->accept();
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    emit pressed(number);
    event->accept();
}

// The release goes to the button that took the press, so a press here and a release elsewhere
// still run this button's action.
void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(number);
    event->accept();
}

void PointerLabel::mousePressEvent(QMouseEvent *event) { event->accept(); }

// Only Label1 and Label6 have their moved() connected.
void PointerLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit moved();
    event->accept();
}

void PointerLabel::mouseReleaseEvent(QMouseEvent *event)
{
    emit clicked();
    event->accept();
}

Form1::Form1(const QString &programFolder, AutorunWatch::InstallerWindows *windows, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), folder(programFolder),
      picture(AutorunPictures::background()), installerWindows(windows)
{
    setObjectName(QStringLiteral("Form1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    Label2 = new PointerLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(menuFont(QStringLiteral("Tahoma"), 14.25, true, true));
    setLabelColour(Label2, QColor(255, 255, 128));
    Label1 = new PointerLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(menuFont(QStringLiteral("Tahoma"), 11.25, true));
    Label1->setWordWrap(true);
    Label1->setMouseTracking(true);
    setLabelColour(Label1, Qt::white);
    // Buttons are numbered 1 to 4 and stored at Image1[number - 1]. That number is what the
    // signals report and what GoExecute receives.
    for (int k = 1; k <= 4; ++k) {
        auto *image = new PictureButton(k, this);
        image->setObjectName(QStringLiteral("Image1_%1").arg(k));
        // The lambdas capture the button itself rather than use the emitted number, because
        // ShowButton needs the widget to draw on.
        connect(image, &PictureButton::hovered, this,
                [this, image] { ShowButton(AutorunPictures::Look::Hover, image, true); });
        connect(image, &PictureButton::pressed, this,
                [this, image] { ShowButton(AutorunPictures::Look::Pressed, image, true); });
        connect(image, &PictureButton::released, this, [this](int index) { GoExecute(index); });
        Image1[k - 1] = image;
    }
    const QColor green(0, 192, 0);
    const QFont contact = menuFont(QStringLiteral("Arial"), 9, false);
    Label3 = new PointerLabel(MakerName, this);
    Label3->setFont(menuFont(QStringLiteral("Arial"), 9, true));
    Label6 = new PointerLabel(MakerWeb, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setMouseTracking(true);
    Label6->setCursor(Qt::PointingHandCursor);
    Label5 = new PointerLabel(MakerMail, this);
    Label4 = new PointerLabel(MakerPhone, this);
    Label7 = new PointerLabel(MakerFax, this);
    for (QLabel *label : {Label6, Label5, Label4, Label7})
        label->setFont(contact);
    // With plain text, a caption or description read from Autorun.txt is never taken as rich text,
    // so characters such as < show as they are.
    for (QLabel *label : {Label1, Label2, Label3, Label6, Label5, Label4, Label7})
        label->setTextFormat(Qt::PlainText);
    for (QLabel *label : {Label3, Label6, Label5, Label4, Label7})
        setLabelColour(label, green);

    // A move over the description label counts as leaving the buttons: the highlight goes and the
    // general text returns.
    connect(Label1, &PointerLabel::moved, this, [this] {
        DeactivateActiveButton();
        PrintGeneral();
    });
    connect(Label2, &PointerLabel::clicked, this, [this] {
        DeactivateActiveButton();
        PrintGeneral();
    });
    // The web label turns bold under the pointer. DeactivateActiveButton sets it back, on the next
    // move over the bare window or over the description label.
    connect(Label6, &PointerLabel::moved, this, [this] {
        QFont bold = Label6->font();
        bold.setBold(true);
        Label6->setFont(bold);
    });
    connect(Label6, &PointerLabel::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(MakerWebPage)); });

    // The window takes the outline of its picture: the key colour at its top-left corner.
    setFixedSize(Twips::pixelsX(8505), Twips::pixelsY(6540));
    // Controls are placed before any text is set, because PrintGeneral and ShowButton size the
    // description label from its width through heightForWidth.
    placeControls();
    Label1->clear();
    // readMenu leaves ActiveButton at the last button section read, and the normal drawing below
    // does not change it. The first DeactivateActiveButton therefore redraws that button.
    readMenu();
    for (PictureButton *image : Image1)
        ShowButton(AutorunPictures::Look::Normal, image, false);
    PrintGeneral();
    // The corner pixel is the key colour: background() fills the image with it, the panel starts
    // 40 pixels down, and the instrument starts far to the right.
    const QRgb key = picture.pixel(0, 0);
    // Red goes in the low byte, green in the next and blue in the third. For pure blue (0, 0, 255)
    // that gives 255 << 16, which is 0xFF0000.
    modFORMRegion::ShapeFormByColor(
        *this, quint32(qRed(key)) | (quint32(qGreen(key)) << 8) | (quint32(qBlue(key)) << 16));

    // Every 200 ms the watch gets one turn with the started processes that still run.
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &Form1::watchInstallers);
    Timer1.start();
}

// Geometry is given in twips and turned into pixels by Twips::toPixels. The four buttons share
// left edge and size and differ only in their top.
void Form1::placeControls()
{
    Label2->setGeometry(twipsRect(540, 900, 4020, 375));
    Label1->setGeometry(twipsRect(2760, 1260, 2610, 375));
    const double tops[4] = {1260, 2520, 3780, 5100};
    for (int k = 0; k < 4; ++k)
        Image1[k]->setGeometry(twipsRect(180, tops[k], 2480, 1380));
    const double contactTops[5] = {5220, 5460, 5700, 5940, 6180};
    const std::array<QLabel *, 5> contacts{Label3, Label6, Label5, Label4, Label7};
    // Each contact label is first sized to its text and then moved so that its right edge meets
    // the common right edge. QRect::right() is left + width - 1, so right() + 1 - width is the
    // label's left.
    for (int k = 0; k < 5; ++k) {
        contacts[k]->adjustSize();
        const QRect place = twipsRect(0, contactTops[k], ContactRight, 0);
        contacts[k]->move(place.right() + 1 - contacts[k]->width(), place.top());
    }
}

// A section that was not found stays empty, so its button draws no caption and shows an empty
// description.
void Form1::readMenu()
{
    const AutorunMenu::MenuSections sections =
        AutorunMenu::splitSections(AutorunMenu::readMenuText(folder));
    GeneralText = sections.general;
    for (int k = 0; k < 4; ++k)
        Image1[k]->sectionText = sections.buttons[k];
    ActiveButton = sections.lastButtonRead;
}

void Form1::PrintGeneral()
{
    const AutorunMenu::CaptionDescription general = AutorunMenu::splitCaption(GeneralText);
    setWindowTitle(general.caption);
    Label1->setText(general.description);
    // The height is fixed to what the wrapped description needs at the label's current width, so a
    // longer text grows the label downward instead of being cut.
    Label1->setFixedHeight(Label1->heightForWidth(Label1->width()));
    // With VistaOrLater set, the title shows a fixed text instead of the caption; the window
    // caption keeps the general caption either way.
    Label2->setText(VistaOrLater ? QStringLiteral("TAVREL for Vista") : general.caption);
}

void Form1::ShowButton(AutorunPictures::Look tip, PictureButton *inImage, bool viewTool)
{
    // A null button draws nothing and leaves ActiveButton as it is.
    if (!inImage)
        return;
    const AutorunMenu::CaptionDescription text = AutorunMenu::splitCaption(inImage->sectionText);
    // Only the hover look changes which button is active. The redraw inside DeactivateActiveButton
    // uses the normal look, so it does not come back here as a hover.
    if (tip == AutorunPictures::Look::Hover) {
        DeactivateActiveButton();
        ActiveButton = inImage->index();
    }
    // The caption goes on a fresh copy of the button picture each time, so nothing of an earlier
    // look stays under it.
    QImage canvas = AutorunPictures::buttonLook(tip);
    {
        QPainter painter(&canvas);
        painter.setFont(menuFont(QStringLiteral("Arial Narrow"), 9.75, true));
        const QSize size = painter.fontMetrics().size(Qt::TextSingleLine, text.caption);
        // Worked example: a caption of 60 x 16 pixels on the 165 x 92 picture gives (52, 38). In
        // the normal and hover looks the white shadow sits 2 pixels down and right. In the pressed
        // look the caption moves 2 pixels and its shadow 4, so the text seems pushed in.
        const QPoint centre((canvas.width() - size.width()) / 2,
                            (canvas.height() - size.height()) / 2);
        const int shadow = tip == AutorunPictures::Look::Pressed ? 4 : 2;
        const int shift = tip == AutorunPictures::Look::Pressed ? 2 : 0;
        const QRect white(centre + QPoint(shadow, shadow), size);
        const QRect black(centre + QPoint(shift, shift), size);
        // White is drawn first so that the black caption lies over its shadow.
        painter.setPen(Qt::white);
        painter.drawText(white, Qt::TextSingleLine, text.caption);
        painter.setPen(Qt::black);
        painter.drawText(black, Qt::TextSingleLine, text.caption);
    }
    inImage->setPixmap(QPixmap::fromImage(canvas));
    // The description is set only when it differs, so repeated moves over the same button do not
    // resize the label each time.
    if (viewTool && Label1->text() != text.description) {
        Label1->setText(text.description);
        Label1->setFixedHeight(Label1->heightForWidth(Label1->width()));
    }
}

void Form1::DeactivateActiveButton()
{
    QFont normal = Label6->font();
    normal.setBold(false);
    Label6->setFont(normal);
    // Zero, and any number outside 1 to 4, redraws no button. ActiveButton itself is not changed
    // here.
    if (ActiveButton >= 1 && ActiveButton <= 4)
        ShowButton(AutorunPictures::Look::Normal, Image1[ActiveButton - 1], false);
}

void Form1::GoExecute(int button)
{
    if (AutorunActions::endsMenu(button)) {
        close();
        return;
    }
    // A medium without the button's installer says so rather than leaving the click unanswered.
    const AutorunActions::StartOutcome outcome = programs.start(folder, button);
    // A number without an installer, such as 5 from Escape, comes back with an empty reason and so
    // shows no message.
    if (!outcome.started && !outcome.why.isEmpty())
        prompter().message(outcome.why, MsgButtons::OK, MsgIcon::Exclamation);
}

void Form1::watchInstallers()
{
    // Without an installer window object, as when main passes none off X11, the timer still fires
    // but does nothing.
    if (installerWindows)
        AutorunWatch::watchTurn(*installerWindows, programs.runningProcesses());
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The source is the picture's top-left part at the window's size, drawn one to one. The
    // outline set by ShapeFormByColor hides the key colour around it.
    painter.drawImage(rect(), picture, QRect(QPoint(0, 0), size()));
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A left press on the bare window records where the window and the pointer were; this is
        // the start of a drag.
        DragStartWindow = pos();
        DragStartCursor = event->globalPosition().toPoint();
    }
    event->accept();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton) {
        // Worked example: with the window at (100, 100), the press at (300, 200) and the pointer
        // now at (310, 205), the window moves to (110, 105). Only the left button alone counts;
        // with another button held as well, the move is taken as a plain move.
        move(DragStartWindow + event->globalPosition().toPoint() - DragStartCursor);
    } else {
        DeactivateActiveButton();
        PrintGeneral();
    }
    event->accept();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Escape runs the action of number 5, which does nothing; other keys do nothing either.
    if (event->key() == Qt::Key_Escape)
        GoExecute(5);
    event->accept();
}

} // namespace Autorun
