// An installed program folder made by the test (an old main program, tips, a firmware image and
// a messages database with the user's own texts), a service pack made by gcab beside it, and
// what the install showed.
#pragma once

#include "installer/service_pack_install.h"
#include "support/cabinet_files.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// What the sequence showed.
class RecordingView : public ServicePack::InstallView {
public:
    void startWork() override { started = true; }
    void status(const QString &text) override { statuses << text; }
    void progress(double fraction) override { fractions.push_back(fraction); }

    bool started = false;
    QStringList statuses;
    std::vector<double> fractions;
};

// Every file and folder below a folder with a digest of its bytes and its permissions (a link
// is listed, not followed).
QMap<QString, QString> folderSnapshot(const QString &folder);

// Every file and folder below a folder with a digest of its bytes (read without touching its
// access time), its whole mode and its access, change and modification times: a read, a write or
// a change of mode through a link shows.
QMap<QString, QString> stampedSnapshot(const QString &folder);

class ServicePackInstallTest : public testing::Test {
public:
    void SetUp() override;

    // Puts the old program back into the program folder, every other file in it removed but the
    // service pack.
    void writeOldProgram();

    // The installer's work folder in the program folder.
    QString work() const { return install + QStringLiteral("/SpTavrel"); }
    // Whether anything stands at the work folder's name, a link included.
    bool workStands() const;

    // A folder outside the program folder with a private file of its own (mode 0600), and
    // nothing else.
    void writeOutside() const;
    // Puts a link to the private file outside at `path` in place of what stands there.
    void linkToOutside(const QString &path) const;
    // A journal and its backup as an interrupted install would leave them, in `folder`: put
    // back, it would replace the main program.
    void plantJournal(const QString &folder, const QString &file = QStringLiteral("tavrel")) const;

    QString installedMessages() const { return install + QStringLiteral("/MessageTL.mdb"); }
    QString cabPath() const { return installer + QStringLiteral("/Ambrin18.cab"); }
    bool makePack() const { return CabinetFiles::make(cabPath(), packFiles, true); }
    QMap<QString, QString> snapshot(const QString &folder) const { return folderSnapshot(folder); }
    // The program folder without the installer's work folder and marker.
    QMap<QString, QString> programFiles() const;

    ServicePack::Outcome run(InstallTransaction::StepHook beforeEachChange = {});
    // Runs an install in a child process that is killed just before the change `change`.
    void killedBefore(const QString &change);
    // What the main program's start says of an install killed as it was about to replace its
    // second file (only the main program new), put back by the installer's next start.
    QString toldAsInterrupted() const;
    // The main program's start (with TAVREL_HOME at the program folder): says `text` once, or
    // nothing when it is empty.
    static void expectTheMainProgramToSay(const QString &text);

    QString root;
    QString install;
    QString outside;
    QString installer;
    QList<CabinetFiles::File> packFiles;
    RecordingView view;
};

// The program folder (TAVREL_HOME for the main program's start) after a whole install of the
// pack, put back to the old program: `oldSet` and `newSet` are its files before and after.
class InstalledOnceTest : public ServicePackInstallTest {
public:
    void SetUp() override;

    QMap<QString, QString> oldSet;
    QMap<QString, QString> newSet;
};
