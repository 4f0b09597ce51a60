// The program's composition of what one subsystem's windows add to another's: every key has one
// contribution, a second is refused, and the order of the registrations changes nothing.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/setting_panel.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "shell/forms/composition.h"
#include "trends/forms/frmTrend.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using DatabaseEdit::Command;
using DatabaseEdit::Level;
using DatabaseEdit::PanelKind;

class NoList : public DatabaseEdit::ListContribution {
public:
    bool fill(frmDatabaseEdit &, std::int32_t) override { return true; }
    void deleteSelected(frmDatabaseEdit &) override {}
};

class NoTrend : public DatabaseEdit::TrendOpener {
public:
    void showTrend(frmDatabaseEdit &, std::int32_t) override {}
};

std::unique_ptr<DatabaseEdit::PanelContribution> noPanel()
{
    return DatabaseEdit::panelMadeBy([](MainWindowServices &) -> SettingPanel * { return nullptr; });
}

std::unique_ptr<DatabaseEdit::CommandContribution> noCommand()
{
    return DatabaseEdit::commandRunning([](frmDatabaseEdit &) {});
}

} // namespace

// A key registered twice is refused, whatever its kind, and the first registration stays; so is
// a registration of nothing. Other keys of the same kind are still taken.
TEST(DatabaseEditContributionsTest, ASecondRegistrationOfAKeyIsRefused)
{
    DatabaseEditContributions contributions;
    contributions.addPanel(PanelKind::RouteSettings, noPanel());
    contributions.addList(Level::ValuePoint, std::make_unique<NoList>());
    contributions.addTrendOpener(Level::Direction, std::make_unique<NoTrend>());
    contributions.addCommand(Command::ZoomPicture, noCommand());
    DatabaseEdit::PanelContribution *panel = contributions.panel(PanelKind::RouteSettings);
    DatabaseEdit::ListContribution *list = contributions.list(Level::ValuePoint);
    DatabaseEdit::TrendOpener *opener = contributions.trendOpener(Level::Direction);
    DatabaseEdit::CommandContribution *command = contributions.command(Command::ZoomPicture);

    using DatabaseEdit::ContributionRefused;
    EXPECT_THROW(contributions.addPanel(PanelKind::RouteSettings, noPanel()), ContributionRefused);
    EXPECT_THROW(contributions.addList(Level::ValuePoint, std::make_unique<NoList>()),
                 ContributionRefused);
    EXPECT_THROW(contributions.addTrendOpener(Level::Direction, std::make_unique<NoTrend>()),
                 ContributionRefused);
    EXPECT_THROW(contributions.addCommand(Command::ZoomPicture, noCommand()), ContributionRefused);
    EXPECT_THROW(contributions.addList(Level::Direction, nullptr), ContributionRefused);
    EXPECT_EQ(contributions.panel(PanelKind::RouteSettings), panel);
    EXPECT_EQ(contributions.list(Level::ValuePoint), list);
    EXPECT_EQ(contributions.trendOpener(Level::Direction), opener);
    EXPECT_EQ(contributions.command(Command::ZoomPicture), command);
    EXPECT_EQ(contributions.list(Level::Direction), nullptr);

    contributions.addPanel(PanelKind::AlarmLimits, noPanel());
    contributions.addTrendOpener(Level::ValuePoint, std::make_unique<NoTrend>());
    EXPECT_TRUE(contributions.panel(PanelKind::AlarmLimits));
    EXPECT_TRUE(contributions.trendOpener(Level::ValuePoint));
}

// The program composes each part once: composing again into the same contributions is refused.
TEST(DatabaseEditContributionsTest, TheProgramsCompositionCannotBeRegisteredTwice)
{
    ProgramContributions contributions;
    ComposeContributions(contributions);
    EXPECT_THROW(ComposeContributions(contributions), DatabaseEdit::ContributionRefused);
}

namespace {

// What the editor offers and opens for a direction with a measurement and for a manual-entry
// point with a value.
struct Offered {
    bool alarmPanel = false, routePanel = false, show = false;
    int rows = 0;
    QString opened;   // the window Show opened, with the id it shows
    bool operator==(const Offered &) const = default;
    friend void PrintTo(const Offered &o, std::ostream *out)
    {
        *out << "alarm " << o.alarmPanel << " route " << o.routePanel << " show " << o.show
             << " rows " << o.rows << " opened \"" << o.opened.toStdString() << '"';
    }
};

class CompositionOrderTest : public DatabaseEditTest {
protected:
    int gauge = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                       "VALUES (?, 'Gauge', '1', 3, 'bar')",
                       {fan1});
        insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, 45001, 45001, 4)",
               {gauge});
        insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
               "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, "
               "BaseLine) VALUES (?, 45001, 45001, 0.1, 1, 0, 0.01, 2.5, 0.5, 0.014, 3.5, 0.7, 0, 0)",
               {directionH});
    }

    // Selects the node in a fresh editor made with `contributions`, clicks Show and closes
    // what opened.
    Offered offeredFor(const DatabaseEditContributions &contributions, const QString &node)
    {
        Offered offered;
        open(contributions);
        if (!editor)
            return offered;
        click(key('I', mill));
        click(key('M', fan1));
        click(key('S', point1A));
        click(node);
        offered.alarmPanel = editor->cmdSetAlarm->isEnabled();
        offered.routePanel = editor->cmdSetRoute->isEnabled();
        offered.rows = editor->lvListView->list().rowCount();
        offered.show = editor->cmdShow->isEnabled();
        if (offered.show) {
            QTest::mouseClick(editor->cmdShow, Qt::LeftButton);
            for (QMdiSubWindow *sub : main->MDIClient()->subWindowList()) {
                if (sub->isHidden())
                    continue;   // closed by an earlier round
                if (auto *trend = dynamic_cast<frmTrend *>(sub->widget()))
                    offered.opened = "frmTrend " + QString::number(trend->DirectionID);
                else if (auto *trend = dynamic_cast<frmMETrend *>(sub->widget()))
                    offered.opened = "frmMETrend " + QString::number(trend->PointID());
                else
                    continue;
                sub->close();
            }
        }
        press(editor->cmdExit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return offered;
    }
};

} // namespace

// The subsystems' registrations in the program's order and reversed (and rotated) give one
// editor: the same buttons enabled, the same lists, the same windows opened by Show.
TEST_F(CompositionOrderTest, TheOrderOfRegistrationChangesNothing)
{
    std::vector<DatabaseEditPart> parts(DatabaseEditParts().begin(), DatabaseEditParts().end());
    ASSERT_FALSE(parts.empty());
    const Offered direction{true, true, true, 1, "frmTrend " + QString::number(directionH)};
    const Offered point{true, false, true, 1, "frmMETrend " + QString::number(gauge)};

    std::vector<std::vector<DatabaseEditPart>> orders{parts, {parts.rbegin(), parts.rend()}};
    for (size_t i = 1; i < parts.size(); ++i) {
        std::rotate(parts.begin(), parts.begin() + 1, parts.end());
        orders.push_back(parts);
    }
    for (size_t order = 0; order < orders.size(); ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        DatabaseEditContributions contributions;
        for (const DatabaseEditPart part : orders[order])
            part(contributions);
        EXPECT_EQ(offeredFor(contributions, key('D', directionH)), direction);
        EXPECT_EQ(offeredFor(contributions, key('H', gauge)), point);
    }
}
