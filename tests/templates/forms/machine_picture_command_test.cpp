// The main window's machine picture command on the active trend window.
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/plain_main_window.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "templates/forms/frmPictView.h"
#include "templates/forms/template_contributions.h"
#include "templates/forms/template_windows.h"
#include "trends/forms/frmTrend.h"

#include <QBuffer>
#include <QImage>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

TEST(MachinePictureCommand, ShowsThePictureOfTheActiveTrendWindowsMachine)
{
    ScopedPrompter prompts;
    // The rows go in parent first, each insert taking the id lastInsertId gave the row before.
    std::unique_ptr<SqlConnection> db = MeasurementDatabase::create();
    ASSERT_TRUE(db);
    const QByteArray bytes = TemplateWindows::pngPicture(30, 20, Qt::yellow);
    ASSERT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('Mill')"));
    ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name, MachPicture) VALUES (?, 'Fan', ?)",
                         {db->lastInsertId(), bytes}));
    const int machine = db->lastInsertId().toInt();
    ASSERT_TRUE(db->exec("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, '1A', '0')", {machine}));
    ASSERT_TRUE(db->exec("INSERT INTO Direction (PointID, Name) VALUES (?, 'H')", {db->lastInsertId()}));
    const int direction = db->lastInsertId().toInt();
    // The connection moves into the globals, where the command reads the machine; it is reset at
    // the end so later tests start without it.
    globals().MainConnection = std::move(db);

    PlainMainWindow main;
    main.ownerWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.ownerWindow()));
    // Until these are installed the window's run() has no "frmMain.ShowMachinePicture" to call.
    InstallTemplateCommands(main);
    // Without a trend window the command shows nothing.
    ASSERT_TRUE(main.run(QStringLiteral("frmMain.ShowMachinePicture"), QStringLiteral("butTShowPicture")));
    EXPECT_EQ(frmPictView::loaded(), nullptr);

    // The trend window on the direction reaches the machine through its point.
    ASSERT_TRUE(Trends::ShowTrendWindow(&main, direction));
    ASSERT_TRUE(main.run(QStringLiteral("frmMain.ShowMachinePicture"), QStringLiteral("butTShowPicture")));
    frmPictView *view = frmPictView::loaded();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->Nr(), machine);
    // 30 by 20 is the size pngPicture stored, so the picture was read from the machine's row.
    EXPECT_EQ(view->picture().size(), QSize(30, 20));

    // The view is deleted by hand and the subwindows closed; sending DeferredDelete events runs
    // any deletions the closes posted before the connection goes.
    delete view;
    main.childArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    globals().MainConnection.reset();
}
