/*
 * Drives frmCalendar through its date property and through mouse events sent to the cells of its
 * month view. Each fixture test writes 5 March 2008 14:30 as a day-count double and shows the
 * dialog. It then checks what ValDate reads back after closing, after a single click and after a
 * double click. Separate tests cover a date the month view cannot show and a caption read from a
 * test messages database.
 */
#include "platform/windows/forms_registry.h"
#include "shared/forms/frmCalendar.h"
#include "shared/translation.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The fractional part is the time of day: 14.5 hours over 24 hours. A clicked day comes back at
// midnight, so it can be told apart from this value.
constexpr double march5At1430 = 39512 + 14.5 / 24;   // 2008-03-05 14:30
constexpr double march18 = 39525;                   // 2008-03-18 00:00

class CalendarTest : public testing::Test {
protected:
    frmCalendar calendar;

    void SetUp() override
    {
        calendar.setValDate(march5At1430);
        calendar.show();
    }

    // Sends a mouse event to the cell of a day of March 2008 (pick days from 15 to 22, which
    // neither a neighbouring month nor a week number repeats).
    void mouse(QEvent::Type type, int day)
    {
        // The day grid of QCalendarWidget is an inner QTableView, so the cell of a day can be
        // found through the model instead of through pixel guesses.
        auto *view = calendar.MonthView1->findChild<QTableView *>();
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // Hidden rows and columns hold headers or week numbers, so only a visible cell
                // showing the day's number is hit.
                if (model->data(index).toString() != QString::number(day)
                    || view->isRowHidden(row) || view->isColumnHidden(column))
                    continue;
                const QPoint at = view->visualRect(index).center();
                // The press and the double click carry the held left button, and the release
                // carries none, as a real click reports.
                QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                     : Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &event);
                return;
            }
        }
        FAIL() << "day " << day << " is not shown";
    }

    void click(int day)
    {
        mouse(QEvent::MouseButtonPress, day);
        mouse(QEvent::MouseButtonRelease, day);
    }
};

} // namespace

TEST_F(CalendarTest, WritingValDateShowsItsDay)
{
    EXPECT_EQ(calendar.windowTitle(), QStringLiteral("calendar"));
    EXPECT_EQ(calendar.MonthView1->selectedDate(), QDate(2008, 3, 5));
    // While it exists, the dialog is the only entry the forms registry lists under its class name.
    EXPECT_EQ(Forms::byName(QStringLiteral("frmCalendar")), QList<QObject *>{&calendar});
    EXPECT_TRUE(calendar.windowFlags().testFlag(Qt::Tool));
}

TEST_F(CalendarTest, ClosingWithoutAClickGivesBackExactlyTheDateWritten)
{
    calendar.close();
    // Exact equality: with no click, the time of day is not dropped.
    EXPECT_EQ(calendar.ValDate(), march5At1430);
}

TEST_F(CalendarTest, AClickTakesTheDayAndLeavesTheDialogOpen)
{
    click(18);
    EXPECT_EQ(calendar.ValDate(), march18);
    // A single click updates ValDate at once without closing the dialog.
    EXPECT_TRUE(calendar.isVisible());
    calendar.close();
    EXPECT_EQ(calendar.ValDate(), march18);
}

TEST_F(CalendarTest, ADoubleClickTakesTheDayAndCloses)
{
    click(20);
    // A double click comes as press, release, double-click press and release, the order a real
    // double click produces.
    mouse(QEvent::MouseButtonDblClick, 20);
    mouse(QEvent::MouseButtonRelease, 20);
    // march18 + 2 is 20 March at midnight.
    EXPECT_EQ(calendar.ValDate(), march18 + 2);
    EXPECT_FALSE(calendar.isVisible());
    EXPECT_EQ(calendar.result(), QDialog::Accepted);
}

TEST(frmCalendar, ADateTheMonthViewCannotShowIsKept)
{
    frmCalendar calendar;
    // The written value must come back unchanged even though the month view cannot select that
    // day.
    calendar.setValDate(-657434);   // 1 January 100, before the month view's first day
    EXPECT_EQ(calendar.ValDate(), -657434);
}

TEST(frmCalendar, TheCaptionIsTranslated)
{
    // Creates one message row with an English and a translated text, picks language 2 and tells
    // the translation to expect exactly that one row before loading it.
    ASSERT_TRUE(TestMessages::create({{483, {"calendar", "Kalender"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(1);
    ModShare::InitTranslation();
    frmCalendar calendar;
    EXPECT_EQ(calendar.windowTitle(), QStringLiteral("Kalender"));
}
