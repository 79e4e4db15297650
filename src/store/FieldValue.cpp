/*
 * Turns incoming values into the form stored for a field type, and orders stored values.
 * normalizeValue turns invalid or null input and blank text into an invalid QVariant, the empty
 * value; compareValues sorts that empty value before every other value. Text is cut to the field
 * width, integers must fit in 16 bits, and bad numbers raise StoreError instead of being stored.
 */
#include "FieldValue.h"

#include "RowStore.h"
#include "StoreError.h"
#include "platform/Numbers.h"

#include <cmath>

namespace store {

QVariant normalizeValue(const FieldDef& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Only QString input is parsed as text; other types go through QVariant's own conversions.
    const bool isText = value.typeId() == QMetaType::QString;
    switch (field.type) {
    case FieldType::Text: {
        // A double becomes text through formatShortest, and empty text is stored as empty. Longer
        // text is cut, so width 3 keeps "Kie" of "Kiel".
        QString text = value.typeId() == QMetaType::Double ? platform::numbers::formatShortest(value.toDouble())
                                                           : value.toString();
        if (text.isEmpty())
            return {};
        if (text.size() > field.width)
            text.truncate(field.width);
        return text;
    }
    case FieldType::Int16: {
        long long number = 0;
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto parsed = platform::numbers::parseInteger(value.toString());
            if (!parsed)
                throw StoreError(QStringLiteral("Ungültiger ganzzahliger Wert \"%1\" für das Feld %2")
                                     .arg(value.toString(), field.name));
            number = *parsed;
        } else if (value.typeId() == QMetaType::Double) {
            // Doubles round to the nearest integer, halves away from zero, so 2.5 becomes 3 and
            // -2.5 becomes -3.
            number = static_cast<long long>(std::llround(value.toDouble()));
        } else {
            number = value.toLongLong();
        }
        // The 16-bit range is checked for every source, so 40000 throws with the value in the
        // message.
        if (number < -32768 || number > 32767)
            throw StoreError(QStringLiteral("Der Wert %1 ist für das Feld %2 zu groß").arg(number).arg(field.name));
        return QVariant(static_cast<int>(number));
    }
    case FieldType::Bool:
        if (isText) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            // "1", "true" or "J", in any case, give true; any other non-blank text gives false.
            return QVariant(t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                            t.compare(QLatin1String("J"), Qt::CaseInsensitive) == 0);
        }
        return QVariant(value.toBool());
    case FieldType::Float: {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto parsed = platform::numbers::parseDecimal(value.toString());
            if (!parsed)
                throw StoreError(
                    QStringLiteral("Ungültiger Zahlenwert \"%1\" für das Feld %2").arg(value.toString(), field.name));
            return QVariant(*parsed);
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Non-text input must convert and be finite, so NaN or infinity throws.
        if (!ok || !std::isfinite(number))
            throw StoreError(QStringLiteral("Ungültiger Zahlenwert für das Feld %1").arg(field.name));
        return QVariant(number);
    }
    }
    return {};
}

int compareValues(const QVariant& a, const QVariant& b, FieldType type)
{
    // Empty sorts before any value, and two empties compare equal.
    const bool aNull = !a.isValid();
    const bool bNull = !b.isValid();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    switch (type) {
    case FieldType::Text:
        // Stored texts are compared as they are held, without a converted copy.
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return QString::compare(*static_cast<const QString*>(a.constData()),
                                    *static_cast<const QString*>(b.constData()), Qt::CaseSensitive);
        return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    case FieldType::Int16:
    case FieldType::Bool: {
        // Two ints are compared directly; any other pair, such as a stored bool, is widened to
        // long long with true as 1.
        if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int) {
            const int x = *static_cast<const int*>(a.constData());
            const int y = *static_cast<const int*>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const long long x = a.toLongLong();
        const long long y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
    return 0;
}

} // namespace store
