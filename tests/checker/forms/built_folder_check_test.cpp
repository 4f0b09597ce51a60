// The checker on the program folder the build makes: every file of the list the build writes is
// found OK, and a copy of the folder checks its own files.
#include "checker/forms/frmMain.h"
#include "checker_window_fixture.h"
#include "checker/file_info.h"
#include "checker/system_file_writer.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace BuiltFolderCheckTest {

using Corvello::frmMain;

// Name, status and checked path of each listed row.
struct Listed {
    QString name, status, path;
};

std::vector<Listed> listOf(frmMain &window)
{
    std::vector<Listed> rows;
    for (int i = 0; i < window.lvList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = window.lvList->topLevelItem(i);
        rows.push_back({item->text(frmMain::FileNameColumn), item->text(frmMain::StatusColumn),
                        item->text(frmMain::PathColumn)});
    }
    return rows;
}

class BuiltFolderCheck : public EnglishLocaleTest {
protected:
    ScopedPrompter prompts;   // a message nobody expects fails the test
};

TEST_F(BuiltFolderCheck, EveryFileTheBuildListsIsFoundOK)
{
    const QString bin = QStringLiteral(TAVREL_BIN_DIR);
    frmMain window({bin, QStringLiteral("Linux")});
    const std::vector<Listed> rows = listOf(window);
    const QVector<CheckerData::ShippedFile> shipped = CheckerData::suiteFiles();
    // Whole names: "MessageTL.mdb" is longer than a quarter of the list.
    const QAbstractItemView *view = window.lvList;
    EXPECT_GE(window.lvList->columnWidth(frmMain::FileNameColumn),
              view->sizeHintForColumn(frmMain::FileNameColumn));
    ASSERT_EQ(rows.size(), size_t(shipped.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(shipped[int(i)].relativePath.toStdString());
        EXPECT_EQ(rows[i].name, QFileInfo(shipped[int(i)].relativePath).fileName());
        EXPECT_EQ(rows[i].status, "OK");
        EXPECT_EQ(QFileInfo(rows[i].path).canonicalFilePath(),
                  QFileInfo(QDir(bin).filePath(shipped[int(i)].relativePath)).canonicalFilePath());
    }
}

// The list names the files by their place in the folder: a copy checks itself, and a file gone
// from the copy is missing there, whatever the build's folder holds.
TEST_F(BuiltFolderCheck, ACopyOfTheFolderChecksItsOwnFiles)
{
    const QString bin = QStringLiteral(TAVREL_BIN_DIR);
    QTemporaryDir copy;
    ASSERT_TRUE(QDir().mkpath(copy.filePath("Data")));
    QStringList names{QStringLiteral("SystemFile.dat")};
    for (const CheckerData::ShippedFile &file : CheckerData::suiteFiles())
        names << file.relativePath;
    for (const QString &name : names)
        ASSERT_TRUE(QFile::copy(QDir(bin).filePath(name), copy.filePath(name))) << name.toStdString();
    ASSERT_TRUE(QFile::remove(copy.filePath("lexorin")));

    frmMain window({copy.path(), QStringLiteral("Linux")});
    const std::vector<Listed> rows = listOf(window);
    for (const Listed &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(row.status, row.name == "lexorin" ? "Missing" : "OK");
        EXPECT_TRUE(row.path.startsWith(copy.path() + QLatin1Char('/'))) << row.path.toStdString();
    }

    // The log of the copy says what the list shows: the same file for each row, the same
    // verdict, and the size of the file found.
    const QStringList lines = CheckerWindowFixture::createLog(window, prompts, copy.filePath(QStringLiteral("check.txt")));
    ASSERT_EQ(lines.size(), qsizetype(7 + 16 * rows.size() + 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        const QStringList block = lines.mid(qsizetype(7 + 16 * i), 16);
        const bool missing = rows[i].name == "lexorin";
        EXPECT_EQ(block.at(1), rows[i].path + (missing ? QStringLiteral("    *** ATTENTION *** File Missing")
                                                       : QStringLiteral("-File OK")));
        const qint64 size = QFileInfo(rows[i].path).size();
        EXPECT_TRUE(block.at(11).endsWith(QLatin1Char('\t') + CFileInfo::FormatFileSize(std::int32_t(size))))
            << block.at(11).toStdString();
    }
}

} // namespace BuiltFolderCheckTest
