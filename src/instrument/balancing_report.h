// The balancing report: the placeholders of a report template (RTF) filled with the values of a
// balancing file, and the texts of those values.
#pragma once

#include "instrument/balancing_files.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Balancing {

// The placeholders of each kind of report and their texts, in the order they are replaced.
// Texts are as shown to the user (locale decimal separator, degree sign), not yet RTF.
QList<QPair<QByteArray, QString>> OnePlaneValues(const OnePlaneFile &file);
QList<QPair<QByteArray, QString>> ThreePointValues(const ThreePointFile &file);

// The report: the template's text with every occurrence of each placeholder (matched with its
// case) replaced by its text written as RTF (the RTF specials escaped, characters past 7-bit
// ASCII as code-page escapes). A placeholder the template lacks is passed over.
QByteArray FillTemplate(const QByteArray &templateRtf,
                        const QList<QPair<QByteArray, QString>> &values);

// A text as RTF body text in 7-bit ASCII.
QByteArray RtfText(const QString &text);

// The time stamp as the day number the report and the note are dated with.
double DateOf(std::int32_t timeStamp);
// The date and time as the user's general date text.
QString DateText(double date);

} // namespace Balancing
