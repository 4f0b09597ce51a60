// Reads the expected statements of a server build, kept one a line beside the tests.
#pragma once

#include <QFile>
#include <QStringList>

inline QStringList statementFixture(const char *fileName)
{
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/tests/database/schema/") + QLatin1String(fileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
