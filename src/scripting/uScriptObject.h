#pragma once

// The base of the objects scripts see. Their methods take and return script values, so that
// every argument goes through the conversions of uScriptValues and a failure becomes a script
// error of the running engine instead of a made-up value; the host they belong to is the engine's
// owner for the current run.

#include "scripting/uScriptValues.h"

#include <QJSValue>
#include <QObject>

class QJSEngine;

// What the objects need of the script host: the engine of the current run and the way another
// object is handed to the script (behind the same case-insensitive front as the named ones).
class TScriptContext
{
public:
    virtual ~TScriptContext() = default;
    // The engine that runs now; nullptr between runs.
    virtual QJSEngine* Engine() const = 0;
    // The object as the script sees it; undefined for nullptr or without an engine.
    virtual QJSValue Wrap(QObject* object) = 0;
};

class TScriptObject : public QObject
{
    Q_OBJECT
public:
    explicit TScriptObject(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    void SetContext(TScriptContext* context) { m_context = context; }
    TScriptContext* Context() const { return m_context; }

protected:
    // Runs a method's body: an EScriptError it raises ends the call with a script error.
    template<class TBody>
    QJSValue Call(TBody&& body)
    {
        try {
            return body();
        } catch (const EScriptError& error) {
            Throw(error.Description());
            return {};
        }
    }
    void Throw(const QString& description) const;

private:
    TScriptContext* m_context = nullptr;
};
