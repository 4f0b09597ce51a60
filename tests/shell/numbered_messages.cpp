/*
 * Builds a two-language messages database from number and English pairs, with "L2 #n" as the
 * second text, then selects language 2 and starts translation on it.
 */
#include "numbered_messages.h"

#include "shared/translation.h"
#include "support/message_database.h"

#include <map>

namespace NumberedMessages {

void use(const std::vector<std::pair<int, QString>> &messages)
{
    // Row 1 names the languages; a number asked for twice gets one row.
    std::map<int, QString> byNumber;
    // emplace keeps the first English text when a number repeats.
    for (const auto &[number, english] : messages)
        byNumber.emplace(number, english);
    // Row 1 is reserved for the language names, so a caller's number 1 is dropped.
    byNumber.erase(1);
    std::vector<TestMessages::Row> rows = {{1, {QStringLiteral("English"), QStringLiteral("Second")}}};
    for (const auto &[number, english] : byNumber)
        rows.push_back({number, {english, text(number)}});
    TestMessages::create(rows);
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(0);
    ModShare::InitTranslation();
}

QString text(int number) { return QStringLiteral("L2 #%1").arg(number); }

} // namespace NumberedMessages
