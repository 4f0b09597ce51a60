// A disk that takes renamed files but fails every flush of a folder while one of these lives, as
// a failing disk would: the file a durable replacement renamed stands at its new name, and the
// folder's flush reports the error.
#pragma once

#include "platform/system/durable_rename.h"

#include <QString>

class FailingFolderFlush {
public:
    FailingFolderFlush() : previous(Platform::ReplaceFolderFlusher(&fail)) {}
    ~FailingFolderFlush() { Platform::ReplaceFolderFlusher(previous); }
    FailingFolderFlush(const FailingFolderFlush &) = delete;
    FailingFolderFlush &operator=(const FailingFolderFlush &) = delete;

    // The reason the flush of `folder` gives.
    static QString reason(const QString &folder)
    {
        return folder + QStringLiteral(" cannot be written to the disk: Input/output error");
    }

private:
    static bool fail(const QString &folder, QString *error)
    {
        if (error)
            *error = reason(folder);
        return false;
    }

    Platform::FolderFlusher previous;
};
