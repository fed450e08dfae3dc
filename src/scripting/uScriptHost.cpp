#include "scripting/uScriptHost.h"

#include "base/uConfig.h"
#include "platform/uDesktop.h"
#include "scripting/uScriptObjects.h"
#include "scripting/uScriptStorage.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// The front of an object: every spelling of a method name reaches the method. Functions are made
// once a name a run; unknown names read as undefined, so calling one is the engine's own
// "is not a function" error; nothing can be set.
constexpr char cProxyMaker[] = R"((function (object, names) {
    var made = Object.create(null);
    // The target is an empty object of its own, so the traps answer for the object without
    // being bound to what the engine reports of the object's own members.
    return new Proxy({}, {
        get: function (t, p) {
            if (typeof p !== 'string')
                return undefined;
            var key = p.toLowerCase();
            var f = made[key];
            if (f === undefined) {
                var real = names[key];
                if (real === undefined)
                    return undefined;
                var method = object[real];
                f = function () { return method.apply(object, arguments); };
                made[key] = f;
            }
            return f;
        },
        has: function (t, p) { return typeof p === 'string' && names[p.toLowerCase()] !== undefined; },
        set: function () { return false; },
        defineProperty: function () { return false; },
        deleteProperty: function () { return false; }
    });
}))";

// The name the script's text runs under, so its frames tell from those of the objects' fronts.
constexpr char cScriptFile[] = "script";

// The line of the innermost frame of the script's own text: an error a method raises is thrown
// inside the method's front. Frames read "function:line:column:url", the url ending in the name.
int ScriptLineOf(const QStringList& trace)
{
    for (const QString& frame : trace) {
        const QStringList parts = frame.split(u':');
        if (parts.size() >= 4 && parts.last() == QLatin1String(cScriptFile))
            return parts[1].toInt();
    }
    return 0;
}

// Wakes every 50 ms from one second into a run and asks whether the user wants it stopped.
class TStopWatcher
{
public:
    TStopWatcher(std::function<bool()> request, std::function<void()> stop)
    {
        if (!request)
            return;
        m_thread = std::thread([this, request = std::move(request), stop = std::move(stop)] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(1), [this] { return m_finished; }))
                return;
            while (!m_done.wait_for(lock, std::chrono::milliseconds(50),
                                    [this] { return m_finished; }))
                if (request()) {
                    stop();
                    return;
                }
        });
    }
    ~TStopWatcher()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false; // guarded by m_mutex
    std::thread m_thread;
};
} // namespace

QString SourceLineOf(const QString& text, int line)
{
    if (line < 1)
        return {};
    qsizetype start = 0;
    for (int current = 1; current < line; ++current) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            return {};
        start = lf + 1;
    }
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    QString result = text.mid(start, end - start);
    if (result.endsWith(u'\r'))
        result.chop(1);
    return result;
}

QString ScriptErrorMessage(const TScriptError& error)
{
    return error.Description + QStringLiteral(": ") + error.SourceLine;
}

bool IsJScriptName(const QString& name)
{
    return name.endsWith(QLatin1String(".js"), Qt::CaseInsensitive);
}

TScriptHost::TScriptHost(TPageCollector& pages, TScriptWindowOperations* window, QObject* parent)
    : QObject(parent)
{
    m_dialog = new TDialogStorageWrapper(this);
    m_storage = new TStorageWrapper(this);
    m_application = new TApplicationWrapper(pages, window, *m_dialog, this);
    m_editor = new TEditorWrapper(pages, window, this);
    m_console = new TConsoleWrapper(pages, window, this);
    m_shell = new TShellWrapper(pages, window, this);
    for (TScriptObject* object : std::initializer_list<TScriptObject*>{
             m_dialog, m_storage, m_application, m_editor, m_console, m_shell}) {
        object->SetContext(this);
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    }
}

TScriptHost::~TScriptHost() = default;

QJSValue TScriptHost::Wrap(QObject* object)
{
    if (!object || !m_engine)
        return {};
    if (auto found = m_wrapped.constFind(object); found != m_wrapped.constEnd())
        return *found;
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    QJSValue names = m_engine->newObject();
    const QMetaObject* meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public)
            continue;
        const QString name = QString::fromLatin1(method.name());
        names.setProperty(name.toLower(), name);
    }
    const QJSValue front = m_makeProxy.call({m_engine->newQObject(object), names});
    m_wrapped.insert(object, front);
    return front;
}

void TScriptHost::Interrupt()
{
    m_interrupted = true;
    // The engine pointer is only replaced on the main thread, between runs, while no watcher
    // runs; setInterrupted itself is safe from any thread.
    if (QJSEngine* engine = m_engine.get())
        engine->setInterrupted(true);
}

void TScriptHost::Report(const TScriptError& error) const
{
    if (m_onError)
        m_onError(error);
    else
        ShowMessageBox(QString::fromLatin1(cProductName), ScriptErrorMessage(error), MB_OK);
}

bool TScriptHost::RunScript(const QString& text, bool isJScript)
{
    if (m_engine)
        return false;
    if (!isJScript) {
        Report({QStringLiteral("Only JavaScript scripts (.js) can run; this script is not run"),
                0,
                {}});
        return false;
    }
    m_engine = std::make_unique<QJSEngine>();
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    m_makeProxy = m_engine->evaluate(QString::fromLatin1(cProxyMaker), QStringLiteral("objects"));
    QJSValue global = m_engine->globalObject();
    global.setProperty(QStringLiteral("Application"), Wrap(m_application));
    global.setProperty(QStringLiteral("Editor"), Wrap(m_editor));
    global.setProperty(QStringLiteral("Console"), Wrap(m_console));
    global.setProperty(QStringLiteral("Shell"), Wrap(m_shell));
    global.setProperty(QStringLiteral("Storage"), Wrap(m_storage));
    m_interrupted = false;

    QStringList trace;
    QJSValue result;
    {
        TStopWatcher watcher(m_stopRequest, [this] { Interrupt(); });
        result = m_engine->evaluate(text, QString::fromLatin1(cScriptFile), 1, &trace);
    }
    const bool failed = result.isError() || !trace.isEmpty();
    const bool interrupted = m_interrupted;
    TScriptError error;
    if (failed && !interrupted) {
        error.Description = result.toString();
        error.Line = ScriptLineOf(trace);
        if (error.Line <= 0)
            error.Line = result.property(QStringLiteral("lineNumber")).toInt();
        error.SourceLine = SourceLineOf(text, error.Line);
    }
    m_wrapped.clear();
    m_makeProxy = QJSValue();
    // A script that kept the engine busy in an event loop (Console.Execute) is over: the engine
    // goes only now, after the last call into it returned.
    m_engine.reset();
    m_interrupted = false;
    if (failed && !interrupted)
        Report(error);
    return !failed;
}
