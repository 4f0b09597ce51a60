// Where each setting panel opens from the database editor in a main window of 1024 x 768: seen
// whole in the main window's child area, wherever the editor stood.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/database_edit_position.h"

#include <QAbstractButton>

namespace {

class SettingPanelsPlacement : public DatabaseEditTest {
protected:
    int gauge = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Gauge', '1', 3)",
                       {fan1});
        main->setWindowState(Qt::WindowNoState);
        main->resize(1024, 768);
        showMain();
    }
};

struct PanelCase {
    const char *name;
    const char *frameTitle;
    bool direction;   // opened on a direction, otherwise on the manual-entry point
    bool routeButton;
};

} // namespace

TEST_F(SettingPanelsPlacement, EachPanelOpensSeenWholeInTheMainWindow)
{
    const PanelCase cases[] = {
        {"alarm settings", "Alarm settings", true, false},
        {"route settings", "Route settings", true, true},
        {"manual-entry settings", "Manual entry", false, false},
    };
    // The editor where it opens first, and as it was left last time: low, or widened until the
    // pair no longer fits beside each other.
    const QRectF editorPlaces[] = {QRectF(), QRectF(600, 3800, 8200, 6300),
                                   QRectF(300, 300, 14000, 6300)};
    for (const PanelCase &c : cases) {
        for (const QRectF &editorPlace : editorPlaces) {
            SCOPED_TRACE(std::string(c.name) + " beside the editor left at "
                         + std::to_string(int(editorPlace.x())) + ","
                         + std::to_string(int(editorPlace.y())) + " of "
                         + std::to_string(int(editorPlace.width())) + " twips");
            if (!editorPlace.isNull())
                DatabaseEdit::savePlacement(editorPlace);
            open();
            click(key('I', mill));
            click(key('M', fan1));
            click(c.direction ? key('D', directionH) : key('H', gauge));
            press(c.routeButton ? editor->cmdSetRoute : editor->cmdSetAlarm);
            UserEvents::settle();

            QMdiSubWindow *frame = nullptr;
            for (QMdiSubWindow *child : main->MDIClient()->subWindowList())
                if (child->windowTitle() == QLatin1String(c.frameTitle) && child->isVisible())
                    frame = child;
            ASSERT_TRUE(frame);
            const QRect area = main->MDIClient()->viewport()->rect();
            EXPECT_TRUE(area.contains(frame->geometry()))
                << "the panel at " << frame->x() << "," << frame->y() << " of " << frame->width()
                << "x" << frame->height() << " runs out of the child area of " << area.width()
                << "x" << area.height();


            frame->close();
            press(editor->cmdExit);
            UserEvents::settle();
        }
    }
}
