// A messages database whose second language reads "L2 #<number>" for each number asked for,
// so that tests see which message number a text came from.
#pragma once

#include <QString>
#include <vector>

namespace NumberedMessages {

// Creates the database with the English texts and their numbers, chooses the second language
// and opens it.
void use(const std::vector<std::pair<int, QString>> &messages);

// The text the second language gives for a number.
QString text(int number);

} // namespace NumberedMessages
