// The file details window offscreen: the pages and the tab strip, the version items, and the
// status line.
#include "checker/forms/FFileInfo.h"
#include "checker_window_fixture.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <gtest/gtest.h>

namespace FileDetailsWindowTest {

using Corvello::FFileInfo;

class FileDetails : public CheckerWindowFixture::Installation {
protected:
    // Clicks the middle of a tab as a user would. QTabBar::tabRect gives an empty rectangle for an
    // index out of range, so the assertion ends the helper when the tab does not exist.
    static void clickTab(FFileInfo &window, int index)
    {
        const QRect place = window.tabInfo->tabRect(index);
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(window.tabInfo, Qt::LeftButton, {}, place.center());
    }
};

TEST_F(FileDetails, AFileWithVersionHasAVersionPageOfItsNonEmptyItems)
{
    FFileInfo window(nullptr);
    // The file is asked for as good.dll but shown as Good.dll, the spelling on disk, with its
    // upper-case short name beside it.
    window.Load(files + QStringLiteral("good.dll"), QStringLiteral("OK"));
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    EXPECT_EQ(window.txtFilename->text(), QStringLiteral("Good.dll"));
    EXPECT_EQ(window.txtLocation->text(), files);
    EXPECT_EQ(window.txtDosName->text(), QStringLiteral("GOOD.DLL"));
    EXPECT_EQ(window.txtCompSize->text(), QStringLiteral("File is not compressed"));
    EXPECT_TRUE(window.txtSize->text().endsWith(QStringLiteral(" bytes)")));
    // The attribute boxes only display the attributes; the user cannot change them.
    EXPECT_FALSE(window.chkAttr[0]->isEnabled());
    ASSERT_EQ(window.tabInfo->count(), 2);
    EXPECT_EQ(window.tabInfo->tabText(1), QStringLiteral("Version"));
    EXPECT_TRUE(window.frmGeneral->isVisible());
    EXPECT_FALSE(window.frmVersion->isVisible());

    clickTab(window, 1);
    EXPECT_TRUE(window.frmVersion->isVisible());
    EXPECT_FALSE(window.frmGeneral->isVisible());
    EXPECT_EQ(window.txtFileVer->text(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(window.txtDescription->text(), QStringLiteral("Good library"));
    // Sorted by name; description, version and copyright have fields of their own, and an empty
    // comment is not listed.
    QStringList names;
    for (int i = 0; i < window.lstVerInfo->count(); ++i)
        names << window.lstVerInfo->item(i)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Company Name"), QStringLiteral("Language"),
                                  QStringLiteral("Product Name")}));
    EXPECT_EQ(window.txtVerInfo->toPlainText(), QStringLiteral("Acme Tools"));
    // In sorted order item 2 is Product Name, whose value is Tools. Clicking it replaces the text
    // shown for the first, selected item.
    const QRect place = window.lstVerInfo->visualItemRect(window.lstVerInfo->item(2));
    QTest::mouseClick(window.lstVerInfo->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(window.txtVerInfo->toPlainText(), QStringLiteral("Tools"));

    clickTab(window, 0);
    EXPECT_TRUE(window.frmGeneral->isVisible());
    EXPECT_FALSE(window.frmVersion->isVisible());

    // An update returns to the General page and drops the Version tab for a file without one.
    clickTab(window, 1);
    window.UpdateInfo(files + QStringLiteral("Plain.txt"));
    EXPECT_EQ(window.tabInfo->count(), 1);
    EXPECT_TRUE(window.frmGeneral->isVisible());
    EXPECT_FALSE(window.frmVersion->isVisible());
    // With a single tab left, clicking tab 0 must still leave General showing.
    clickTab(window, 0);
    EXPECT_TRUE(window.frmGeneral->isVisible());
}

TEST_F(FileDetails, AMissingFileShowsFileMissingInRed)
{
    FFileInfo window(nullptr);
    window.Load(files + QStringLiteral("nothing.dll"), QStringLiteral("Missing"));
    EXPECT_EQ(window.txtFilename->text(), QStringLiteral("File missing"));
    EXPECT_EQ(window.txtFileTest->text(), QStringLiteral("File status: Missing"));
    // Missing is drawn in red. setStatus alone turns the colour back to black for OK, without
    // loading the file again.
    EXPECT_EQ(window.txtFileTest->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window.tabInfo->count(), 1);
    EXPECT_EQ(window.txtType->text(), QString());
    EXPECT_TRUE(window.picIcon->pixmap().isNull());
    window.setStatus(QStringLiteral("OK"));
    EXPECT_EQ(window.txtFileTest->palette().color(QPalette::Text), QColor(Qt::black));
}

// "Created:" shows the file's birth time, or says plainly that its file system keeps none
// (/proc keeps none); it never shows another time in its place.
TEST_F(FileDetails, CreatedShowsTheBirthTimeOrSaysTheFileSystemKeepsNone)
{
    FFileInfo window(nullptr);
    // A /proc file gives the not-kept text, and the modified field must show something different.
    window.Load(QStringLiteral("/proc/version"), QStringLiteral("OK"));
    EXPECT_EQ(window.txtCreated->text(), QStringLiteral("Not kept by the file system"));
    EXPECT_NE(window.txtModified->text(), window.txtCreated->text());

    CFileInfo good;
    good.setFullPathName(files + QStringLiteral("Good.dll"));
    // The modify time is set to a fixed past day, so that the last check can tell Modified apart
    // from Created.
    good.setModifyTime(37000.25);
    window.UpdateInfo(files + QStringLiteral("Good.dll"));
    // The expected text is built with the same file-info class, so the test holds whether or not
    // the temporary folder's file system records birth times.
    const QString created = good.creationTimeNotKept() ? QStringLiteral("Not kept by the file system")
                                                      : CFileInfo::FormatFileDate(good.CreationTime());
    EXPECT_EQ(window.txtCreated->text(), created);
    EXPECT_NE(window.txtCreated->text(), window.txtModified->text());
}

} // namespace FileDetailsWindowTest
