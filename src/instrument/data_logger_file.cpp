/*
 * Builds the lines of the data-logging CSV file and writes them out. RecordLine turns one record
 * into fields ending in " ; ", HeaderLines gives the three lines written first, and the other
 * helpers give the default name and folder and the time estimates. CsvWriter writes through a
 * QSaveFile: open writes the header, writeLine adds one line in code page 1252 ending in CRLF, and
 * commit or cancel ends the file. After a failed open, a failed write or any commit the writer
 * holds no file, so writeLine and commit return false until open succeeds again.
 */
#include "instrument/data_logger_file.h"

#include "instrument/instrument_units.h"
#include "instrument/link/instrument_values.h"
#include "platform/text/cp1252.h"
#include "platform/vb/vbformat.h"

#include <QDir>
#include <QStandardPaths>

namespace DataLogger {

namespace {

const QString FieldEnd = QStringLiteral(" ; ");
const QString WholeNumber = QStringLiteral("######0");

} // namespace

QString RecordLine(std::int32_t recordNo, const DataLoggerRecord &record)
{
    // "#" shows no leading zeros, so record 7 begins "7 ; ".
    QString line = VB::format(recordNo, QStringLiteral("#####0")) + FieldEnd;
    line += VB::formatDate(modDRAVONTransfer::SecondsToDate(record.LogTime),
                           QStringLiteral("General Date"))
            + FieldEnd;
    if (record.isMeasurement()) {
        // A code outside the tables has no unit text and an empty pattern: the general format.
        const auto value = [&record](float v) {
            return InstrumentUnits::SingleInUnit(v, record.InstrumentUnit);
        };
        line += value(record.TotalValue) + FieldEnd;
        line += InstrumentUnits::DR_Array_TVUnit(record.InstrumentUnit) + FieldEnd;
        for (int n = 0; n < PairCount; ++n) {
            line += value(record.Amplitude[std::size_t(n)]) + FieldEnd;
            const double frequency = record.Frequency[std::size_t(n)];
            // FrequencyUnit 1 shows the frequency as stored; every other code multiplies it by 60.
            // Example: 49.7 with unit 1 gives "50", and with any other unit 2982 gives "2982".
            line += VB::format(record.FrequencyUnit == 1 ? frequency : frequency * 60, WholeNumber)
                    + FieldEnd;
        }
    } else if (record.StopReason == StoppedByUser) {
        line += QStringLiteral("Stoped by the user") + FieldEnd;
    } else if (record.StopReason == StoppedByLowBattery) {
        line += QStringLiteral("Stoped - LOW BATTERY") + FieldEnd;
    }
    return line;
}

QStringList HeaderLines()
{
    QString columns = QStringLiteral("Record;Date and Time;Total Value; Meas Unit;");
    for (int n = 1; n <= PairCount; ++n)
        columns += QStringLiteral("Amplitude[%1];Frequency[%1];").arg(n);
    // The column row separates with ";", while record lines use " ; ".
    return {QStringLiteral("DRAVON Data logging file"), QStringLiteral(" "), columns};
}

QString DefaultFileName(const QString &folder, const QDate &day)
{
    // Example: 5 March 2008 gives "DRLogging_05_03_2008.csv".
    return QDir(folder).filePath(QStringLiteral("DRLogging_") + day.toString(QStringLiteral("dd_MM_yyyy"))
                                 + QStringLiteral(".csv"));
}

QString DefaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return QDir::homePath();
    // A new account may not have its documents folder yet: the file's default place is made
    // rather than refused as a path that is not there.
    QDir().mkpath(documents);
    return documents;
}

QString DialogFileName(const QString &chosen)
{
    QString name = chosen.trimmed();
    // The name is trimmed before the test, and the test is not case-sensitive: "Log.CSV" stays as
    // it is, and " log " becomes "log.csv".
    if (!name.right(4).endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        name += QStringLiteral(".csv");
    return name;
}

QString DurationText(double seconds)
{
    // The seconds become a fraction of a day for the time pattern: 90 seconds is 90 / 86400 of a
    // day and reads "00:01:30".
    return VB::formatDate(seconds / 86400.0, QStringLiteral("hh:mm:ss"));
}

QString DownloadEstimate(double records)
{
    return QStringLiteral("Estimate time to download the file : ") + DurationText(records * SecondsPerRecord);
}

QString RemainingEstimate(double records)
{
    return QStringLiteral("Estimate time remaining : ") + DurationText(records * SecondsPerRecord);
}

bool CsvWriter::open(const QString &fileName)
{
    error.clear();
    // QSaveFile writes to a temporary file and puts it at fileName only when commit succeeds.
    file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly)) {
        error = file->errorString();
        // The file is dropped so that later writeLine calls return false.
        file.reset();
        return false;
    }
    for (const QString &line : HeaderLines())
        if (!writeLine(line))
            return false;
    return true;
}

bool CsvWriter::writeLine(const QString &line)
{
    if (!file)
        return false;
    const QByteArray bytes = Cp1252::encode(line) + "\r\n";
    // A short write cancels the whole file, keeping the target untouched and the error text.
    if (file->write(bytes) != bytes.size()) {
        error = file->errorString();
        cancel();
        return false;
    }
    return true;
}

bool CsvWriter::commit()
{
    if (!file)
        return false;
    // The file is dropped whether or not commit succeeds, so a second commit returns false.
    const bool done = file->commit();
    if (!done)
        error = file->errorString();
    file.reset();
    return done;
}

void CsvWriter::cancel()
{
    // cancelWriting discards what was written, so the target file stays as it was.
    if (file)
        file->cancelWriting();
    file.reset();
}

QString CsvWriter::errorString() const
{
    // The text of the last failure; only open clears it.
    return error;
}

} // namespace DataLogger
