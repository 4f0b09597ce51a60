/*
 * Tests a label that cuts its text in the middle with an ellipsis when the label is too narrow,
 * while text() keeps the full string. shownText() is the text actually drawn, and each check
 * compares its pixel width with the contents rectangle. One test puts the label in a status bar to
 * check that a long text does not raise the window's minimum width. Another turns on the mode that
 * cuts the longest quoted name before touching the rest of the sentence.
 */
#include "platform/windows/forms/elided_label.h"

#include "support/qstring_printer.h"

#include <QHBoxLayout>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ElidedLabel, ShowsWhatFitsCutInTheMiddleAndKeepsItsText)
{
    const QString path = QStringLiteral("Demo\\North plant\\Primary crusher\\Gearbox output\\Horizontal");
    ElidedLabel label;
    label.setText(path);
    label.resize(label.sizeHint());
    EXPECT_EQ(label.shownText(), path) << "wide enough: the whole text";

    // Half the hint's width cannot hold the whole path, so its middle is replaced by U+2026 while
    // both ends stay visible.
    label.resize(label.sizeHint().width() / 2, label.height());
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Demo"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Horizontal"))) << shown.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
    EXPECT_EQ(label.text(), path);
}

TEST(ElidedLabel, ALongTextDoesNotWidenTheBarItStandsIn)
{
    QWidget window;
    auto *bar = new QStatusBar(&window);
    auto *label = new ElidedLabel(bar);
    bar->addWidget(label, 1);
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(bar);
    label->setText(QString(400, QLatin1Char('x')));
    // The 400 characters must not decide the window's minimum width, which has to stay below 200
    // pixels.
    EXPECT_LT(window.minimumSizeHint().width(), 200);
    window.resize(300, 40);
    window.show();
    EXPECT_LE(label->width(), 300);
    EXPECT_TRUE(label->shownText().contains(QChar(0x2026)));
}

// A reason that names a path: the path gives way first, in its middle, and the sentence around it
// stays whole; the longest of two quoted names is the one cut. Only a sentence too wide for the
// label even around "…" is cut by the label's mode.
TEST(ElidedLabel, CutsTheLongestQuotedNameFirstAndKeepsTheSentenceWhole)
{
    const QString sentence = QStringLiteral("Mill\\Fan 1: The database \"%1\" in \"Site\" is locked.");
    const QString reason = sentence.arg(
        QStringLiteral("/srv/measurements/of the north site since the first survey/Plant.lv3"));
    ElidedLabel label;
    label.setCutQuotedNameFirst(true);
    label.setText(reason);
    // The label is made just wider than the sentence with its path already cut to
    // /srv/…/Plant.lv3, so the sentence fits only if the path is the part that gives way.
    const QString cut = sentence.arg(QStringLiteral("/srv/…/Plant.lv3"));
    label.resize(label.fontMetrics().horizontalAdvance(cut) + 2, label.sizeHint().height());

    const QString shown = label.shownText();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Mill\\Fan 1: The database \"/srv"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".lv3\" in \"Site\" is locked."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(label.text(), reason);

    // Now narrower than the words before the first quote, so even a cut path cannot fit; the whole
    // sentence is then cut, keeping its first and last letters.
    label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("Mill\\Fan 1: The")),
                 label.height());
    const QString narrow = label.shownText();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(narrow), label.contentsRect().width());
    EXPECT_TRUE(narrow.startsWith(QStringLiteral("Mi"))) << narrow.toStdString();
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("ed."))) << narrow.toStdString();
}
