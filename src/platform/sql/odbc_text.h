// ODBC connection texts written and read by the rules of the ODBC connection string: a value
// that holds ";", "{" or "}" is enclosed in braces, with every "}" inside doubled, so that no
// value can end its attribute early and add attributes of its own.
#pragma once

#include <QString>

namespace OdbcText {

// A value as it stands in a connection text: unchanged when it holds none of ";", "{" and "}",
// else braced.
QString value(const QString &text);

// A driver name, which is usually registered already braced ("{SQL Server}"): one braced value
// stays as it is, anything else is written as value() writes it.
QString driverValue(const QString &driver);

// The value of one attribute ("DBQ") of a connection text, its key matched without regard to
// case and blanks around the key and the value trimmed as drivers read them; a braced value
// loses its braces and has its doubled "}" made single again. Empty when the key is missing.
QString attribute(const QString &text, const QString &key);

} // namespace OdbcText
