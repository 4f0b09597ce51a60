// Manual-entry trend windows in a shown main window on a real database: the database editor's
// plant "Mill" with machine "Fan 1", and a manual-entry point "Gauge" in bar (danger above 10,
// warning above 8, range 0 to 12) with five values, 5 to 11, one a day.
#pragma once

#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/windows/forms_registry.h"
#include "support/locale_guard.h"
#include "support/user_events.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class METrendInMainWindow : public DatabaseEditTest {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    int gauge = 0;
    static constexpr double FirstDay = 45000;   // 3/15/2023

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        main->resize(1200, 900);
        showMain();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBSF1, "
                       "CoefFTF1, CoefFTF2, CoefBSF2) VALUES (?, 'Gauge', '1', 3, 'bar', 10, 8, 12, 0)",
                       {fan1});
        for (int day = 0; day < 5; ++day)
            insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, ?, ?, ?)",
                   {gauge, FirstDay + day, FirstDay + day, 5 + 1.5 * day});
    }

    void TearDown() override
    {
        main->MDIClient()->closeAllSubWindows();
        UserEvents::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseEditTest::TearDown();
    }

    // A manual-entry trend window of the point in the main window, made the active child window.
    frmMETrend *openTrend(int point)
    {
        frmMETrend *window = METrendWindows::OpenMETrendWindow(main.get(), point);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            main->MDIClient()->setActiveSubWindow(sub);
        UserEvents::settle();
        return window;
    }

    QList<frmMETrend *> trendWindows()
    {
        QList<frmMETrend *> windows;
        for (QObject *window : Forms::byName(QStringLiteral("frmMETrend")))
            windows << qobject_cast<frmMETrend *>(window);
        return windows;
    }

    double storedValue(int dataId) { return db->scalar("SELECT MEValue FROM MEData WHERE DataID = ?", {dataId}).toDouble(); }
    int values(int point) { return count("SELECT COUNT(*) FROM MEData WHERE PointID = ?", {point}); }
};
