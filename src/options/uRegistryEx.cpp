/*
 * Converts a TFontSpec to and from one comma-separated string and wraps the TRegistry readers so
 * that any thrown std::exception becomes a caller-given default. StringToFont consumes the string
 * from the left, cutting off each field once it is applied; ReadFontDef feeds it a stored string,
 * and WriteFont stores FontToString's output, its inverse. SteppedFontSize moves a font size one
 * step within fixed limits.
 */
#include "options/uRegistryEx.h"

#include <algorithm>
#include <cmath>

namespace
{
[[noreturn]] void FailFontString()
{
    throw EFontConversionError(cInvalidFontString);
}

// Trims, then parses in base 10; any leftover character makes the conversion fail and raises
// EFontConversionError quoting the untrimmed text.
int ToInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EFontConversionError("'" + text.toStdString() + "' is not a valid integer value");
    return value;
}
} // namespace

QString FontToString(const TFontSpec& font)
{
    // Each style flag becomes one digit, in the order bold, italic, underline, strikeout; bold
    // with underline gives "1010".
    auto digit = [](bool set) { return set ? QLatin1Char('1') : QLatin1Char('0'); };
    return font.Name + QLatin1Char(',') + QString::number(font.Size) + QLatin1Char(',') +
           digit(font.Bold) + digit(font.Italic) + digit(font.Underline) + digit(font.StrikeOut) +
           QLatin1Char(',') + QString::number(font.Color) + QLatin1Char(',') +
           QString::number(font.Charset);
}

void StringToFont(const QString& text, TFontSpec& font)
{
    QString rest = text;
    qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        FailFontString();
    font.Name = rest.left(comma);
    rest.remove(0, comma + 1);

    comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        FailFontString();
    font.Size = ToInteger(rest.left(comma));
    rest.remove(0, comma + 1);

    // The style field must be exactly four characters followed by a comma, which also makes
    // rest[0] to rest[3] valid; "Arial,9,0000" with nothing after the style fails here, but
    // "Arial,9,0000," passes and then stops at the next check. Any character other than '1' counts
    // as off.
    if (rest.indexOf(QLatin1Char(',')) != 4)
        FailFontString();
    font.Bold = rest[0] == QLatin1Char('1');
    font.Italic = rest[1] == QLatin1Char('1');
    font.Underline = rest[2] == QLatin1Char('1');
    font.StrikeOut = rest[3] == QLatin1Char('1');
    rest.remove(0, 5);

    comma = rest.indexOf(QLatin1Char(','));
    // With no comma after the colour field, colour and character set keep their earlier values.
    if (comma < 0)
        return;
    bool ok = false;
    // Unlike size and charset, a colour that is not a number does not raise: it becomes 0.
    const TColor color = rest.left(comma).trimmed().toInt(&ok, 10);
    font.Color = ok ? color : 0;
    rest.remove(0, comma + 1);

    // The character set must parse and lie in 0..255; "…,0,256" raises after the colour has
    // already been applied.
    const int charset = ToInteger(rest);
    if (charset < 0 || charset > 255)
        throw EFontConversionError("character set out of range: " + rest.toStdString());
    font.Charset = charset;
}

TRegistryEx::TRegistryEx(TSettingsStore& store)
    : TRegistry(store)
{
}

bool TRegistryEx::ReadBoolDef(const QString& name, bool def)
{
    try {
        // Any std::exception from ReadBool, whether the value is missing or of the wrong type,
        // yields def.
        return ReadBool(name);
    } catch (const std::exception&) {
        return def;
    }
}

qint32 TRegistryEx::ReadIntegerDef(const QString& name, qint32 def)
{
    try {
        return ReadInteger(name);
    } catch (const std::exception&) {
        return def;
    }
}

QString TRegistryEx::ReadStringDef(const QString& name, const QString& def)
{
    try {
        const QString value = ReadString(name);
        // An empty stored string also yields def, so an empty value cannot be told apart from a
        // missing one.
        return value.isEmpty() ? def : value;
    } catch (const std::exception&) {
        return def;
    }
}

double TRegistryEx::ReadFloatDef(const QString& name, double def)
{
    try {
        const double value = ReadFloat(name);
        // NaN or infinity from the store yields def, as a failed read does.
        return std::isfinite(value) ? value : def;
    } catch (const std::exception&) {
        return def;
    }
}

TFontSpec& TRegistryEx::ReadFontDef(const QString& name, TFontSpec& font)
{
    try {
        // Fields applied before the failure stay in font, so the caller's font acts as the default
        // only for the fields not yet reached.
        StringToFont(ReadString(name), font);
    } catch (const std::exception&) {
        // The fields applied before the failure stay.
    }
    return font;
}

void TRegistryEx::WriteFont(const QString& name, const TFontSpec& font)
{
    WriteString(name, FontToString(font));
}

void TRegistryEx::WriteStringSafe(const QString& name, const QString& text)
{
    try {
        // Any std::exception from the write is swallowed; the caller gets no sign of the failure.
        WriteString(name, text);
    } catch (const std::exception&) {
    }
}

// A size already at or past the limit it is moving towards is returned unchanged (60 with +1 stays
// 60); otherwise the result is clamped, so 60 with -1 gives 50 and 3 with +1 gives 6.
int SteppedFontSize(int size, int delta)
{
    if ((delta > 0 && size >= cLargestSteppedFont) || (delta < 0 && size <= cSmallestSteppedFont))
        return size;
    return std::clamp(size + delta, cSmallestSteppedFont, cLargestSteppedFont);
}
