// Small messages databases made by tests and the Tavrel.ini keys that choose them. Linking this
// file also resets the translation state between tests.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace TestMessages {

// One row of Translate: the message number and the texts of Lang1, Lang2, ...; an invalid
// QVariant is Null, and languages left out are Null.
struct Row {
    int number;
    QVariantList texts;
};

// MessageTL.mdb in the test's program folder, where Tavrel.ini points by default.
QString defaultPath();

// Creates a messages database (tables Translate and FormTable) holding `rows`.
bool create(const std::vector<Row> &rows, const QString &path = defaultPath());

// Runs statements on a database file, for fixtures that need more than create() gives.
bool exec(const QString &path, const QStringList &statements);

// One value of the row of a message, read on a connection of its own.
QVariant value(int number, const QString &column, const QString &path = defaultPath());

// The number of rows of Translate.
int count(const QString &path = defaultPath());

// Sets a key of [General] in the program folder's Tavrel.ini.
void setIniKey(const QString &key, const QString &value);
// Chooses a language and a translate mode in Tavrel.ini.
void useLanguage(int language, int translateMode = 0);

} // namespace TestMessages
