/*
 * Throws a generic script error on the current run's engine; between runs nothing happens.
 */
#include "scripting/uScriptObject.h"

#include <QJSEngine>

void TScriptObject::Throw(const QString& description) const
{
    if (QJSEngine* engine = m_context ? m_context->Engine() : nullptr)
        engine->throwError(QJSValue::GenericError, description);
}
