// Pictures inside the rich-text blocks of a report: laid out with their own bytes and size,
// written into the RTF and the PDF, and never mistaken for another block's picture. An export
// that cannot be written leaves the file it would replace as it was.
#include "platform/print/report_document.h"
#include "platform/print/report_rendering.h"
#include "platform/rtf/rich_text.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/rtf/rtf_pictures.h"
#include "support/file_size_limit.h"
#include "support/qstring_printer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QImage filled(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A rich text of a line, a picture and a line, as the notes and descriptions hold pictures.
QString richTextWithPicture(const QString &before, const QImage &picture)
{
    RichTextDocument doc;
    doc.setText(before + QStringLiteral("\n"));
    doc.setSelStart(doc.document().characterCount() - 1);
    doc.insertPicture(picture);
    doc.setSelText(QStringLiteral("\nafter"));
    return doc.TextRTF();
}

struct ShownPicture {
    QString name;
    QSizeF size;     // as laid out
    QImage image;    // what the document keeps under the name
};

QList<ShownPicture> picturesOf(const QTextDocument &doc)
{
    QList<ShownPicture> shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
            QImage kept = resource.value<QImage>();
            if (resource.userType() == QMetaType::QByteArray)
                kept.loadFromData(resource.toByteArray());
            shown.append({image.name(), QSizeF(image.width(), image.height()), kept});
        }
    return shown;
}

ReportDocument reportOfTwoPictures()
{
    ReportDocument report;
    report.StartDoc();
    report.addParagraph(QStringLiteral("Machine notes"));
    report.addRichText(richTextWithPicture(QStringLiteral("red"), filled(120, 80, Qt::red)));
    report.addRichText(richTextWithPicture(QStringLiteral("blue"), filled(60, 40, Qt::blue)));
    EXPECT_TRUE(report.EndDoc());
    return report;
}

} // namespace

TEST(ReportRenderingPictures, ARichTextBlockKeepsItsPicturesInTheLaidOutDocument)
{
    RichText::SafeTextDocument doc;
    ReportRendering::render(reportOfTwoPictures(), doc);
    const QList<ShownPicture> shown = picturesOf(doc);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].image.size(), QSize(120, 80));
    EXPECT_EQ(shown[0].image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown[1].image.size(), QSize(60, 40));
    EXPECT_EQ(shown[1].image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_NE(shown[0].name, shown[1].name);

    // The RTF handed to the word processor holds both pictures.
    const QString rtf = ReportRendering::toRtf(reportOfTwoPictures());
    EXPECT_EQ(rtf.count(QStringLiteral("{\\pict")), 2) << rtf.left(400).toStdString();
    QTextDocument back;
    RichText::setRtf(back, rtf);
    EXPECT_EQ(picturesOf(back).value(0).image.size(), QSize(120, 80));
}

TEST(ReportRenderingPictures, APictureNeverShowsInPlaceOfAnotherOfTheSameName)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    filled(30, 20, Qt::green).save(&buffer, "PNG");
    const QString rtf = QStringLiteral("{\\rtf1\\ansi {\\pict\\pngblip\\picw30\\pich20 %1}\\par}")
                            .arg(QString::fromLatin1(png.toHex()));

    // The target already keeps another picture under the name the inserted one is read under.
    RichText::SafeTextDocument target;
    const QString name = RtfPictures::resourceName(png);
    target.addResource(QTextDocument::ImageResource, QUrl(name), filled(8, 8, Qt::black));
    QTextCursor cursor(&target);
    RichText::insertRtf(cursor, rtf);

    const QList<ShownPicture> shown = picturesOf(target);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].image.size(), QSize(30, 20));
    EXPECT_EQ(shown[0].image.pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(target.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size(),
              QSize(8, 8));
}

TEST(ReportRenderingPictures, ThePdfShowsThePicture)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is missing";
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(ReportRendering::writePdf(reportOfTwoPictures(), pdf, &error)) << error.toStdString();
    QProcess render;
    render.start(pdftoppm, {"-png", "-r", "48", "-f", "1", "-l", "1", pdf, folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page;
    for (const char *candidate : {"page-1.png", "page-01.png", "page-001.png"})
        if (page.load(folder.filePath(QString::fromLatin1(candidate))))
            break;
    ASSERT_FALSE(page.isNull());
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    // 120 x 80 and 60 x 40 pixels at 96 to the inch, seen at 48: about 2400 and 600.
    EXPECT_GT(red, 1500);
    EXPECT_GT(blue, 300);
}

TEST(ReportRenderingExport, AnExportWithoutRoomLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QByteArray old = "the report of last week";
    struct Case {
        const char *name;
        bool (*write)(const ReportDocument &, const QString &, QString *);
    };
    const Case cases[] = {{"rtf", &ReportRendering::writeRtf}, {"pdf", &ReportRendering::writePdf}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("report.") + QString::fromLatin1(c.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        QString error;
        bool written = false;
        {
            // No file of this process may grow past 64 bytes meanwhile: a full disk.
            const FileSizeLimit full(64);
            written = c.write(reportOfTwoPictures(), path, &error);
        }

        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);   // no half file left
        QFile::remove(path);
    }
}
