// A working file that is to take another file's place: made exclusively beside it under a name
// no one can predict, and known by its identity, so that only the file made here ever takes the
// other file's name and a link planted in the folder is never written through.
#pragma once

#include "platform/system/file_identity.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

namespace Platform {

class WorkingFile {
public:
    // Makes "<beside><infix><random letters and digits><suffix>" in the folder of `beside`, with
    // the owner's permissions only. A name that exists already (a link among them) is never
    // opened: another one is drawn. Null with the system's reason in `error` when the folder
    // cannot take it.
    static std::unique_ptr<WorkingFile> Make(const QString &beside, const QString &infix,
                                             int randomLength, const QString &suffix,
                                             QString *error);

    // Unless it was put in place, the file goes, with the files the engine may have left beside
    // it (see removesAlso); a name that no longer stands for the file made here stays as it is.
    ~WorkingFile();
    WorkingFile(const WorkingFile &) = delete;
    WorkingFile &operator=(const WorkingFile &) = delete;

    const QString &path() const { return m_path; }
    // The open handle of the file, which keeps its identity for as long as it lives.
    int handle() const { return m_handle; }

    // Names beside the file, each its name and one of `suffixes` ("-journal"), that go with it.
    void removesAlso(const QStringList &suffixes) { m_companions = suffixes; }

    // Whether the name still stands for the regular file made here: not a link, not another file
    // put in its place, not removed.
    bool isStillOurs() const;

    // The file took another name: nothing of it is to be removed any more.
    void placed() { m_placed = true; }

    // Gives the file up at once (see the destructor); nothing after it.
    void remove();

    // Whether `path` is a working file this program still works on.
    static bool IsLive(const QString &path);

private:
    WorkingFile(QString path, int handle, FileIdentity identity);

    QString m_path;
    QStringList m_companions;
    int m_handle = -1;
    FileIdentity m_identity;
    bool m_placed = false;
    bool m_removed = false;
};

// Removes from `folder` what runs stopped before their end (a kill, a power loss) left there:
// the regular files whose whole name matches `shape`, that are no working file of this program
// and that no other process holds open (another run still filling its file). A link is left as
// it is, and what it points to is never touched.
void RemoveLeftoverWorkingFiles(const QString &folder, const QRegularExpression &shape);

// The random part of a working file's name: letters and digits from the system's random source.
QString UnpredictableName(int length);

} // namespace Platform
