// The machine picture window: the picture fitted by the window's shape, and its machine.
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "templates/forms/frmPictView.h"
#include "templates/forms/template_windows.h"

#include <QBuffer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

TEST(PictureWindow, FitsThePictureByTheWindowsShapeCentredAndCut)
{
    struct Case {
        QSize window, picture;
        QRect shown;
    };
    const Case cases[] = {
        {{400, 300}, {400, 300}, {0, 0, 400, 300}},
        {{400, 300}, {300, 400}, {87, 0, 225, 300}},
        // Wider than the window: the full height, centred and cut at both sides.
        {{400, 300}, {800, 200}, {-400, 0, 1200, 300}},
        // A window taller than wide fits the width.
        {{300, 400}, {400, 300}, {0, 87, 300, 225}},
    };
    frmPictView &view = frmPictView::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("window %1x%2, picture %3x%4")
                         .arg(c.window.width()).arg(c.window.height())
                         .arg(c.picture.width()).arg(c.picture.height()).toStdString());
        view.resize(c.window);
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        view.setPicture(picture);
        EXPECT_EQ(view.Image1->geometry(), c.shown);
        EXPECT_FALSE(view.Image1->isHidden());
    }
    view.setPicture({});
    EXPECT_TRUE(view.Image1->isHidden()) << "no picture, no image";
    delete &view;
}

namespace {

// A measurement database, made the active one, with a plant and the machine "Fan" whose stored
// picture is `bytes`; the machine's id, 0 when it could not be made.
int activeDatabaseWithPicture(const QByteArray &bytes)
{
    std::unique_ptr<SqlConnection> db = MeasurementDatabase::create();
    if (!db || !db->exec("INSERT INTO Plant (Name) VALUES ('Mill')")
        || !db->exec("INSERT INTO Machine (PlantID, Name, MachPicture) VALUES (?, 'Fan', ?)",
                     {db->lastInsertId(), bytes}))
        return 0;
    const int machine = db->lastInsertId().toInt();
    globals().MainConnection = std::move(db);
    return machine;
}

} // namespace

TEST(PictureWindow, LoadsAMachinesPictureAndForgetsItsMachineWhenClosed)
{
    const QByteArray bytes = TemplateWindows::pngPicture(20, 10, Qt::blue);
    const int machine = activeDatabaseWithPicture(bytes);
    ASSERT_NE(machine, 0);
    Connection *db = globals().MainConnection.get();
    ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (1, 'Bare')"));
    const int bare = db->lastInsertId().toInt();

    QPointer<frmPictView> view = &frmPictView::instance();
    view->setNr(machine);
    EXPECT_EQ(view->Nr(), machine);
    EXPECT_EQ(view->FileSize(), bytes.size());
    EXPECT_EQ(view->picture().size(), QSize(20, 10));
    view->setNr(bare);
    EXPECT_TRUE(view->picture().isNull());
    EXPECT_EQ(view->FileSize(), 0);

    view->show();
    view->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull()) << "closing unloads the window";
    EXPECT_EQ(frmPictView::instance().Nr(), 0);
    delete &frmPictView::instance();
    globals().MainConnection.reset();
}

// Without an open database no picture and no size can be read: the size of the machine shown
// before is not taken for the next one's, whether the database was closed or is gone.
TEST(PictureWindow, WithoutADatabaseTheSizeIsZero)
{
    for (const bool closedOnly : {true, false}) {
        SCOPED_TRACE(closedOnly ? "closed" : "gone");
        const QByteArray bytes = TemplateWindows::pngPicture(20, 10, Qt::blue);
        const int machine = activeDatabaseWithPicture(bytes);
        ASSERT_NE(machine, 0);

        frmPictView &view = frmPictView::instance();
        view.setNr(machine);
        ASSERT_EQ(view.FileSize(), bytes.size());
        if (closedOnly)
            globals().MainConnection->close();
        else
            globals().MainConnection.reset();
        view.setNr(machine + 1);
        EXPECT_EQ(view.Nr(), machine + 1);
        EXPECT_EQ(view.FileSize(), 0);
        EXPECT_TRUE(view.picture().isNull());
        delete &view;
        globals().MainConnection.reset();
    }
}
