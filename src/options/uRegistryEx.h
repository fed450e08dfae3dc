#pragma once

// The store access object of the option groups: readers that fall back to a default instead of
// raising, and the one-string form of a font.

#include "platform/uColors.h"
#include "platform/uFontSpec.h"
#include "platform/uSettingsStore.h"

#include <QString>
#include <stdexcept>

// Increase Font and Decrease Font step one point within these limits.
inline constexpr int cSmallestSteppedFont = 6;
inline constexpr int cLargestSteppedFont = 50;
// The size Increase Font (delta 1) or Decrease Font (delta -1) gives; a size at or beyond the
// limit it moves towards stays as it is.
int SteppedFontSize(int size, int delta);

// Raised by StringToFont for a malformed font string or a field that is not a number.
class EFontConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr char cInvalidFontString[] = "Invalid string to font conversion";

// "Name,Size,BIUS,Color,Charset", e.g. "Courier New,10,0000,-16777208,1".
QString FontToString(const TFontSpec& font);
// Applies the fields of text to font one after another, so a failure (EFontConversionError)
// leaves the fields before it applied. Without the last two fields colour and character set keep
// their values; a colour that is not a number reads as 0.
void StringToFont(const QString& text, TFontSpec& font);

class TRegistryEx : public TRegistry
{
public:
    explicit TRegistryEx(TSettingsStore& store = TSettingsStore::Instance());

    // Each returns def when the value is missing or cannot be read as that type.
    bool ReadBoolDef(const QString& name, bool def);
    qint32 ReadIntegerDef(const QString& name, qint32 def);
    QString ReadStringDef(const QString& name, const QString& def); // also def when empty
    double ReadFloatDef(const QString& name, double def);           // also def when not finite
    // Applies the stored string to font and returns it; on a failure font keeps the fields that
    // were applied before it.
    TFontSpec& ReadFontDef(const QString& name, TFontSpec& font);

    void WriteFont(const QString& name, const TFontSpec& font);
    void WriteStringSafe(const QString& name, const QString& text); // a failed write is ignored
};
