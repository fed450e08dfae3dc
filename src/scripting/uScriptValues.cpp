/*
 * Script values reach the object model's methods through two layers. The QJSValue entry points
 * first reduce an engine value to a plain QVariant with PlainValue. ScriptIntegerOf and
 * ScriptBooleanOf then apply the rules to that variant, so the rules can be tested with variants
 * alone. Texts pass through NumberOfText before they count as numbers, and every Integer goes
 * through IntegerOfNumber for rounding and the range check. Each refusal throws EScriptError with
 * "Type mismatch" or "Overflow".
 */
#include "scripting/uScriptValues.h"

#include <QJSValue>
#include <cmath>
#include <limits>

namespace
{
// NaN has no integer and is refused outright. An infinity survives nearbyint and fails the range
// test below as "Overflow".
int IntegerOfNumber(double number)
{
    if (std::isnan(number))
        throw EScriptError(QStringLiteral("Type mismatch"));
    // Half to even, as automation coerces a floating-point value to an integer.
    const double rounded = std::nearbyint(number);
    // The test runs on the rounded double before the cast, because casting an out-of-range double
    // to int is undefined. For example, 2147483647.4 rounds to 2147483647 and passes, while
    // 2147483647.5 rounds half to even to 2147483648 and is an overflow.
    if (rounded < double(std::numeric_limits<int>::min()) ||
        rounded > double(std::numeric_limits<int>::max()))
        throw EScriptError(QStringLiteral("Overflow"));
    return int(rounded);
}

// A text holding a decimal number (a sign, digits, a fraction, an exponent), blanks around it.
bool NumberOfText(const QString& text, double& number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return false;
    bool ok = false;
    number = trimmed.toDouble(&ok);
    return ok;
}
} // namespace

int ScriptIntegerOf(const QVariant& value)
{
    // Wide and unsigned integers go through double, so a value such as 2^40 ends as "Overflow"
    // rather than being truncated.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        double number = 0;
        if (!NumberOfText(value.toString(), number))
            throw EScriptError(QStringLiteral("Type mismatch"));
        return IntegerOfNumber(number);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return IntegerOfNumber(value.toDouble());
    default:
        throw EScriptError(QStringLiteral("Type mismatch"));
    }
}

bool ScriptBooleanOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // The words are checked before the number rule, so " TRUE " is true after trimming, while
        // "yes" is a type mismatch.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double number = 0;
        if (!NumberOfText(text, number))
            throw EScriptError(QStringLiteral("Type mismatch"));
        return number != 0;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN counts as false here, while the Integer rule refuses it.
        return !std::isnan(number) && number != 0;
    }
    default:
        throw EScriptError(QStringLiteral("Type mismatch"));
    }
}

namespace
{
QVariant PlainValue(const QJSValue& value)
{
    if (value.isUndefined())
        return {};
    if (value.isNull())
        return QVariant::fromValue(nullptr);
    if (value.isBool())
        return value.toBool();
    if (value.isNumber())
        return value.toNumber();
    if (value.isString())
        return value.toString();
    // Objects, arrays, functions: nothing an Integer or Boolean can be made of.
    return QVariant::fromValue(QStringList());
}
} // namespace

QString ScriptString(const QJSValue& value)
{
    // Without this check, toString would give the texts "undefined" and "null".
    if (value.isUndefined() || value.isNull())
        return {};
    return value.toString();
}

int ScriptInteger(const QJSValue& value)
{
    return ScriptIntegerOf(PlainValue(value));
}

bool ScriptBoolean(const QJSValue& value)
{
    return ScriptBooleanOf(PlainValue(value));
}
