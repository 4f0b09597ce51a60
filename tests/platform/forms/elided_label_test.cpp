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
    EXPECT_LT(window.minimumSizeHint().width(), 200);
    window.resize(300, 40);
    window.show();
    EXPECT_LE(label->width(), 300);
    EXPECT_TRUE(label->shownText().contains(QChar(0x2026)));
}
