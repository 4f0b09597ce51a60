/*
 * Holds a fixed palette of 56 colours and a tool dialog that recolours every open window of one
 * kind. The dialog lists the kind's colour elements; choosing one frames the swatch matching that
 * element's colour in the first open window, and clicking a swatch applies that colour to the
 * element in each open window of the kind. Save writes the first window's colours to the settings
 * in the kind's store order, and Set default puts the built-in colours back into the windows.
 * Form_Load must run after construction to set the texts, fill and connect the list and register
 * the dialog; closing unregisters it and deletes it.
 */
#include "trends/forms/colour_palette_dialog.h"

#include "platform/system/settings.h"
#include "platform/vb/vb_color.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/forms_registry.h"
#include "shared/busy_pointer.h"
#include "shared/translation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace ColourPalette {

// A function-local static built once on first call; its order is the swatch order in the dialog,
// eight to a row.
const std::array<quint32, SwatchCount> &Palette()
{
    static const std::array<quint32, SwatchCount> palette = {
        0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
        0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
        0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
        0x808080, 0x0000C0, 0x0040C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0,
        0x404040, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
        0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,
        // Window text, inactive title bar, scroll bar, desktop, active title bar, window
        // background, tooltip background, menu bar.
        0x80000007, 0x80000003, 0x80000000, 0x80000001, 0x80000002, 0x80000005, 0x80000018, 0x80000004,
    };
    return palette;
}

// The first swatch with exactly this value wins, and a colour outside the palette gives 0, the
// white swatch.
int SwatchOf(quint32 colour)
{
    const auto &palette = Palette();
    for (int i = 0; i < SwatchCount; ++i)
        if (palette[size_t(i)] == colour)
            return i;
    return 0;
}

QString StoredText(quint32 colour)
{
    // Stored as a signed decimal: 0xFFFFFF gives 16777215, and a system value such as 0x80000007
    // gives −2147483641.
    return QString::number(qint32(colour));
}

} // namespace ColourPalette

namespace {
namespace colourPaletteDialog {

const QString AppName = QStringLiteral("Tavrel");

// The frame on the chosen swatch: a four-pixel outline that shows the inverse of whatever lies
// beneath it.
class InverseFrame : public QWidget {
public:
    explicit InverseFrame(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("Shape2"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // NotDestination ignores the fill colour and inverts the pixels beneath, so the frame
        // shows on any swatch colour.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        const int w = width(), h = height(), pen = 4;
        painter.fillRect(0, 0, w, pen, Qt::black);
        painter.fillRect(0, h - pen, w, pen, Qt::black);
        // The side bars start and end inside the top and bottom bars, so no corner pixel is
        // inverted twice and turned back.
        painter.fillRect(0, pen, pen, h - 2 * pen, Qt::black);
        painter.fillRect(w - pen, pen, pen, h - 2 * pen, Qt::black);
    }
};

// The swatch a label of the palette stands for; -1 for any other object.
int swatchIndex(const QObject *object)
{
    // Only swatch labels have the "swatch" property set; any other object gives −1.
    const QVariant index = object->property("swatch");
    return index.isValid() ? index.toInt() : -1;
}

} // namespace colourPaletteDialog
} // namespace

ColourPaletteDialog::ColourPaletteDialog(QWidget *owner, ColourPalette::Kind kindOf)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      kind(std::move(kindOf))
{
    setObjectName(kind.dialogName);
    // Deleted once closed; non-modal, so the other windows keep taking input while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The designed window is 5505 x 3150 twips with its frame; the inner area holds the list,
    // the palette and the row of buttons.
    setFixedSize(Twips::pixelsX(5415), Twips::pixelsY(3084));

    List1 = Twips::placed<QListWidget>(this, 180, 204, 2640, 1950);
    List1->setObjectName(QStringLiteral("List1"));
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setPointSizeF(11.25);
    List1->setFont(listFont);

    Frame1 = Twips::placed<QFrame>(this, 3108, 60, 2232, 2280);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    // Eight to a row, 252 twips square and 240 apart; the system row below its caption.
    for (int i = 0; i < ColourPalette::SwatchCount; ++i) {
        const int row = i / 8, column = i % 8;
        // Rows 0 to 5 step 240 twips down from 240; row 6, the system colours, drops to 1908,
        // below the caption at 1695 to 1905. Swatch 9 (row 1, column 1) sits at left 420, top 480.
        const double top = row < 6 ? 240 + 240 * row : 1908;
        auto *swatch = Twips::placed<QLabel>(Frame1, 180 + 240 * column, top, 252, 252);
        swatch->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        // The index travels on the label itself, so one event filter serves every swatch.
        swatch->setProperty("swatch", i);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, VB::colorFromValue(ColourPalette::Palette()[size_t(i)]));
        swatch->setPalette(palette);
        swatch->installEventFilter(this);
        lblColor[size_t(i)] = swatch;
    }
    lblSystem = Twips::placed<QLabel>(Frame1, 180, 1695, 1920, 210);
    lblSystem->setText(QStringLiteral("System colors"));
    Shape2 = new colourPaletteDialog::InverseFrame(Frame1);
    // Hidden until List1_Click places it on the selected element's swatch.
    Shape2->hide();

    auto button = [this](const char *name, double left) {
        auto *b = Twips::placed<QPushButton>(this, left, 2520, 1164, 504);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdSetDefault = button("cmdSetDefault", 420);
    cmdSave = button("cmdSave", 2196);
    cmdOK = button("cmdOK", 3948);
    // The default button, so Enter closes the dialog like Exit.
    cmdOK->setDefault(true);
    connect(cmdSetDefault, &QPushButton::clicked, this, [this] { cmdSetDefault_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
}

ColourPaletteDialog::~ColourPaletteDialog() = default;

// Names are matched ignoring case; a null window gives false.
bool ColourPaletteDialog::loadedAs(const QObject *window, const QString &windowName)
{
    return window && Forms::nameOf(window).compare(windowName, Qt::CaseInsensitive) == 0;
}

void ColourPaletteDialog::Form_Load()
{
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Color settings"), 252));
    cmdOK->setText(ModShare::TranslateMessage(QStringLiteral("Exit"), 16));
    cmdSave->setText(ModShare::TranslateMessage(QStringLiteral("Save"), 131));
    cmdSetDefault->setText(ModShare::TranslateMessage(QStringLiteral("Set default"), 253));
    List1->clear();
    for (const ColourPalette::Element &element : kind.elements)
        List1->addItem(ModShare::TranslateMessage(QString::fromLatin1(element.text), element.message));
    // Row 0 is set and shown before the list is connected, so this first selection runs
    // List1_Click once, not twice.
    List1->setCurrentRow(0);
    // Save stays off until a swatch click or Set default changes a colour.
    cmdSave->setEnabled(false);
    List1_Click();
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    // Registered under the dialog name; closeEvent removes it again.
    Forms::add(this, kind.dialogName);
}

QList<QPointer<QObject>> ColourPaletteDialog::openWindows() const
{
    QList<QPointer<QObject>> windows;
    // Only windows of the kind's name for which colours() gives true; QPointer lets a caller
    // notice a window deleted while it loops.
    for (QObject *loaded : Forms::byName(kind.windowName))
        if (colours(loaded))
            windows.append(loaded);
    return windows;
}

QObject *ColourPaletteDialog::firstWindow() const
{
    for (QObject *loaded : Forms::byName(kind.windowName))
        if (colours(loaded))
            return loaded;
    return nullptr;
}

int ColourPaletteDialog::selectedElement() const
{
    const int row = List1->currentRow();
    // No current row (−1) or a row past the elements counts as element 0.
    return row >= 0 && row < int(kind.elements.size()) ? row : 0;
}

void ColourPaletteDialog::placeHighlight(int swatchIndex)
{
    // Takes the swatch's geometry within Frame1, where both widgets live, and raises the frame
    // above the swatches.
    Shape2->setGeometry(lblColor[size_t(swatchIndex)]->geometry());
    Shape2->raise();
    Shape2->show();
}

void ColourPaletteDialog::SelectColor(quint32 colour)
{
    Shape2->hide();
    placeHighlight(ColourPalette::SwatchOf(colour));
}

void ColourPaletteDialog::List1_Click()
{
    // Without a window the colour reads as black.
    quint32 colour = 0;
    // Only the first open window is consulted; the others may hold other colours.
    if (const QObject *window = firstWindow())
        colour = colourOf(window, selectedElement());
    SelectColor(colour);
}

void ColourPaletteDialog::lblColor_Click(int index)
{
    // A swatch click arriving during the event processing below would start a second pass over the
    // windows, so it is ignored.
    if (applying)
        return;
    placeHighlight(index);
    const int element = selectedElement();
    const quint32 colour = ColourPalette::Palette()[size_t(index)];
    {
        // Events handled below may close and delete the dialog; the loop then returns at once
        // without touching its members.
        QPointer<ColourPaletteDialog> self(this);
        applying = true;
        BusyPointer busy;
        // Other input is handled between windows; a window closed meanwhile is skipped.
        for (const QPointer<QObject> &window : openWindows()) {
            QCoreApplication::processEvents();
            if (!self)
                return;
            if (!Forms::isLoaded(window))
                continue;
            setColour(window, element, colour);
            recoloured(window);
        }
        applying = false;
    }
    cmdSave->setEnabled(true);
}

void ColourPaletteDialog::cmdSave_Click()
{
    // Without an open window nothing is saved, yet Save is still turned off.
    if (const QObject *window = firstWindow())
        for (int element : kind.storeOrder) {
            const ColourPalette::Element &e = kind.elements[size_t(element)];
            Settings::SaveSetting(colourPaletteDialog::AppName, kind.section, QString::fromLatin1(e.key),
                                  ColourPalette::StoredText(colourOf(window, element)));
        }
    cmdSave->setEnabled(false);
}

void ColourPaletteDialog::cmdSetDefault_Click()
{
    // Ignored while a swatch click is still applying its colour to the windows.
    if (applying)
        return;
    {
        BusyPointer busy;
        for (const QPointer<QObject> &window : openWindows()) {
            // Only the elements in the store order get their built-in colour back.
            for (int element : kind.storeOrder)
                setColour(window, element, kind.elements[size_t(element)].builtIn);
            recoloured(window);
        }
    }
    cmdSave->setEnabled(true);
    // Moves the frame to the selected element's new colour.
    List1_Click();
}

bool ColourPaletteDialog::eventFilter(QObject *watched, QEvent *event)
{
    const int index = colourPaletteDialog::swatchIndex(watched);
    // Presses and releases of any button but the left go on to normal handling.
    if (index >= 0 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *swatch = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton) {
            // The press is remembered on the swatch itself, so a release is a click only on the
            // swatch where the left button went down, and only inside it.
            if (event->type() == QEvent::MouseButtonPress)
                swatch->setProperty("pressed", true);
            else if (swatch->property("pressed").toBool()) {
                swatch->setProperty("pressed", false);
                if (swatch->rect().contains(mouse->position().toPoint()))
                    lblColor_Click(index);
            }
            // Left presses and releases on a swatch are consumed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ColourPaletteDialog::reject()
{
    // Escape, like Exit, closes the dialog.
    close();
}

void ColourPaletteDialog::closeEvent(QCloseEvent *event)
{
    // Not the dialog's own close handling, which would reject (and so close) once more.
    Forms::remove(this);
    // Accepting lets the dialog close and, with WA_DeleteOnClose, be deleted.
    event->accept();
}
