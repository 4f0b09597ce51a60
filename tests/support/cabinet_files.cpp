/*
 * Builds cabinets by writing each file of the test under a temporary folder and running gcab there
 * with the files' relative names. patch then alters bytes of a finished cabinet in place.
 */
#include "support/cabinet_files.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CabinetFiles {

bool make(const QString &cabPath, const QList<File> &files, bool zip)
{
    // The temporary folder and its files are removed when make returns, after gcab has read them.
    QTemporaryDir source;
    QStringList arguments{QStringLiteral("-c")};
    if (zip)
        arguments << QStringLiteral("-z");
    arguments << QFileInfo(cabPath).absoluteFilePath();
    for (const File &file : files) {
        QString relative = file.first;
        // Backslashes become slashes, so the file lands in nested folders and gcab is given that
        // relative form.
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString path = source.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!FileBytes::write(path, file.second)) {
            ADD_FAILURE() << "cannot write " << path.toStdString();
            return false;
        }
        arguments << relative;
    }
    QProcess gcab;
    gcab.setWorkingDirectory(source.path());
    // Merged channels let the failure message carry gcab's errors as well as its output.
    gcab.setProcessChannelMode(QProcess::MergedChannels);
    gcab.start(QStringLiteral("gcab"), arguments);
    // A run past 30 seconds, a crash and a nonzero exit code all count as failure.
    if (!gcab.waitForFinished(30000) || gcab.exitStatus() != QProcess::NormalExit
        || gcab.exitCode() != 0) {
        ADD_FAILURE() << "gcab failed: " << gcab.readAll().toStdString();
        return false;
    }
    return true;
}

bool patch(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = FileBytes::read(path);
    const qsizetype at = bytes.indexOf(from);
    // Only equal lengths are accepted, so nothing after the match moves within the file.
    if (at < 0 || from.size() != to.size())
        return false;
    bytes.replace(at, from.size(), to);
    return FileBytes::write(path, bytes);
}

} // namespace CabinetFiles
