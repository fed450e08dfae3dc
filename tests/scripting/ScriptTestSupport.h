/*
 * Builds a script test bench: a page collector whose new windows are in-memory test pages, and a
 * script host bound to that collector and to a fake main window. The fake records the commands,
 * dialogs, console calls, charsets and line jumps that scripts ask for, and it answers with preset
 * values. SetUp builds the collector, then the window factory that refers to it, then the host,
 * and routes script errors into Errors. TearDown frees them in the reverse order. Eval reads an
 * expression's value back through the host's storage.
 */
#pragma once

// A script host over a page collection of in-memory text pages, with a stand-in for the main
// window that records the commands and dialogs scripts ask for.

#include "documents/uPageCollector.h"
#include "documents/uPageTestWindow.h"
#include "scripting/uScriptHost.h"
#include "scripting/uScriptOperations.h"
#include "scripting/uScriptStorage.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <list>
#include <memory>

// Window factory whose windows own their test pages and live in Windows until closed.
class TScriptTestWindows : public TPageWindowFactory
{
public:
    explicit TScriptTestWindows(TPageCollector& collector)
        : m_collector(collector)
    {
    }
    TPageSource* CreateSourceWindow() override
    {
        auto& window = Windows.emplace_back(std::make_unique<TTestPageWindow>());
        // The collector is told of the closing page before the window is erased, because erasing
        // destroys the window and the page that PageClosing receives. Returning true lets the
        // close go ahead.
        window->OnClose = [this](TTestPageWindow* closing) {
            m_collector.PageClosing(&closing->Page);
            Windows.remove_if([closing](const auto& w) { return w.get() == closing; });
            return true;
        };
        // The returned page is valid only while its window remains in Windows.
        return &window->Page;
    }
    std::list<std::unique_ptr<TTestPageWindow>> Windows;

private:
    TPageCollector& m_collector;
};

class TFakeScriptWindow : public TScriptWindowOperations
{
public:
    bool RunCommandByName(const QString& name) override
    {
        // Every name is recorded, known or not.
        Commands.append(name);
        // The toggle models the real command, so a later IsFullScreen reflects it.
        if (name == QLatin1String("actFormatFullScreen"))
            FullScreen = !FullScreen;
        // Only names listed in KnownCommands count as run.
        return KnownCommands.contains(name);
    }
    bool OpenDocument(const QString& fileName) override
    {
        Opened.append(fileName);
        // With no Opener the open fails, but the name is still recorded.
        return Opener ? Opener(fileName) : false;
    }
    bool IsFullScreen() const override { return FullScreen; }
    std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                     const QString& preset) override
    {
        // Recorded as "caption|prompt|preset" for the checks to compare.
        Dialogs.append(caption + u'|' + prompt + u'|' + preset);
        return InputAnswer;
    }
    int SelectItem(const QString& caption, const QString&, const QStringList& items) override
    {
        // Recorded as "caption|item,item" so the checks can see how the host split the list.
        Dialogs.append(caption + u'|' + items.join(u','));
        return SelectAnswer;
    }
    void SetCharset(int index) override { Charsets.append(index); }
    void GoToLineCentred(int line) override { Lines.append(line); }
    void ExpandTemplateAtCaret() override { ++TemplateExpansions; }
    QString WordAtMouse() const override { return QStringLiteral("mouse"); }
    QString WordAtRowCol(int column, int row) const override
    {
        return QStringLiteral("%1,%2").arg(column).arg(row);
    }
    void ConsoleExecute(const QString& command) override { ConsoleCommands.append(command); }
    void SetConsoleVisible(bool visible) override { ConsoleVisible = visible; }
    QString ConsoleText() const override { return QStringLiteral("console text"); }
    TPrintOperations* PrintOperations() override { return nullptr; }

    QStringList KnownCommands;
    QStringList Commands;
    QStringList Opened;
    std::function<bool(const QString&)> Opener;
    bool FullScreen = false;
    QStringList Dialogs;
    std::optional<QString> InputAnswer;
    // -1 is returned unless a case sets an answer.
    int SelectAnswer = -1;
    QList<int> Charsets;
    QList<int> Lines;
    int TemplateExpansions = 0;
    QStringList ConsoleCommands;
    bool ConsoleVisible = false;
};

class TScriptTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the isolated folders exist before any page is made.
        TIsolatedTest::SetUp();
        Pages = std::make_unique<TPageCollector>();
        Windows = std::make_unique<TScriptTestWindows>(*Pages);
        // The factory is attached before the host exists, so any page the host creates gets a test
        // window.
        Pages->SetWindowFactory(Windows.get());
        Host = std::make_unique<TScriptHost>(*Pages, &Window);
        Host->SetErrorHandler([this](const TScriptError& error) { Errors.append(error); });
    }
    void TearDown() override
    {
        // The host goes first and the collector last, because the factory and the host both refer
        // to the collector.
        Host.reset();
        Windows.reset();
        Pages.reset();
        TIsolatedTest::TearDown();
    }

    // The second argument marks the text as JavaScript; passing false is refused with an error
    // that names JavaScript.
    bool Run(const QString& text) { return Host->RunScript(text, true); }
    // The value of a script expression as String() writes it; "<error>" when it failed.
    QString Eval(const QString& expression)
    {
        // The storage is cleared first, so anything a case stored earlier is lost. The expression
        // is spliced into the script unescaped.
        Host->Storage().Clear();
        if (!Run(QStringLiteral("Storage.AddItem('result', String(%1));").arg(expression)))
            return QStringLiteral("<error>");
        return Host->Storage().Value(QStringLiteral("result"));
    }
    TPageSource& NewPage(const QString& text = {})
    {
        TPageSource* page = Pages->NewUntitledPage();
        // NewUntitledPage can return null; throwing stops the case instead of dereferencing it.
        if (!page)
            throw std::runtime_error("no page");
        page->SetText(text);
        // The modified flag is cleared, so IsChange and GetModified start from false after the
        // text is set.
        page->Buffer().SetModified(false);
        return *page;
    }

    std::unique_ptr<TPageCollector> Pages;
    std::unique_ptr<TScriptTestWindows> Windows;
    // A plain member, so the pointer the host receives stays valid for the whole fixture.
    TFakeScriptWindow Window;
    std::unique_ptr<TScriptHost> Host;
    QList<TScriptError> Errors;
};
