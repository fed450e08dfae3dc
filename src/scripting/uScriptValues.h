#pragma once

// How the values a script passes become the string, Integer and Boolean arguments of the object
// model's methods, the way an automation call coerces them. A value that cannot become the type
// asked for ends the call with a script error (EScriptError) instead of passing a made-up value.
//
// The rules, by what the script passed:
//   string:  JavaScript's own text of the value (numbers as String() writes them, true and false,
//            undefined and null as the empty text).
//   Integer: numbers round half to even; a text holding a number (blanks around it allowed) counts
//            as that number; true is 1, false, null and undefined are 0; anything else, NaN, and
//            values beyond the 32-bit range are errors.
//   Boolean: numbers are true when non-zero; the texts "true" and "false" in any letter case, or
//            a text holding a number; null and undefined are false; anything else is an error.

#include <QString>
#include <QVariant>
#include <stdexcept>

class QJSValue;

// A failure that ends the running method with a script error of this description.
class EScriptError : public std::runtime_error
{
public:
    explicit EScriptError(const QString& description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }
    QString Description() const { return m_description; }

private:
    QString m_description;
};

QString ScriptString(const QJSValue& value);
int ScriptInteger(const QJSValue& value);
bool ScriptBoolean(const QJSValue& value);

// The same rules on a plain value (what the engine's value holds), so they can be used and tested
// without an engine: a QString, a double, a bool, or an invalid QVariant for undefined.
int ScriptIntegerOf(const QVariant& value);
bool ScriptBooleanOf(const QVariant& value);
