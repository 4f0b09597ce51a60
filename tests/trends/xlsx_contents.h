// What a written .xlsx book holds, read with the unzip program: its member names and members.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace XlsxContents {

// Runs a program to its end (at most `seconds`) and returns its standard output; a program
// that fails or does not end fails the test.
inline QByteArray run(const QString &program, const QStringList &arguments, int seconds = 30)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// One member of the book, such as "xl/workbook.xml".
inline QByteArray member(const QString &book, const QString &name)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), book, name});
}

// The names of the pictures of the book (xl/media/image1.png, ...).
inline QStringList pictures(const QString &book)
{
    const QString listing =
        QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-l"), book}));
    static const QRegularExpression media(QStringLiteral("xl/media/image\\d+\\.png"));
    QStringList names;
    for (auto it = media.globalMatch(listing); it.hasNext();)
        names << it.next().captured();
    return names;
}

} // namespace XlsxContents
