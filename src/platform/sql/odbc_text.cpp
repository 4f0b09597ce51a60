#include "platform/sql/odbc_text.h"

namespace OdbcText {

namespace {

bool needsBraces(const QString &text)
{
    return text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('{'))
        || text.contains(QLatin1Char('}'));
}

// The end of a braced value that opens at `open`: the index of its closing "}", or -1 when it
// is never closed. A doubled "}" inside stands for one.
qsizetype closingBrace(const QString &text, qsizetype open)
{
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('}'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

QString value(const QString &text)
{
    if (!needsBraces(text))
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString driverValue(const QString &driver)
{
    if (driver.startsWith(QLatin1Char('{')) && closingBrace(driver, 0) == driver.size() - 1)
        return driver;
    return value(driver);
}

QString attribute(const QString &text, const QString &key)
{
    const QString wanted = key.trimmed();
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), at);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
        if (equals < 0)
            return {};
        if (semicolon >= 0 && semicolon < equals) {
            at = semicolon + 1;   // a part without "=" (an empty one, say)
            continue;
        }
        const QString name = text.mid(at, equals - at).trimmed();

        // The value: braced up to its closing brace, else up to the next ";".
        qsizetype start = equals + 1;
        while (start < text.size() && text.at(start) == QLatin1Char(' '))
            ++start;
        QString found;
        qsizetype end = 0;
        const qsizetype close =
            start < text.size() && text.at(start) == QLatin1Char('{') ? closingBrace(text, start)
                                                                      : -1;
        if (close >= 0) {
            found = text.mid(start + 1, close - start - 1);
            found.replace(QStringLiteral("}}"), QStringLiteral("}"));
            end = text.indexOf(QLatin1Char(';'), close);
        } else {
            end = text.indexOf(QLatin1Char(';'), equals);
            found = text.mid(equals + 1, end < 0 ? -1 : end - equals - 1).trimmed();
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return found;
        if (end < 0)
            return {};
        at = end + 1;
    }
    return {};
}

} // namespace OdbcText
