// The data-log file: one text line per logging record with its fields ended by " ; ", the
// header lines above them, the default file name and the time estimates the window shows.
#pragma once

#include "instrument/data_logger_record.h"

#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>

namespace DataLogger {

// The seconds the estimates count for one record.
constexpr double SecondsPerRecord = 0.13;

// The line of record `recordNo`: the number, the date and time in the user's general date
// format and, for a measurement, the total, its unit and the ten amplitude and frequency pairs;
// for another record the stop reason when it has one. Every field ends with " ; ".
QString RecordLine(std::int32_t recordNo, const DataLoggerRecord &record);

// The three lines above the records: title, a single blank, the column names.
QStringList HeaderLines();

// "DRLogging_dd_mm_yyyy.csv" in `folder`, for the day `day` (taken once, so day, month and year
// come from the same date).
QString DefaultFileName(const QString &folder, const QDate &day);
// The user's documents folder, where the file goes unless the user chooses another.
QString DefaultFolder();
// The name a save dialog returned: trimmed, with ".csv" appended unless it already ends so (in
// any letter case).
QString DialogFileName(const QString &chosen);

// A number of seconds as "hh:mm:ss".
QString DurationText(double seconds);
// "Estimate time to download the file : hh:mm:ss" for `records` records.
QString DownloadEstimate(double records);
// "Estimate time remaining : hh:mm:ss" for `records` records still to come.
QString RemainingEstimate(double records);

// Writes the file through a save file: the file named appears, replacing any earlier one, only
// when every line was written and the file committed; a failure leaves the earlier file (or
// none) as it was. Lines are in the Western code page and end with CR LF.
class CsvWriter {
public:
    // Opens the save file and writes the header lines; false (see errorString) when it cannot.
    [[nodiscard]] bool open(const QString &fileName);
    [[nodiscard]] bool writeLine(const QString &line);
    // Puts the file in place; false when it could not be written.
    [[nodiscard]] bool commit();
    // Drops what was written; the named file stays as it was.
    void cancel();
    QString errorString() const;
    bool isOpen() const { return file != nullptr; }

private:
    std::unique_ptr<QSaveFile> file;
    QString error;
};

} // namespace DataLogger
