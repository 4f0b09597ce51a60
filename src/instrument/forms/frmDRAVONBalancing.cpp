#include "instrument/forms/frmDRAVONBalancing.h"

#include "documents/forms/document_printing.h"
#include "documents/machine_notes.h"
#include "instrument/balancing_report.h"
#include "instrument/forms/frmDRAVON_DBTree.h"
#include "platform/print/forms/program_printer.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/text/cp1252.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_item_model.h"
#include "platform/views/list_items.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "reports/word_export.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <tuple>

namespace {

const QString ViewerName = QStringLiteral("frmDRAVONBalancing");
// The designed list width, which the column widths are parts of.
constexpr double ListWidth = 3255;

QString viewerText(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

QString keyOf(const Balancing::Report &report)
{
    return (report.kind == Balancing::Kind::OnePlane ? QStringLiteral("B1_") : QStringLiteral("B3_"))
           + QString::number(report.fileNumber);
}

// The rotor seen end on with its correction weights: one for a one-plane balancing, three
// for a 3-point one.
QIcon balancingIcon(int weights)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x90), 1.5));
    painter.setBrush(QColor(0xD8, 0xE0, 0xF8));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setBrush(QColor(0xC0, 0x20, 0x20));
    painter.setPen(Qt::NoPen);
    for (int w = 0; w < weights; ++w) {
        painter.save();
        painter.translate(8, 8);
        painter.rotate(120.0 * w);
        painter.drawEllipse(QRectF(-2, -6.5, 4, 4));
        painter.restore();
    }
    return QIcon(picture);
}

// Draws the list's small icons (ImageList1): 1 one-plane, 2 3-point.
class ImageList1Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0)
            return;
        static const QIcon icons[] = {balancingIcon(1), balancingIcon(3)};
        const int image = index.data(KeyedRole::Image).toInt();
        if (image < 1 || image > 2)
            return;
        option->icon = icons[image - 1];
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
};

const modPrint::DocumentKind BalancingDocument{QStringLiteral("Balancing"), QStringLiteral("rtf"),
                                               QStringLiteral("RTF documents"),
                                               QStringLiteral("balancing report")};

} // namespace

frmDRAVONBalancing::frmDRAVONBalancing(QWidget *owner) : QDialog(owner)
{
    setObjectName(ViewerName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::pixelsX(9135), Twips::pixelsY(6990));
    // The designed face is Tahoma 8.25; its stand-ins are wider, so the captions get a size that
    // fits the designed buttons.
    QFont face(QStringLiteral("Tahoma"));
    face.setPointSizeF(7.5);
    setFont(face);

    lvListView = new ListItemsView(this);
    lvListView->setObjectName(QStringLiteral("lvListView"));
    lvListView->setGeometry(Twips::toPixels(60, 60, ListWidth, 6315));
    lvListView->setItemDelegate(new ImageList1Delegate(lvListView));
    RichTextBox1 = new RichTextBox(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setGeometry(Twips::toPixels(3420, 60, 5655, 6375));
    // The view shows the report as filled: every command acts on what it shows.
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // The four buttons share the width of the report view, the two long captions the most.
    const auto button = [this](const char *name, const QString &text, double left, double width) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setGeometry(Twips::toPixels(left, 6540, width, 390));
        b->setToolTip(text);
        return b;
    };
    cmdSendDB = button("cmdSendDB", viewerText(8010, "Send to database"), 3420, 1500);
    cmdSendWord = button("cmdSendWord", viewerText(8011, "Send to MSWord"), 4985, 1500);
    CmdPrint = button("CmdPrint", viewerText(8012, "Print out"), 6550, 1230);
    cmdExit = button("cmdExit", viewerText(16, "Exit"), 7845, 1230);
    CmdPrint->setIcon(IconTheme::icon(QStringLiteral("document-print")));
    cmdExit->setIcon(IconTheme::icon(QStringLiteral("application-exit")));
    setWindowTitle(viewerText(8009, "Dravon balancing data"));

    connect(lvListView, &ListItemsView::rowClicked, this, [this] { lvListView_ItemClick(); });
    connect(lvListView, &ListItemsView::selectionChangedByUser, this, [this] { lvListView_ItemClick(); });
    connect(cmdSendDB, &QPushButton::clicked, this, [this] { cmdSendDB_Click(); });
    connect(cmdSendWord, &QPushButton::clicked, this, [this] { cmdSendWord_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    setUpList();
    UpdateAll();
    // Loaded among the program's windows: closing every window (another database opened, the
    // program ending) closes it too, so no report goes into a database it was not chosen for.
    Forms::add(this, ViewerName);
}

frmDRAVON_DBTree *frmDRAVONBalancing::chooser() const { return dbTree; }

frmDRAVONBalancing::~frmDRAVONBalancing() = default;

frmDRAVONBalancing *frmDRAVONBalancing::loaded()
{
    const QList<QObject *> windows = Forms::byName(ViewerName);
    return windows.isEmpty() ? nullptr : dynamic_cast<frmDRAVONBalancing *>(windows.front());
}

frmDRAVONBalancing *frmDRAVONBalancing::ShowReports(QWidget *owner,
                                                   const QList<Balancing::Report> &reports)
{
    frmDRAVONBalancing *viewer = loaded();
    if (!viewer) {
        viewer = new frmDRAVONBalancing(owner);
        if (owner)
            viewer->move(owner->geometry().center() - viewer->rect().center());
    }
    viewer->setReports(reports);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void frmDRAVONBalancing::setUpList()
{
    ListItems &list = lvListView->list();
    list.clear();
    list.clearColumns();
    list.addColumn(viewerText(197, "Date") + QStringLiteral(" & ") + viewerText(198, "Time"),
                   0.8 * ListWidth);
    list.addColumn(QStringLiteral("File ID"), 0.25 * ListWidth);
}

void frmDRAVONBalancing::setReports(const QList<Balancing::Report> &list)
{
    setUpList();
    reports.clear();
    ListItems &items = lvListView->list();
    for (const Balancing::Report &report : list) {
        const QString key = keyOf(report);
        if (!items.add(key, Balancing::DateText(report.date),
                       report.kind == Balancing::Kind::OnePlane ? 1 : 2))
            continue;
        items.setSubItem(key, 1, QStringLiteral("[%1]").arg(report.fileNumber));
        reports.insert(key, report);
    }
    // The first report is shown: the view never holds a report of an earlier reading.
    if (items.rowCount() > 0)
        items.select(items.keys().front());
    UpdateAll();
}

const Balancing::Report *frmDRAVONBalancing::selectedReport() const
{
    const QStringList selected = lvListView->list().selectedKeys();
    if (selected.isEmpty())
        return nullptr;
    const auto found = reports.constFind(selected.front());
    return found == reports.constEnd() ? nullptr : &*found;
}

void frmDRAVONBalancing::UpdateAll()
{
    if (const Balancing::Report *report = selectedReport()) {
        RichTextBox1->setTextRTF(report->rtf);
        // The report is read from its title down.
        RichTextBox1->moveCursor(QTextCursor::Start);
    }
    else if (lvListView->list().rowCount() == 0)
        RichTextBox1->clear();
    const bool any = lvListView->list().rowCount() > 0;
    cmdSendDB->setEnabled(any);
    cmdSendWord->setEnabled(any);
    CmdPrint->setEnabled(any);
}

void frmDRAVONBalancing::lvListView_ItemClick()
{
    UpdateAll();
}

void frmDRAVONBalancing::cmdSendDB_Click()
{
    const Balancing::Report *report = selectedReport();
    if (!report)
        return;
    // The report and its date are taken before the chooser runs: the list may not change
    // under it, but its values are what the user chose the machine for.
    const double date = report->date;
    QString text = report->rtf;
    if (!dbTree)
        dbTree = new frmDRAVON_DBTree(this);
    const QPointer<frmDRAVONBalancing> self(this);
    const int answer = dbTree->exec();
    if (!self || !dbTree)
        return;
    const qint32 machine = dbTree->MachineID();
    // Cancelled or closed: the chooser is unloaded, and the next one loads afresh.
    if (answer != QDialog::Accepted) {
        delete dbTree.data();
        return;
    }
    if (machine <= 0)
        return;
    Connection *connection = openMainConnection();
    if (!connection) {
        prompter().message(QStringLiteral("No database is open: the balancing report was not stored."),
                           MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // The note of the day of the balancing, whatever day it is sent on. A note the database
    // did not take is told: the user would otherwise believe the report kept.
    if (!modDatabase::AppendNote(*connection, machine, date, text, modDatabase::NoteText::Rich))
        prompter().message(QStringLiteral("The balancing report could not be stored as a note of the "
                                          "machine: %1")
                               .arg(connection->lastError()),
                           MsgButtons::OK, MsgIcon::Critical);
}

void frmDRAVONBalancing::cmdSendWord_Click()
{
    const Balancing::Report *report = selectedReport();
    if (!report)
        return;
    const QByteArray rtf = Cp1252::encode(report->rtf);
    // A file of its own in the user's folder of handed-over documents; nothing in the program
    // folder.
    // The hand-over tells the user itself what could not be written or opened.
    std::ignore = modPrint::HandOverDocument(BalancingDocument, [&rtf](const QString &path, QString *error) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size() && file.commit())
            return true;
        *error = file.errorString();
        return false;
    });
}

void frmDRAVONBalancing::CmdPrint_Click()
{
    if (lvListView->list().rowCount() == 0)
        return;
    if (!ProgramPrinter::printer()) {
        prompter().message(QStringLiteral("No printer is set up: the balancing report was not printed."),
                           MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // The part the user selected, or the whole report.
    const QString rtf = RichTextBox1->SelLength() > 0 ? RichTextBox1->SelRTF() : RichTextBox1->TextRTF();
    DocumentPrinting::Print(rtf, false, this);
}

void frmDRAVONBalancing::cmdExit_Click()
{
    delete dbTree.data();
    close();
}
