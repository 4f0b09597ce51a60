/*
 * Builds the installer's single fixed-size dialog and runs a two-step wizard on it, with step_
 * choosing what a Next click does. The constructor first lets ServicePack put back an interrupted
 * install, then calls cmdNext_Click to show the welcome page, which sets step_ to 1 so the next
 * click runs the install. RunInstall passes a WindowView to ServicePack::Install, and Install
 * reports back through it into Label2 and the progress picture. busy_ stays set for the whole
 * call, and while it is set both cmdNext_Click and reject do nothing. On failure abortPage sets
 * step_ back to 0; on success step_ becomes 10, where Next does nothing and only Finish closes the
 * window.
 */
#include "installer/forms/frmServicePack.h"

#include "installer/service_pack_install.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/prompter.h"
#include "shared/busy_pointer.h"
#include "shared/progress_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

constexpr quint32 progressColor = 0xC00000;

// The picture on the left of the pages: a blue band with the program's name and a box.
QPixmap sidePicture(QSize size)
{
    // Everything is drawn as a fraction of the given size, so the picture fits whatever size
    // Image1 was placed at.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0, 48, 128));
    band.setColorAt(1, QColor(64, 140, 220));
    painter.fillRect(picture.rect(), band);
    const double w = size.width();
    const double h = size.height();
    // A box with its lid open: the service pack.
    QPainterPath box;
    box.addRect(QRectF(w * 0.25, h * 0.45, w * 0.5, h * 0.2));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawPath(box);
    painter.drawLine(QPointF(w * 0.25, h * 0.45), QPointF(w * 0.15, h * 0.38));
    painter.drawLine(QPointF(w * 0.75, h * 0.45), QPointF(w * 0.85, h * 0.38));
    painter.drawLine(QPointF(w * 0.5, h * 0.40), QPointF(w * 0.5, h * 0.28));
    painter.drawLine(QPointF(w * 0.5, h * 0.40), QPointF(w * 0.44, h * 0.34));
    painter.drawLine(QPointF(w * 0.5, h * 0.40), QPointF(w * 0.56, h * 0.34));
    QFont title(QStringLiteral("Arial"));
    // The floors keep text readable on narrow pictures: at 160 px wide the title is 26 px (160/6)
    // and the name below it 17 px (160/9); at 48 px wide they would be 8 and 5, so 12 and 10 are
    // used.
    title.setPixelSize(qMax(12, int(w / 6)));
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(0, h * 0.72, w, h * 0.1), Qt::AlignCenter, QStringLiteral("Tavrel"));
    title.setPixelSize(qMax(10, int(w / 9)));
    painter.setFont(title);
    painter.drawText(QRectF(0, h * 0.82, w, h * 0.08), Qt::AlignCenter, ServicePack::Name());
    return picture;
}

// Plain text keeps a file name or message that looks like markup from being shown as rich text.
// Word wrap and top alignment let a long refusal fill the label downward from its first line.
QLabel *pageLabel(QWidget *parent, const char *name)
{
    auto *label = NamedControls::named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Shows the install's progress on the window while the sequence runs.
class WindowView : public ServicePack::InstallView {
public:
    // The view lives on RunInstall's stack only for the Install call, so the label pointer and the
    // lambdas capturing the dialog stay valid for its whole life.
    WindowView(QLabel *status, std::function<void()> start, std::function<void(double)> progress)
        : status_(status), start_(std::move(start)), progress_(std::move(progress))
    {
    }
    void startWork() override
    {
        start_();
        // Install runs on the GUI thread, so without this the cleared page and the shown progress
        // bar would not be painted until it returned. Events processed here can also deliver
        // clicks, which is why busy_ guards cmdNext_Click and reject.
        QCoreApplication::processEvents();
    }
    void status(const QString &text) override
    {
        status_->setText(text);
        QCoreApplication::processEvents();
    }
    // Unlike startWork and status, this processes no events; the redrawn bar appears at the next
    // event processing.
    void progress(double fraction) override { progress_(fraction); }

private:
    QLabel *status_;
    std::function<void()> start_;
    std::function<void(double)> progress_;
};

} // namespace

frmServicePack::frmServicePack(QString installerFolder, QWidget *parent)
    : QDialog(parent, NamedControls::fixedDialog()), installerFolder_(std::move(installerFolder))
{
    setObjectName(QStringLiteral("frmServicePack"));
    setWindowTitle(QStringLiteral("ServicePack Installer for Tavrel ") + ServicePack::Name());
    setFixedSize(Twips::pixelsX(7425 - 90), Twips::pixelsY(5445 - 45));

    Picture1 = NamedControls::named(Twips::placed<QWidget>(this, 45, 0, 7332, 4700), "Picture1");
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);

    Image1 = NamedControls::named(Twips::placed<QLabel>(Picture1, 0, 0, 2388, 4668), "Image1");
    // The pixmap is drawn at the label's size, which the placement on the line above has just set,
    // so the two steps must stay in this order.
    Image1->setPixmap(sidePicture(Image1->size()));

    Label1 = pageLabel(Picture1, "Label1");
    Twips::place(Label1, 2640, 300, 4572, 912);
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSizeF(10.5);
    heading.setBold(true);
    Label1->setFont(heading);
    // A refusal can name many files and what to do about them: the text scrolls in its place
    // rather than being cut off at the page's next line.
    auto *label2Area = NamedControls::named(new QScrollArea(Picture1), "Label2Area");
    Twips::place(label2Area, 2640, 1200, 4572, 1752);
    label2Area->setFrameShape(QFrame::NoFrame);
    label2Area->setWidgetResizable(true);
    label2Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A transparent viewport and label let the white panel show through behind the scrolling text.
    label2Area->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget reparents it into the scroll area.
    // widgetResizable lets the label grow taller than the area, and the text then scrolls
    // vertically only.
    Label2 = pageLabel(nullptr, "Label2");
    label2Area->setWidget(Label2);
    Label2->setAutoFillBackground(false);
    Label3 = pageLabel(Picture1, "Label3");
    Twips::place(Label3, 2640, 3000, 4572, 1152);

    picProg = NamedControls::named(new PictureBoxWidget(Picture1), "picProg");
    picProg->Move(2640, 4260, 4572, 255);

    cmdBack = NamedControls::button(this, "cmdBack");
    cmdBack->setText(QStringLiteral("< &Back"));
    Twips::place(cmdBack, 3120, 4920, 1272, 375);
    cmdNext = NamedControls::button(this, "cmdNext");
    cmdNext->setText(QStringLiteral("&Next >"));
    Twips::place(cmdNext, 4380, 4920, 1272, 375);
    cmdNext->setDefault(true);
    cmdCancel = NamedControls::button(this, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    Twips::place(cmdCancel, 5880, 4920, 1272, 375);

    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    // Back runs the same handler as Next. After abortPage has set step_ to 0, a click on Back
    // therefore shows the welcome page again.
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // With no primary screen the dialog simply keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // An install cut off earlier (a kill, a power loss) is put back before anything else.
    if (const std::optional<ServicePack::Outcome> putBack =
            ServicePack::PutBackInterruptedInstall())
        prompter().message(putBack->text, MsgButtons::OK,
                           putBack->success ? MsgIcon::Information : MsgIcon::Critical);

    // Step 0 makes the call below show the welcome page, which in turn sets step_ to 1.
    step_ = 0;
    cmdNext_Click();
}

void frmServicePack::cmdNext_Click()
{
    // A click delivered while the install processes events would otherwise start a second install
    // inside the first.
    if (busy_)
        return;
    switch (step_) {
    case 0:
        ShowWelcome();
        break;
    case 1:
        RunInstall();
        break;
    // Step 10, after a finished install, lands here, so Next does nothing once the install has
    // run.
    default:
        break;
    }
}

void frmServicePack::drawProgress(double fraction)
{
    ModShare::DrawProgressBar(picProg->picture(), float(fraction), QStringLiteral("*"),
                              progressColor, false);
}

void frmServicePack::ShowWelcome()
{
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(true);
    // The bar is hidden and reset to empty, so it starts from zero when the install page shows it
    // again.
    picProg->hide();
    drawProgress(0);
    Label1->setText(QStringLiteral("Welcome to the ServicePack Installer for Tavrel"));
    Label2->setText(QStringLiteral("The ServicePack Installer(R) will upgrade Tavrel software with ")
                    + ServicePack::Name() + QStringLiteral(". To continue, click Next."));
    Label3->setText(QStringLiteral("WARNING: This program is protected by copyright law and "
                                   "international treaties."));
    step_ = 1;
}

void frmServicePack::abortPage()
{
    Label3->setText(QStringLiteral("Press Cancel to exit"));
    cmdBack->setEnabled(true);
    cmdNext->setEnabled(false);
    cmdCancel->setEnabled(true);
    picProg->hide();
    step_ = 0;
}

void frmServicePack::RunInstall()
{
    cmdBack->setEnabled(true);
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(false);
    picProg->hide();
    drawProgress(0);
    Label1->setText(QStringLiteral("ServicePack Installer for Tavrel"));
    Label2->clear();
    Label3->clear();

    // busy_ is set before Install begins, so any close or click that arrives during its event
    // processing is ignored.
    busy_ = true;
    WindowView view(
        Label2,
        [this] {
            Label2->clear();
            Label3->clear();
            cmdBack->setEnabled(false);
            cmdNext->setEnabled(false);
            cmdCancel->setEnabled(false);
            picProg->show();
        },
        [this](double fraction) { drawProgress(fraction); });
    ServicePack::Options options;
    options.installerFolder = installerFolder_;
    // The optional lets reset end the BusyPointer right after Install returns, before the outcome
    // text and any message box are shown, rather than at the end of the method.
    std::optional<BusyPointer> hourglass(std::in_place);
    const ServicePack::Outcome outcome = ServicePack::Install(view, options);
    hourglass.reset();
    busy_ = false;

    Label2->setText(outcome.text);
    // On failure the outcome text stays in Label2, and abortPage leaves Back as the way to the
    // welcome page and Cancel as the way out.
    if (!outcome.success) {
        abortPage();
        // A cabinet error is also shown in a message box with its number and description, for
        // example "Run-time error '5':" followed by the description.
        if (outcome.cabinetError)
            prompter().message(QStringLiteral("Run-time error '%1':\n\n%2")
                                   .arg(outcome.cabinetError->number)
                                   .arg(outcome.cabinetError->description),
                               MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    Label3->setText(QStringLiteral("Press Finish to exit"));
    cmdCancel->setText(QStringLiteral("Finish"));
    picProg->hide();
    cmdCancel->setEnabled(true);
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    // Finish has the focus, and Enter ends the program as it would on the focused button.
    cmdCancel->setDefault(true);
    cmdCancel->setFocus();
    // Any step outside 0 and 1 makes cmdNext_Click do nothing.
    step_ = 10;
}

void frmServicePack::reject()
{
    // Escape and the close box come here too, so this one check covers every way of closing the
    // dialog during the install.
    if (busy_)
        return;
    QDialog::reject();
}
