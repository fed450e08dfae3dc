#pragma once

// An event filter that hands the events of the objects it watches to a function, for windows that
// react to another widget's events without a class of their own.

#include <QEvent>
#include <QObject>
#include <functional>

class TEventHook : public QObject
{
public:
    // handler: true when the event was handled and must not reach the watched object.
    using THandler = std::function<bool(QObject* watched, QEvent* event)>;

    TEventHook(QObject* parent, THandler handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return m_handler(watched, event) || QObject::eventFilter(watched, event);
    }

private:
    THandler m_handler;
};
