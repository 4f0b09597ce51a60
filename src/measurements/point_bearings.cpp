#include "measurements/point_bearings.h"

#include "platform/sql/connection.h"

#include <cmath>
#include <optional>

namespace modDatabase {

namespace {

// A quotient, or nothing when the divisor is 0 or the result is no finite number.
std::optional<double> quotient(double dividend, double divisor)
{
    if (divisor == 0)
        return std::nullopt;
    const double result = dividend / divisor;
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

// A quotient stored in a single-precision field: nothing as well when it does not fit.
std::optional<float> singleQuotient(double dividend, double divisor)
{
    const std::optional<double> result = quotient(dividend, divisor);
    if (!result || !std::isfinite(float(*result)))
        return std::nullopt;
    return float(*result);
}

// Stores a derived value, 0 when it could not be computed; false then.
bool store(float &field, std::optional<float> value)
{
    field = value.value_or(0.0F);
    return value.has_value();
}

// The producer and type texts: trimmed, "-" for a "0" or an empty text.
QString bearingText(const QString &stored)
{
    const QString text = stored.trimmed();
    return text.isEmpty() || text == QLatin1String("0") ? QStringLiteral("-") : text;
}

// One column of the point row; nothing when the column is missing or empty.
std::optional<QVariant> columnValue(const ResultSet &row, const QString &name)
{
    const int column = row.columnIndex(name);
    if (column < 0)
        return std::nullopt;
    QVariant value = row.value(0, column);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value;
}

std::optional<double> numberColumn(const ResultSet &row, const QString &name)
{
    const std::optional<QVariant> value = columnValue(row, name);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Reads bearing `k` (1 to 4) of the point row into `bearing`; false at the first column that is
// missing, empty or no number where one belongs, leaving `bearing` as it was.
[[nodiscard]] bool readBearing(const ResultSet &row, int k, BearingData &bearing)
{
    const QString digit = QString::number(k);
    const std::optional<QVariant> producer =
        columnValue(row, QStringLiteral("BearProducer") + digit);
    const std::optional<QVariant> type = columnValue(row, QStringLiteral("BearType") + digit);
    const std::optional<double> bpfo = numberColumn(row, QStringLiteral("CoefBPFO") + digit);
    const std::optional<double> bpfi = numberColumn(row, QStringLiteral("CoefBPFI") + digit);
    const std::optional<double> bsf = numberColumn(row, QStringLiteral("CoefBSF") + digit);
    const std::optional<double> ftf = numberColumn(row, QStringLiteral("CoefFTF") + digit);
    const std::optional<double> inner = numberColumn(row, QStringLiteral("BearInner") + digit);
    if (!producer || !type || !bpfo || !bpfi || !bsf || !ftf || !inner)
        return false;
    BearingData read;
    read.Producer = bearingText(producer->toString());
    read.Type = bearingText(type->toString());
    read.BPFO = *bpfo;
    read.BPFI = *bpfi;
    read.BSF = *bsf;
    read.FTF = *ftf;
    read.BearInner = *inner != 0;
    DeriveBearingGeometry(read);
    bearing = read;
    return true;
}

} // namespace

void DeriveBearingGeometry(BearingData &b)
{
    b.FTF2 = 0;
    b.BSF2 = 0;
    b.ContactRatio = b.DiameterRatio = b.ContactCosine = b.RollingElements = 0;
    if (b.BPFO == 0 || b.BPFI == 0 || b.BSF == 0 || b.FTF == 0)
        return;

    // Each value is kept at its field's precision before the next one uses it.
    bool derived = store(b.ContactRatio, singleQuotient(b.BPFI - b.BPFO, b.BPFI + b.BPFO));
    const double ratio = b.ContactRatio;
    derived &= store(b.DiameterRatio, singleQuotient(1 - ratio * ratio, 2 * b.BSF));
    derived &= store(b.ContactCosine, singleQuotient(b.ContactRatio, b.DiameterRatio));
    derived &= store(b.RollingElements, singleQuotient(2 * b.BPFO, 1 - ratio));
    if (!derived)
        return;

    // The product and the cage coefficients are single-precision values.
    const float p = b.DiameterRatio * b.ContactCosine;
    const double pSquared = double(p) * double(p);
    const double twiceDiameter = double(2.0F * b.DiameterRatio);
    const std::optional<double> spinInner = quotient(1 - pSquared, twiceDiameter);
    const std::optional<double> spinOuter = quotient(pSquared + 1, twiceDiameter);
    if (!spinInner || !spinOuter)
        return;
    const double cageInner = float((1.0F - p) / 2.0F);
    if (b.BearInner) {
        b.FTF = b.FTF2 = cageInner;
        b.BSF = b.BSF2 = *spinInner;
    } else {
        b.FTF = float((p + 1.0F) / 2.0F);
        b.BSF = *spinOuter;
        b.FTF2 = cageInner;
        b.BSF2 = *spinInner;
    }
}

bool GetPointBearings(Connection &connection, std::int32_t pointId, PointBearingArray &bearings)
{
    const std::optional<ResultSet> row =
        connection.query(QStringLiteral(" SELECT * FROM Point  WHERE PointID=?"), {pointId});
    if (!row || row->isEmpty())
        return false;
    for (int k = 1; k <= int(bearings.size()); ++k)
        if (!readBearing(*row, k, bearings[std::size_t(k - 1)]))
            return false;
    return true;
}

} // namespace modDatabase
