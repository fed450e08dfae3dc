// A script that calls the object model many times: N calls of Editor.InsertText("word\n") (and of
// Editor.CaretX(), a call that only reads), against the same N edits made in C++ through the
// page, on the real editor control (Qt's offscreen platform unless a display is given). Prints
// the seconds of each, the ratio, and the cost of one scripted call. Each call adds a line: the
// editor control lays out the caret's whole line on every insertion, so N insertions into one
// line cost N squared whoever makes them.
//
//   bench_scripting [CALLS]   (default 100000)

#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "platform/wdgSourceEditor.h"
#include "scripting/uScriptHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <list>
#include <memory>

namespace
{
struct TBenchWindow : TPageWindow {
    TBenchWindow()
        : Page(Editor, this)
    {
    }
    void SetWindowCaption(const QString&) override {}
    void ShowWindow() override {}
    void ShowWindowMaximized() override {}
    bool CloseWindow() override { return false; }
    void SetStatusNote(const QString&) override {}

    TSourceEditor Editor;
    TPageSource Page;
};

class TBenchWindows : public TPageWindowFactory
{
public:
    TPageSource* CreateSourceWindow() override
    {
        return &Windows.emplace_back(std::make_unique<TBenchWindow>())->Page;
    }
    std::list<std::unique_ptr<TBenchWindow>> Windows;
};

double Seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    TPageCollector pages;
    TBenchWindows windows;
    pages.SetWindowFactory(&windows);
    TScriptHost host(pages, nullptr);
    host.SetErrorHandler([](const TScriptError& error) {
        std::fprintf(stderr, "script error: %s\n", qUtf8Printable(ScriptErrorMessage(error)));
    });

    TPageSource* scripted = pages.NewUntitledPage();
    QElapsedTimer timer;
    timer.start();
    host.RunScript(
        QStringLiteral("for (var i = 0; i < %1; i++) Editor.InsertText('word\\n');").arg(calls),
        true);
    const double script = Seconds(timer);
    const bool same = scripted->GetText().size() == qsizetype(calls) * 5;

    timer.restart();
    host.RunScript(
        QStringLiteral("var s = 0; for (var i = 0; i < %1; i++) s += Editor.CaretX();").arg(calls),
        true);
    const double reads = Seconds(timer);

    TPageSource* native = pages.NewUntitledPage();
    timer.restart();
    for (int i = 0; i < calls; ++i)
        native->InsertText(QStringLiteral("word\n"));
    const double cpp = Seconds(timer);

    std::printf("%d calls of Editor.InsertText: script %.3f s, C++ %.3f s, ratio %.2f, "
                "%.1f us a scripted call%s\n",
                calls, script, cpp, cpp > 0 ? script / cpp : 0.0, script * 1e6 / calls,
                same ? "" : " (the texts differ!)");
    std::printf("%d calls of Editor.CaretX: %.3f s, %.2f us a call\n", calls, reads,
                reads * 1e6 / calls);
    return same ? 0 : 1;
}
