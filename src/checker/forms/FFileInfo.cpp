// The file details window.
#include "checker/forms/FFileInfo.h"

#include "platform/windows/icon_theme.h"
#include "platform/windows/twips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace CheckerDetails {

// A borderless read-only field whose background takes the button colour, so it reads like a label
// on the dialog; click focus keeps it out of the Tab order but still lets the text be selected and
// copied.
QLineEdit *readOnlyText(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setBackgroundRole(QPalette::Button);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

// A sunken horizontal rule that separates groups of fields.
QFrame *etchedLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace CheckerDetails

using CheckerDetails::etchedLine;
using CheckerDetails::readOnlyText;

namespace Corvello {

FFileInfo::FFileInfo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FFileInfo"));
    setWindowTitle(QStringLiteral("File details"));
    // Only a title and a close button: the customize hint drops the other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The bar starts with the General tab only; UpdateInfo adds or removes the Version tab as the
    // file has a version resource or not.
    tabInfo = new QTabBar(this);
    tabInfo->setObjectName(QStringLiteral("tabInfo"));
    tabInfo->addTab(QStringLiteral("General"));
    tabInfo->setDrawBase(true);
    frmGeneral = new QWidget(this);
    frmGeneral->setObjectName(QStringLiteral("frmGeneral"));
    frmVersion = new QWidget(this);
    frmVersion->setObjectName(QStringLiteral("frmVersion"));
    // Both pages are built before the connections below, because lstVerInfo exists only once
    // buildVersionPage has run.
    buildGeneralPage();
    buildVersionPage();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabInfo);
    // The pages lie on one another: the window is as large as the larger of them, and only the
    // current one shows.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(frmGeneral);
    m_pages->addWidget(frmVersion);
    layout->addWidget(m_pages);
    setMinimumSize(Twips::pixelsX(5475), Twips::pixelsY(5820));
    // A fixed border: the window keeps the size its pages need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab index 1 shows the version page, any other the general one.
    connect(tabInfo, &QTabBar::currentChanged, this, &FFileInfo::showPage);
    connect(lstVerInfo, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { itemChosen(item); });
}

FFileInfo::~FFileInfo() = default;

void FFileInfo::buildGeneralPage()
{
    auto *page = new QVBoxLayout(frmGeneral);
    page->setContentsMargins(4, 4, 4, 4);
    picIcon = new QLabel(frmGeneral);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Matches the 32 by 32 pixmap that UpdateInfo puts in it.
    picIcon->setFixedSize(32, 32);
    txtFilename = readOnlyText(QStringLiteral("txtFilename"), frmGeneral);
    QFont big = txtFilename->font();
    big.setPointSize(18);
    big.setBold(true);
    txtFilename->setFont(big);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addWidget(txtFilename, 1);
    page->addLayout(top);
    txtFileTest = readOnlyText(QStringLiteral("txtFileTest"), frmGeneral);
    QFont bold = txtFileTest->font();
    bold.setBold(true);
    txtFileTest->setFont(bold);
    page->addWidget(txtFileTest);
    page->addWidget(etchedLine(frmGeneral));

    // One grid for every labelled field, so that the labels share one column; the etched
    // lines span both columns.
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    int line = 0;
    // Each call puts a label and its field on the next grid row and advances the shared row
    // counter.
    const auto addField = [&](const char *label, QLineEdit *box) {
        fields->addWidget(new QLabel(QLatin1String(label), frmGeneral), line, 0);
        fields->addWidget(box, line, 1);
        ++line;
    };
    const auto addLine = [&] { fields->addWidget(etchedLine(frmGeneral), line++, 0, 1, 2); };
    txtType = readOnlyText(QStringLiteral("txtType"), frmGeneral);
    txtLocation = readOnlyText(QStringLiteral("txtLocation"), frmGeneral);
    txtSize = readOnlyText(QStringLiteral("txtSize"), frmGeneral);
    txtCompSize = readOnlyText(QStringLiteral("txtCompSize"), frmGeneral);
    txtDosPath = readOnlyText(QStringLiteral("txtDosPath"), frmGeneral);
    txtDosName = readOnlyText(QStringLiteral("txtDosName"), frmGeneral);
    txtCreated = readOnlyText(QStringLiteral("txtCreated"), frmGeneral);
    txtModified = readOnlyText(QStringLiteral("txtModified"), frmGeneral);
    txtAccessed = readOnlyText(QStringLiteral("txtAccessed"), frmGeneral);
    addField("Type:", txtType);
    addField("Location:", txtLocation);
    addField("Size:", txtSize);
    addField("Compressed Size:", txtCompSize);
    addLine();
    addField("MS-DOS path:", txtDosPath);
    addField("MS-DOS name:", txtDosName);
    addField("Created:", txtCreated);
    addField("Modified:", txtModified);
    addField("Accessed:", txtAccessed);
    addLine();
    // Wide enough for the longest date the user's long forms give.
    const QString longest = CFileInfo::FormatFileDate(46295.999988);   // a Wednesday in September
    // Each date field gets that text's width plus 12 pixels of room.
    for (QLineEdit *box : {txtCreated, txtModified, txtAccessed})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(longest) + 12);
    page->addLayout(fields);

    auto *attributes = new QGroupBox(frmGeneral);
    attributes->setObjectName(QStringLiteral("fraAttributes"));
    attributes->setFlat(true);
    auto *grid = new QGridLayout(attributes);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Attributes:"), attributes), 0, 0);
    // Same order as the flags array in UpdateInfo, which sets the boxes by index; the ampersands
    // mark the keyboard letters.
    const char *captions[6] = {"&Read-only", "Ar&chive", "Co&mpressed", "Hi&dden", "&System", "&Temporary"};
    for (int i = 0; i < 6; ++i) {
        chkAttr[i] = new QCheckBox(QLatin1String(captions[i]), attributes);
        chkAttr[i]->setObjectName(QStringLiteral("chkAttr%1").arg(i));
        // Three rows per column: box i goes to row i % 3 and column 1 + i / 3, so "&System" (4)
        // lands in row 1, column 2.
        grid->addWidget(chkAttr[i], i % 3, 1 + i / 3);
    }
    // The whole group is disabled, so the boxes only show the bits and never change them.
    attributes->setEnabled(false);
    page->addWidget(attributes);
    page->addStretch();
}

void FFileInfo::buildVersionPage()
{
    auto *page = new QVBoxLayout(frmVersion);
    page->setContentsMargins(4, 4, 4, 4);
    auto *fields = new QFormLayout;
    txtFileVer = readOnlyText(QStringLiteral("txtFileVer"), frmVersion);
    txtDescription = readOnlyText(QStringLiteral("txtDescription"), frmVersion);
    txtCopyright = readOnlyText(QStringLiteral("txtCopyright"), frmVersion);
    fields->addRow(QStringLiteral("File version::"), txtFileVer);
    fields->addRow(QStringLiteral("Description:"), txtDescription);
    fields->addRow(QStringLiteral("Copyright:"), txtCopyright);
    page->addLayout(fields);
    auto *other = new QGroupBox(QStringLiteral("Other version information"), frmVersion);
    other->setObjectName(QStringLiteral("fraOther"));
    auto *grid = new QGridLayout(other);
    grid->addWidget(new QLabel(QStringLiteral("Item name:"), other), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Value:"), other), 0, 1);
    lstVerInfo = new QListWidget(other);
    lstVerInfo->setObjectName(QStringLiteral("lstVerInfo"));
    // Sorting orders the rows by name, so a row's position need not match its item index.
    lstVerInfo->setSortingEnabled(true);
    txtVerInfo = new QPlainTextEdit(other);
    txtVerInfo->setObjectName(QStringLiteral("txtVerInfo"));
    txtVerInfo->setReadOnly(true);
    txtVerInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(lstVerInfo, 1, 0);
    grid->addWidget(txtVerInfo, 1, 1);
    page->addWidget(other, 1);
}

// The status text comes from the caller and is shown as given; it is not worked out again here.
void FFileInfo::Load(const QString &path, const QString &status)
{
    UpdateInfo(path);
    setStatus(status);
}

void FFileInfo::setStatus(const QString &status)
{
    txtFileTest->setText(QStringLiteral("File status: ") + status);
    QPalette palette = txtFileTest->palette();
    // Only the exact text "OK" is black; "Old version", "Missing" and anything else show in red.
    palette.setColor(QPalette::Text, status == QLatin1String("OK") ? QColor(Qt::black) : QColor(255, 0, 0));
    txtFileTest->setPalette(palette);
}

void FFileInfo::showPage(int tab)
{
    m_pages->setCurrentWidget(tab == 1 ? frmVersion : frmGeneral);
}

void FFileInfo::UpdateInfo(const QString &path)
{
    // Going back to General first keeps a valid tab current if the Version tab is removed below;
    // setCurrentIndex emits nothing when the index is already 0, so the page is also shown
    // directly.
    tabInfo->setCurrentIndex(0);
    showPage(0);
    // A fresh object each time: a refresh of a missing file keeps earlier values, so a reused
    // object would show the previous file's data.
    m_fileInfo = std::make_unique<CFileInfo>();
    // The lookup matches without regard to letter case and returns the disk's spelling, which the
    // fields then show.
    m_fileInfo->setFullPathName(path.toUpper());
    const CFileInfo &file = *m_fileInfo;
    txtFilename->setText(file.FileExists() ? file.DisplayName() : QStringLiteral("File missing"));
    txtFilename->setCursorPosition(0);
    txtType->setText(file.TypeName());
    txtLocation->setText(file.FilePath());
    // On a missing file the fresh object's size is 0, shown as "0 bytes".
    txtSize->setText(CFileInfo::FormatFileSize(file.FileSize()));
    txtCompSize->setText(file.attrCompressed() ? CFileInfo::FormatFileSize(file.CompressedFileSize())
                                               : QStringLiteral("File is not compressed"));
    txtDosPath->setText(file.ShortPath());
    txtDosName->setText(file.ShortName());
    // A file system without birth times shows the fixed explanatory text instead of a date.
    txtCreated->setText(file.creationTimeNotKept() ? CFileInfo::CreationTimeNotKeptText
                                                   : CFileInfo::FormatFileDate(file.CreationTime()));
    txtModified->setText(CFileInfo::FormatFileDate(file.ModifyTime()));
    txtAccessed->setText(CFileInfo::FormatFileDate(file.LastAccessTime()));
    const bool flags[6] = {file.attrReadOnly(), file.attrArchive(), file.attrCompressed(),
                           file.attrHidden(), file.attrSystem(), file.attrTemporary()};
    for (int i = 0; i < 6; ++i)
        chkAttr[i]->setChecked(flags[i]);
    // Long texts show their start, and whole in their tooltip.
    for (QLineEdit *box : {txtType, txtLocation, txtSize, txtCompSize, txtDosPath, txtDosName, txtCreated,
                           txtModified, txtAccessed}) {
        box->setCursorPosition(0);
        box->setToolTip(box->text());
    }
    // Cleared first so a missing file, or one without an icon name, shows no picture rather than
    // the previous file's.
    picIcon->clear();
    if (file.FileExists() && !file.IconName().isEmpty()) {
        QIcon icon = IconTheme::icon(file.IconName());
        // A theme without the type's icon falls back to the generic text icon.
        if (icon.isNull())
            icon = IconTheme::icon(QStringLiteral("text-x-generic"));
        picIcon->setPixmap(icon.pixmap(32, 32));
    }

    // Also made fresh, since a file without a version resource only turns Available false and
    // would keep the earlier strings.
    m_versionInfo = std::make_unique<CFileVersionInfo>();
    // Uses the spelling found on disk because the version lookup matches letter case; for a
    // missing file the path is no file, so Available is false.
    m_versionInfo->setFullPathName(file.FullPathName());
    const CFileVersionInfo &version = *m_versionInfo;
    if (version.Available()) {
        // The Version tab is added only once: a count of 1 means only General is there.
        if (tabInfo->count() == 1)
            tabInfo->addTab(QStringLiteral("Version"));
        txtFileVer->setText(version.FileVersion());
        txtDescription->setText(version.FileDescription());
        txtCopyright->setText(version.LegalCopyright());
        // Clearing can emit currentItemChanged with a null item, which itemChosen ignores.
        lstVerInfo->clear();
        txtVerInfo->clear();
        for (int index = 0; index <= 14; ++index) {
            if (index == 3 || index == 4 || index == 6 || version.PredefinedValue(index).isEmpty())
                continue;
            auto *item = new QListWidgetItem(CFileVersionInfo::PredefinedName(index), lstVerInfo);
            // The item index rides on the row because sorting reorders the rows.
            item->setData(Qt::UserRole, index);
        }
        // Selecting the first sorted row fires currentItemChanged, which fills the value box
        // through itemChosen.
        if (lstVerInfo->count() > 0)
            lstVerInfo->setCurrentRow(0);
    } else if (tabInfo->count() == 2) {
        // A file without a version resource loses the Version tab; with only General present
        // nothing is removed.
        tabInfo->removeTab(1);
    }
}

void FFileInfo::itemChosen(QListWidgetItem *item)
{
    // Also covers the time before the first load, when no version object exists yet.
    if (!m_versionInfo || !item)
        return;
    // The stored index, not the row position, picks the value, so sorting cannot mismatch them.
    txtVerInfo->setPlainText(m_versionInfo->PredefinedValue(item->data(Qt::UserRole).toInt()));
}

} // namespace Corvello
