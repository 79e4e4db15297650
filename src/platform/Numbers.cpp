/*
 * Reads and writes the program's numbers with a comma whatever the locale. formatFixed takes its
 * digits from fixedDecimalText and only swaps the point; parseDecimal tries a fast plain-form
 * reader first and falls back to the C locale after turning a single comma into a point.
 */
#include "Numbers.h"

#include "DecimalText.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace platform::numbers {

QString formatShortest(double value)
{
    // Negative zero compares equal here too, so it also gives "0" with no sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // An exponent form such as "1e+20" has no point, so the replace leaves it as it is.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString formatFixed(double value, int decimals)
{
    QString text = QString::fromStdString(fixedDecimalText(value, decimals));
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

namespace {

// The common plain forms "17", "-3" and "4,5" (or "4.5"), read without the locale machinery: the
// scoring reads such a number from every stored result. Anything else returns nullopt here and is
// read by the general path.
std::optional<double> parsePlainDecimal(QStringView text)
{
    char buffer[32];
    // Longer text could not fit the buffer with room to spare; it goes to the general path.
    if (text.isEmpty() || text.size() >= static_cast<qsizetype>(sizeof buffer))
        return std::nullopt;
    qsizetype digitsBefore = 0;
    qsizetype digitsAfter = 0;
    bool separator = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // A separator is taken only after a digit, so ",5" goes to the general path; "-" is
            // taken only at the first position.
            ++(separator ? digitsAfter : digitsBefore);
            buffer[i] = static_cast<char>(c);
        } else if ((c == u',' || c == u'.') && !separator && digitsBefore > 0) {
            separator = true;
            buffer[i] = '.';
        } else if (c == u'-' && i == 0) {
            buffer[i] = '-';
        } else {
            return std::nullopt;
        }
    }
    // "-" or "5," alone is not a plain number; the general path decides.
    if (digitsBefore == 0 || (separator && digitsAfter == 0))
        return std::nullopt;
    double value = 0;
    // from_chars reads the point whatever the locale, and the whole buffer must be used.
    const auto [end, error] = std::from_chars(buffer, buffer + text.size(), value);
    if (error != std::errc() || end != buffer + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseDecimal(const QString& text)
{
    if (const auto plain = parsePlainDecimal(QStringView(text).trimmed()))
        return plain;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Two separators, as in "1.234,5", are rejected rather than guessed.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale reads the point and exponents such as "1e3"; the finite check below turns "inf"
    // and "nan" into nullopt.
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const long long value = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

long long roundHalfEven(double value)
{
    // nearbyint uses the current floating-point rounding mode.
    return static_cast<long long>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

} // namespace platform::numbers

namespace platform::numbers {

QString nounFor(long long count, const QString& one, const QString& many)
{
    // Any count other than exactly 1, zero and negatives included, takes the plural.
    return count == 1 ? one : many;
}

QString counted(long long count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + nounFor(count, one, many);
}

} // namespace platform::numbers
