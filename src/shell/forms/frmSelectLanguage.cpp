#include "shell/forms/frmSelectLanguage.h"

#include "platform/windows/forms_registry.h"
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/twips.h"
#include "platform/windows/prompter.h"
#include "platform/vb/vb_color.h"
#include "shared/busy_pointer.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "shell/splash_picture.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

const QString General = QStringLiteral("General");
const QString LockedChoice = QStringLiteral("\nThe languages it holds cannot be read now. Retry to "
                                            "read them again, or Cancel to go on in English.");

QFont fontOf(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

QString languageColumn(int option) { return QStringLiteral("Lang%1").arg(option + 1); }

// A value of a record, or nullopt when the record has no such column or the value is Null.
std::optional<QString> textOf(const QSqlRecord &record, const QString &column)
{
    const int index = record.indexOf(column);
    if (index < 0 || record.isNull(index))
        return std::nullopt;
    return record.value(index).toString();
}

// The picture beside the options: the splash window's panel at the largest size of its own
// shape that fits `room`, with the program's name and a vibration trace on it. The ground
// around the rounded panel, which the shaped splash leaves out, is transparent here.
QPixmap languagePicture(const QSize &room)
{
    // The splash window's shape, 6750 x 4050 twips.
    QSize size(6750, 4050);
    size.scale(room, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    QImage picture = SplashPicture::Draw(size).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = VB::colorFromValue(SplashPicture::KeyColor).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QFont title(QStringLiteral("Tahoma"));
    title.setBold(true);
    title.setPixelSize(std::max(8, int(h * 0.22)));
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.08, w, h * 0.36), Qt::AlignCenter, QStringLiteral("Tavrel"));
    // A decaying vibration under the name: the signal the programs measure.
    QPainterPath trace;
    const qreal middle = h * 0.68;
    const qreal left = w * 0.08;
    const qreal span = w * 0.84;
    for (int i = 0; i <= 200; ++i) {
        const qreal t = i / 200.0;
        const qreal y = middle - h * 0.18 * std::exp(-2.2 * t) * std::sin(t * 6.2832 * 7);
        if (i == 0)
            trace.moveTo(left, y);
        else
            trace.lineTo(left + span * t, y);
    }
    p.setPen(QPen(QColor(0xff, 0xd8, 0x40), std::max(1.0, h / 80)));
    p.drawPath(trace);
    return QPixmap::fromImage(picture);
}

} // namespace

frmSelectLanguage::frmSelectLanguage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelectLanguage"));
    setWindowTitle(QStringLiteral("Select language (for the fist run)"));
    setModal(true);
    setFont(fontOf(QStringLiteral("Tahoma"), 8.25));
    setFixedSize(Twips::pixelsX(5475), Twips::pixelsY(2760));

    Frame1 = new QGroupBox(this);
    Frame1->setFont(fontOf(QStringLiteral("MS Sans Serif"), 8.25));
    Twips::place(Frame1, 60, 0, 2172, 2172);
    for (int i = 0; i < int(Option1.size()); ++i) {
        Option1[i] = new QRadioButton(QStringLiteral("Language %1").arg(i + 1), Frame1);
        Twips::place(Option1[i], 120, 240 + 300 * i, 1692, 252);
    }
    Option1[0]->setChecked(true);

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Twips::place(Command1, 420, 2280, 1392, 372);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Image1 = new QLabel(this);
    Twips::place(Image1, 2340, 120, 3090, 2535);
    // Drawn at the size it is shown, so it is not stretched out of its shape.
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(languagePicture(Image1->size()));

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    Forms::add(this, QStringLiteral("frmSelectLanguage"));
    Form_Load();
}

void frmSelectLanguage::Form_Load()
{
    const QString database = ProfileFile::readString(
        modGeneral::ProgramIniFilePath(), General, QStringLiteral("MessageLvx"),
        ProgramFolder::file(QStringLiteral("MessageTL.mdb")));
    const std::optional<ModShare::LanguageRows> rows = readLanguageRows(database);
    if (!rows) {
        offerEnglishOnly();
        return;
    }
    // A missing row or a Null name keeps the placeholder caption; without row 2 every
    // language stays on offer.
    for (int i = 0; i < int(Option1.size()); ++i) {
        if (const auto name = textOf(rows->names, languageColumn(i))) {
            QString caption = *name;
            Option1[i]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        }
        const int available = rows->available.indexOf(languageColumn(i));
        if (available >= 0)
            Option1[i]->setEnabled(!rows->available.isNull(available));
    }
}

std::optional<ModShare::LanguageRows> frmSelectLanguage::readLanguageRows(const QString &database)
{
    for (;;) {
        QString locked;
        std::optional<ModShare::LanguageRows> rows;
        {
            BusyPointer hourglass;
            rows = ModShare::ReadLanguageRows(database, &locked);
        }
        if (rows || locked.isEmpty())
            return rows;
        // English alone is all the program has without the database; offered without a word it
        // would pass for all there is, and the choice is made once only.
        if (prompter().message(locked + LockedChoice, MsgButtons::RetryCancel, MsgIcon::Exclamation)
            != MsgResult::Retry)
            return std::nullopt;
    }
}

void frmSelectLanguage::offerEnglishOnly()
{
    Option1[0]->setText(QStringLiteral("English"));
    for (int i = 1; i < int(Option1.size()); ++i)
        Option1[i]->setEnabled(false);
}

void frmSelectLanguage::Command1_Click()
{
    int chosen = 0;
    for (int i = 0; i < int(Option1.size()); ++i) {
        if (Option1[i]->isChecked()) {
            chosen = i + 1;
            break;
        }
    }
    // A failed write leaves the default file's language, which the next start takes as chosen:
    // the user learns that the choice did not last.
    const QString ini = modGeneral::ProgramIniFilePath();
    if (!ProfileFile::writeString(ini, General, QStringLiteral("Language"), QString::number(chosen)))
        prompter().message(QStringLiteral("The chosen language could not be stored in %1.")
                               .arg(QDir::toNativeSeparators(ini)),
                           MsgButtons::OK, MsgIcon::Exclamation);
    accept();
}

void frmSelectLanguage::reject() {}
