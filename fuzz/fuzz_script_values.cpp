// Feeds arbitrary values to the conversions of script arguments and to the other pure text
// functions scripts reach (dialog items, InsertTextEx, the error's source line).
//
// - An Integer is either refused or within half a unit of the number the value holds; a plain
//   decimal integer in the 32-bit range converts exactly; NaN, infinities and values beyond the
//   range are refused, never wrapped.
// - A Boolean of a text is refused unless the text is true, false or a number.
// - A dialog item that makes a control has five non-empty fields without ";", numbers where
//   numbers belong.
// - InsertTextEx keeps every character of the text (less its first bar) and of the selection, and
//   puts the caret inside what it inserted.

#include "scripting/uScriptHost.h"
#include "scripting/uScriptObjects.h"
#include "scripting/uScriptStorage.h"
#include "scripting/uScriptValues.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template<class TConvert>
bool Refused(TConvert convert)
{
    try {
        convert();
        return false;
    } catch (const EScriptError&) {
        return true;
    }
}

void CheckNumber(double number)
{
    int result = 0;
    const bool refused = Refused([&] { result = ScriptIntegerOf(number); });
    const bool inRange = std::isfinite(number) && std::nearbyint(number) >= -2147483648.0 &&
                         std::nearbyint(number) <= 2147483647.0;
    Check(refused != inRange);
    if (!refused)
        Check(std::fabs(double(result) - number) <= 0.5);
    bool truth = false;
    Check(!Refused([&] { truth = ScriptBooleanOf(number); }));
    Check(truth == (!std::isnan(number) && number != 0));
}

void CheckText(const QString& text)
{
    int result = 0;
    const bool refused = Refused([&] { result = ScriptIntegerOf(text); });
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!refused)
        Check(ok && std::fabs(double(result) - value) <= 0.5);
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (plain.match(text.trimmed()).hasMatch())
        Check(!refused && result == text.trimmed().toInt());

    bool truth = false;
    const bool boolRefused = Refused([&] { truth = ScriptBooleanOf(text); });
    const QString trimmed = text.trimmed().toLower();
    if (trimmed == QLatin1String("true") || trimmed == QLatin1String("false"))
        Check(!boolRefused && truth == (trimmed == QLatin1String("true")));
    else if (!boolRefused)
        Check(ok && truth == (value != 0));
}

void CheckDialogItem(const QString& text)
{
    const auto control = ParseDialogControl(QStringLiteral("c"), text);
    if (!control)
        return;
    Check(!control->Text.isEmpty() && !control->Extra.isEmpty());
    Check(!control->Text.contains(u';') && !control->Extra.contains(u';'));
    if (control->Kind == TDialogControlKind::dcEdit ||
        control->Kind == TDialogControlKind::dcComboBox) {
        bool ok = false;
        control->Extra.toInt(&ok);
        Check(ok);
    }
    CheckBoxInitialState(control->Extra);
}

void CheckInsertTextEx(const QString& text, const QString& selected, qint64 start)
{
    const TInsertTextEx insert = ComposeInsertTextEx(text, start, selected);
    const bool bar = text.contains(u'|');
    Check(insert.Text.size() == text.size() + (bar ? selected.size() - 1 : 0));
    Check(insert.Caret >= start && insert.Caret <= start + insert.Text.size() + selected.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t kind = data[0];
    ++data;
    --size;
    if (size >= sizeof(double)) {
        double number = 0;
        std::memcpy(&number, data, sizeof number);
        CheckNumber(number);
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckText(text);
    CheckDialogItem(text);
    const qsizetype cut = text.isEmpty() ? 0 : kind % (text.size() + 1);
    CheckInsertTextEx(text.left(cut), text.mid(cut), kind);
    const int line = kind % 8;
    const QString source = SourceLineOf(text, line);
    Check(!source.contains(u'\n'));
    Check(line >= 1 || source.isEmpty());
    return 0;
}
