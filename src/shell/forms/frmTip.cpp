#include "shell/forms/frmTip.h"

#include "platform/windows/forms/named_controls.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/translation.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <tuple>

namespace {

using ModShare::TranslateMessage;

// The bulb at the top left of the tip panel.
QPixmap bulbPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 0), 1.5));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(size * 0.2, size * 0.05, size * 0.6, size * 0.6));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(size * 0.37, size * 0.65, size * 0.26, size * 0.25));
    return picture;
}

} // namespace

frmTip::frmTip(QWidget *owner, TipOfTheDay::Tips::RandomSource random)
    : QDialog(owner, NamedControls::fixedDialog()),
      tips(std::move(random))
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    Picture1->setFont(arial);
    auto *bulb = new QLabel(Picture1);
    bulb->setPixmap(bulbPicture(Twips::pixelsX(540)));
    bulb->setAlignment(Qt::AlignTop);
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = arial;
    heading.setBold(true);
    heading.setPointSizeF(11);
    Label1->setFont(heading);
    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblTipText->setFixedSize(Twips::pixelsX(3900), Twips::pixelsY(1900));
    auto *texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(lblTipText, 1);
    auto *panel = new QHBoxLayout(Picture1);
    panel->addWidget(bulb, 0, Qt::AlignTop);
    panel->addLayout(texts, 1);

    chkLoadTipsAtStartup = new QCheckBox(this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = new QPushButton(this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter and Escape both close the window.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this,
            [](bool checked) { TipOfTheDay::SetShowTipsAtStartup(checked); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Picture1, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkLoadTipsAtStartup);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (owner)
        owner->installEventFilter(this);
    Forms::add(this, QStringLiteral("frmTip"));
    Form_Load();
}

void frmTip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWindow *shown = windowHandle())
        shown->installEventFilter(this);
    centreOnOwner();
}

bool frmTip::eventFilter(QObject *watched, QEvent *event)
{
    // Until the user moves the window, it is centred again when the others take their places:
    // the owner (a main window that the window manager maximises after it was shown) and the
    // window manager's frame around this window, whose size is known only once it is there.
    // Nothing else moves it: where the user puts it, it stays.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    const bool ownerPlaced = watched == parentWidget() && placed;
    const bool framed = watched == windowHandle() && (placed || event->type() == QEvent::Expose);
    if ((ownerPlaced || framed) && isVisible() && standsWherePut())
        centreOnOwner();
    return QDialog::eventFilter(watched, event);
}

QPoint frmTip::frameOffset() const
{
    return geometry().topLeft() - frameGeometry().topLeft();
}

bool frmTip::standsWherePut() const
{
    // A window manager that puts its frame around the window keeps the window where it was put,
    // or puts the frame there, by the gravity it takes: neither is a move of the user's.
    if (geometry().topLeft() == putAt)
        return true;
    return frameOffset() != putFrameOffset && frameGeometry().topLeft() == putAt;
}

void frmTip::centreOnOwner()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    // A maximised owner that the window manager has not laid out yet (the main window at
    // start-up) is about to fill the available area of its screen: its centre is that area's.
    const QWidget *ownerWindow = owner->window();
    const QScreen *screen = ownerWindow->screen();
    const QRect ownerFrame = ownerWindow->isMaximized() && screen ? screen->availableGeometry()
                                                                  : ownerWindow->frameGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(ownerFrame.center());
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
    putAt = geometry().topLeft();
    putFrameOffset = frameOffset();
}

frmTip *frmTip::ShowTipOfDay(QWidget *owner)
{
    for (QObject *loaded : Forms::byName(QStringLiteral("frmTip"))) {
        if (auto *open = qobject_cast<frmTip *>(loaded)) {
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto *tip = new frmTip(owner);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->show();
    return tip;
}

void frmTip::ShowAtStartup(QWidget *owner)
{
    if (TipOfTheDay::ShowTipsAtStartup())
        ShowTipOfDay(owner);
}

void frmTip::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("Tip of the day"), 3002));
    chkLoadTipsAtStartup->setText(TranslateMessage(QStringLiteral("Show Tips at Startup"), 3004));
    cmdNextTip->setText(TranslateMessage(QStringLiteral("Next tip"), 3005));
    Label1->setText(TranslateMessage(QStringLiteral("Did you know"), 3010) + QStringLiteral("..."));
    chkLoadTipsAtStartup->setChecked(TipOfTheDay::ShowTipsAtStartup());

    const QString path = TipOfTheDay::TipsFilePath(ModShare::TranslationLanguage());
    // A tips file that cannot be made leaves the window without a tip, as one that cannot be
    // read does.
    if (!QFile::exists(path))
        std::ignore = TipOfTheDay::CreateTipsFile(path);
    // A file that could not be read leaves the tip empty, and has no length to note: the next
    // file read is compared with the one read before.
    if (!LoadTips(path))
        return;
    // A file that changed since the last showing starts with its first tip.
    if (TipOfTheDay::NoteFileLength(tips.FileLength())) {
        tips.ShowFirstTip();
        DisplayCurrentTip();
    }
}

bool frmTip::LoadTips(const QString &path)
{
    const bool loaded = tips.LoadTips(path);
    if (loaded)
        DisplayCurrentTip();
    return loaded;
}

void frmTip::DisplayCurrentTip()
{
    if (!tips.AllTips().isEmpty())
        lblTipText->setText(tips.CurrentText());
}

void frmTip::cmdNextTip_Click()
{
    tips.ShowRandomTip();
    DisplayCurrentTip();
}
