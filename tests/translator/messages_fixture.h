// A main program's folder for the translators' editor: its Tavrel.ini and a small messages
// database with the language names in row 1, messages of two windows, one of no window and one
// of a window that does not exist.
#pragma once

#include "support/file_bytes.h"
#include "support/message_database.h"

#include <QDir>
#include <gtest/gtest.h>

namespace TranslatorFixture {

inline const QByteArray DefaultIni = "; settings\r\n[General]\r\nLanguage=1\r\nMessageLvx=x\r\n";

inline QString messagesPath(const QString &folder) { return folder + QStringLiteral("/MessageTL.mdb"); }

inline void makeMainProgram(const QString &folder, const QByteArray &ini = DefaultIni)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(FileBytes::write(folder + QStringLiteral("/Tavrel.ini"), ini));
    const auto text = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
    ASSERT_TRUE(TestMessages::create(
        {{1, {text("English"), text("Deutsch"), text("Français"), text("Italiano"),
              text("Español"), text("Română")}},
         {2, {text("Open"), text("Öffnen")}},
         {3, {text("Save 'all' 100%"), QVariant(), text("Enregistrer")}},
         {12, {text("Twelve"), text("Zwölf")}},
         {13, {text("Hidden"), text("Versteckt")}},
         {20, {text("Find abc here"), text("xABCy")}},
         {21, {text("Next abc"), text("aBc again")}}},
        messagesPath(folder)));
    ASSERT_TRUE(TestMessages::exec(
        messagesPath(folder),
        {QStringLiteral("INSERT INTO FormTable (FormID, Description) VALUES (1, 'General')"),
         QStringLiteral("INSERT INTO FormTable (FormID, Description) VALUES (2, 'Main window')"),
         QStringLiteral("UPDATE Translate SET FormNameID = 1"),
         QStringLiteral("UPDATE Translate SET FormNameID = 2 WHERE NrCrt IN (3, 20)"),
         QStringLiteral("UPDATE Translate SET FormNameID = 0 WHERE NrCrt = 12"),
         QStringLiteral("UPDATE Translate SET FormNameID = 9 WHERE NrCrt = 13")}));
}

} // namespace TranslatorFixture
