// The logging-record reader takes any bytes: it reads a record only from as many bytes as its
// kind needs, and the line of what it read has the fields its kind gives.
#include "data_logger_fuzz.h"

#include "instrument/data_logger_file.h"
#include "instrument/data_logger_record.h"

#include <QStringList>

const char *checkLoggerRecordOnce(const QByteArray &input)
{
    using namespace DataLogger;
    const auto record = ReadLoggerRecord(input);
    const bool measurement = !input.isEmpty() && (std::uint8_t(input[0]) & 0xC0) == 0xC0;
    const bool enough = input.size() >= (measurement ? MeasurementSize : RecordHeaderSize);
    if (record.has_value() != enough)
        return enough ? "a record long enough was refused" : "a record shorter than its kind was read";
    if (!record)
        return nullptr;
    if (record->RecordKind > 3 || record->StopReason > 7 || record->FrequencyUnit > 3
        || record->InstrumentUnit > 63)
        return "a field lies outside its bits";
    if (record->isMeasurement() != measurement)
        return "the record kind is not that of the first byte";
    const QString line = RecordLine(1, *record);
    if (!line.startsWith(QStringLiteral("1 ; ")) || !line.endsWith(QStringLiteral(" ; ")))
        return "the line does not start with the number or end with its separator";
    const qsizetype fields = line.count(QStringLiteral(" ; "));
    if (measurement ? fields != 24 : fields < 2 || fields > 3)
        return "the line has not the fields of its kind";
    return nullptr;
}
