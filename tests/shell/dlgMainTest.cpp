// The main window: start-up and exit bookkeeping, and documents as child windows with their tab
// strip and window list, opened, edited, saved and closed through the window.

#include "shell/dlgMain.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "documents/CharsetTestSupport.h"
#include "documents/frmSource.h"
#include "documents/uHistory.h"
#include "documents/uPageSource.h"
#include "documents/uPageTestWindow.h"
#include "hex/uPageHex.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "shell/wdgTabStrip.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTest>

namespace
{

// The fixture adds helpers for reading the window's tab strip, window list and child windows, and
// for writing settings before a window is created.
class MainDialogTest : public TIsolatedTest
{
protected:
    // The key is opened with creation allowed, so this works on an empty isolated settings store.
    // Tests call it before building the window, which reads the value.
    static void StoreRootValue(const QString& name, bool value)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
        reg.WriteBool(name, value);
        reg.CloseKey();
    }
    // The cast assumes the page's form is a source form, which holds for the text pages these
    // tests open.
    static TSourceEditor& EditorOf(const TPageEditor* page)
    {
        return static_cast<TFormSource*>(TMainDialog::FormOfPage(page))->Editor();
    }
    // Captions come in strip order and include the "*" prefix of modified pages.
    static QStringList TabCaptions(const TMainDialog& window)
    {
        QStringList captions;
        for (int i = 0; i < window.TabStrip()->count(); ++i)
            captions.append(window.TabStrip()->tabText(i));
        return captions;
    }
    // Caption and folder of every window-list entry.
    static QStringList ListEntries(const TMainDialog& window)
    {
        QStringList entries;
        // Column 0 holds the caption and column 1 the folder; each row is joined as
        // "caption|folder".
        const QStandardItemModel& list = *window.WindowList();
        for (int row = 0; row < list.rowCount(); ++row)
            entries.append(list.item(row, 0)->text() + QLatin1Char('|') +
                           list.item(row, 1)->text());
        return entries;
    }
    // Without flushing deferred deletes, windows closed just before would still be counted.
    static int OpenWindows(const TMainDialog& window)
    {
        // Closed windows are deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(window.MdiArea()->subWindowList().size());
    }
    // The click lands on the centre of the tab's rectangle, with no modifier keys.
    static void ClickTab(const TMainDialog& window, int index, Qt::MouseButton button)
    {
        QTest::mouseClick(window.TabStrip(), button, {},
                          window.TabStrip()->tabRect(index).center());
    }
};

} // namespace

TEST_F(MainDialogTest, FirstShowingLoadsTheShippedLanguageAndStoresItsPath)
{
    TMainDialog window;
    window.show();
    // The language path is stored in the general options, which the check reads back.
    const QString lang = GetApplicationOptions().General().Lang();
    EXPECT_TRUE(lang.endsWith(QStringLiteral("language/english.lng"))) << lang;
    EXPECT_TRUE(QFileInfo::exists(lang));
    EXPECT_EQ(GetLanguage().Entry(192), QStringLiteral("Untitled"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessary"));
    EXPECT_EQ(window.Pages().PageCount(), 0) << "no start-up command line given";
    EXPECT_TRUE(window.IsTabStripShown()) << "the strip shows while there is no child window";
}

TEST_F(MainDialogTest, ExitWritesTheOpenFilesToTheLastOpenListWhenAsked)
{
    // The flag is stored before the window exists, so the exit code sees it.
    StoreRootValue(QStringLiteral("OpenLastFile"), true);
    QDir().mkpath(UserDataFolder());
    const QString a = WriteFile(QStringLiteral("a.txt"), "a");
    const QString b = WriteFile(QStringLiteral("dir with blank/b.c"), "b");
    {
        TMainDialog window;
        window.show();
        // The first untitled page is empty, so opening a reuses it. The window ends with a, b and
        // one untitled page, which makes three pages rather than four.
        window.NewUntitledPage();
        window.OpenFile(a);
        window.OpenFile(b);
        window.NewUntitledPage();
        EXPECT_EQ(window.Pages().PageCount(), 3) << "the first untitled page took a";
        window.close();
    }
    EXPECT_EQ(ReadLastOpenFiles(), (QStringList{a, b})) << "untitled pages are not listed";

    // Dropping the in-memory options makes the next window read everything back from storage.
    ResetApplicationOptions();
    TMainDialog next;
    // An empty command line still runs the start-up path, which reopens the last-open list.
    next.SetStartupCommandLine(TCommandLine{});
    next.show();
    EXPECT_EQ(next.OpenedFileNames(), (QStringList{a, b})) << "reopened at the next start";
    EXPECT_EQ(TabCaptions(next), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.c")}));
}

// OpenLastFile is never set here, so exit keeps the list written before the window existed.
TEST_F(MainDialogTest, ExitLeavesTheLastOpenListAloneWhenNotAsked)
{
    QDir().mkpath(UserDataFolder());
    ASSERT_TRUE(WriteLastOpenFiles({QStringLiteral("/earlier/file.txt")}));
    {
        TMainDialog window;
        window.show();
        window.OpenFile(WriteFile(QStringLiteral("a.txt"), "a"));
        window.close();
    }
    EXPECT_EQ(ReadLastOpenFiles(), QStringList{QStringLiteral("/earlier/file.txt")});
}

// The list is most recent first: the page closed at exit becomes MRU1, then the entry added in
// code, then the stored one.
TEST_F(MainDialogTest, RecentFilesLoadAtCreationAndSaveAtExitWithTheClosedPages)
{
    {
        TRecentFiles stored;
        stored.Add(QStringLiteral("/x/old.txt"));
        ASSERT_TRUE(stored.Save());
    }
    const QString open = WriteFile(QStringLiteral("open.txt"), "o");
    {
        TMainDialog window;
        // The stored entry is checked before show(), so it must have been loaded by the
        // constructor.
        EXPECT_EQ(window.RecentFiles().Items(), QStringList{QStringLiteral("/x/old.txt")});
        window.RecentFiles().Add(QStringLiteral("/x/new.txt"));
        window.show();
        window.OpenFile(open);
        window.close();
    }
    // A fresh store on the settings file proves the values reached the disk.
    TSettingsStore reread(SettingsFilePath());
    TRegistry reg(reread);
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot() + QStringLiteral("Files")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRU1")), open) << "the page closed at exit";
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRU2")), QStringLiteral("/x/new.txt"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRU3")), QStringLiteral("/x/old.txt"));
}

// A toolbar button key and Reset=1 are written first. Constructing the window alone removes the
// whole MainToolbar tree and the Reset value, and writes the value named hwnd as this process's
// id.
TEST_F(MainDialogTest, CreationWritesTheRunningCopyAndHonoursAToolbarReset)
{
    TRegistry reg;
    ASSERT_TRUE(
        reg.OpenKey(SettingsRoot() + QStringLiteral("MainToolbar\\Buttons\\Button00"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
    reg.WriteInteger(QStringLiteral("Reset"), 1);
    reg.CloseKey();

    TMainDialog window;
    EXPECT_FALSE(reg.KeyExists(SettingsRoot() + QStringLiteral("MainToolbar")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot()));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Reset")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("hwnd")), qint32(QCoreApplication::applicationPid()));
}

// Each file gets its highlighter from its extension: .c maps to the C++ scheme and .sh to the
// shell scheme. The check goes through the page's index, the editor's position and the editor's
// lexer.
TEST_F(MainDialogTest, OpenedFilesGetAWindowATabAndTheHighlighterOfTheirExtension)
{
    const QString c =
        WriteFile(QStringLiteral("src/main.c"), "int main(void)\n{\n  return 0;\n}\n");
    const QString sh = WriteFile(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n");
    TMainDialog window;
    window.show();
    TPageEditor* first = window.OpenFile(c);
    TPageEditor* second = window.OpenFile(sh);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(OpenWindows(window), 2);
    EXPECT_EQ(TabCaptions(window),
              (QStringList{QStringLiteral("main.c"), QStringLiteral("run.sh")}));
    EXPECT_EQ(ListEntries(window),
              (QStringList{QStringLiteral("main.c|") + TestFolder() + QStringLiteral("/src"),
                           QStringLiteral("run.sh|") + TestFolder()}));
    // Each row pairs a page with the scheme name its extension should select.
    const struct {
        TPageEditor* Page;
        const char* Scheme;
    } rows[] = {{first, "C++ File"}, {second, "UNIX Shell Scripts"}};
    for (const auto& row : rows) {
        const int scheme = GetHighlighters().IndexOfScheme(QLatin1String(row.Scheme));
        ASSERT_GE(scheme, 0) << row.Scheme;
        EXPECT_EQ(static_cast<TPageSource*>(row.Page)->HighlighterIndex(), scheme) << row.Scheme;
        EXPECT_EQ(EditorOf(row.Page).HighlighterPosition(), scheme) << row.Scheme;
        EXPECT_NE(EditorOf(row.Page).lexer(), nullptr) << row.Scheme;
    }
    EXPECT_EQ(window.Pages().ActivePage(), second);
    EXPECT_EQ(window.TabStrip()->currentIndex(), 1);
    ASSERT_NE(window.MdiArea()->currentSubWindow(), nullptr);
    // Opened windows are maximised, which is why the strip stays shown.
    EXPECT_TRUE(window.MdiArea()->currentSubWindow()->isMaximized());
    EXPECT_TRUE(window.IsTabStripShown());

    // The same file again only brings its window up, with the caret where it was asked for.
    window.SetRequestedCaret(3, 3);
    EXPECT_EQ(window.OpenFile(c), first);
    EXPECT_EQ(OpenWindows(window), 2);
    EXPECT_EQ(window.Pages().ActivePage(), first);
    EXPECT_EQ(window.MdiArea()->currentSubWindow()->widget(), TMainDialog::FormOfPage(first));
    EXPECT_EQ(window.TabStrip()->currentIndex(), 0);
    EXPECT_EQ(static_cast<TPageSource*>(first)->CaretLine(), 3);
    EXPECT_EQ(static_cast<TPageSource*>(first)->CaretColumn(), 3);
    EXPECT_EQ(window.RequestedColumn(), -1);
    EXPECT_EQ(window.RequestedLine(), -1);
}

// Typing at the caret, which sits at the start of the file, makes "line\n" into "abcline\n". Both
// the tab and the list entry gain a "*" until the save.
TEST_F(MainDialogTest, TypingMarksThePageModifiedAndSaveWritesTheTypedBytes)
{
    const QString name = WriteFile(QStringLiteral("notes.txt"), "line\n");
    TMainDialog window;
    window.show();
    TPageEditor* page = window.OpenFile(name);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetModified());

    QTest::keyClicks(&EditorOf(page), QStringLiteral("abc"));
    EXPECT_TRUE(page->GetModified());
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("*notes.txt")});
    EXPECT_EQ(ListEntries(window), QStringList{QStringLiteral("*notes.txt|") + TestFolder()});

    ASSERT_TRUE(page->Save());
    EXPECT_EQ(ReadFile(name), QByteArray("abcline\n"));
    EXPECT_FALSE(page->GetModified());
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(ListEntries(window), QStringList{QStringLiteral("notes.txt|") + TestFolder()});
}

// Each file should show its text in the editor as UTF-8 and save back to exactly the bytes it was
// read from. Cases: Windows-1251, UTF-16 big endian with byte order mark, and a script mixing CR
// LF and LF.
TEST_F(MainDialogTest, EncodedFilesShowTheirTextAndSaveBackByteForByte)
{
    const TCodePages russian(1251, 866);
    const QString shellText = QString::fromUtf8("#!/bin/sh\r\necho \"Привет\"\n");
    const struct {
        const char* Name;
        QByteArray Bytes;
        QByteArray Utf8;
        // Only the script row is checked for a scheme; the other two rows leave this null.
        const char* Scheme; // nullptr: not checked
    } rows[] = {
        {"cyrillic.txt", EncodeAs(RussianSample(), "windows-1251"), RussianSample().toUtf8(),
         nullptr},
        {"utf16be.txt", ReadFile(FixturePath(QStringLiteral("documents/utf16be.txt"))),
         QString::fromUtf8("big endian \u2713\nsecond\n\n").toUtf8(), nullptr},
        {"script.sh", shellText.toUtf8(), shellText.toUtf8(), "UNIX Shell Scripts"},
    };
    TMainDialog window;
    window.show();
    for (const auto& row : rows) {
        const QString name = WriteFile(QLatin1String(row.Name), row.Bytes);
        TPageEditor* page = window.OpenFile(name);
        ASSERT_NE(page, nullptr) << row.Name;
        // The editor holds UTF-8 whatever the file's encoding was, so the comparison is against
        // the converted text.
        EXPECT_EQ(EditorOf(page).Utf8Text().toByteArray(), row.Utf8) << row.Name;
        EXPECT_FALSE(page->GetModified()) << row.Name;
        EXPECT_FALSE(page->GetReadOnly()) << row.Name;
        if (row.Scheme) {
            EXPECT_EQ(static_cast<TPageSource*>(page)->HighlighterIndex(),
                      GetHighlighters().IndexOfScheme(QLatin1String(row.Scheme)))
                << row.Name;
        }
        ASSERT_TRUE(page->Save()) << row.Name;
        // The script's mixed line breaks and the UTF-16 byte order mark must survive the save.
        EXPECT_EQ(ReadFile(name), row.Bytes) << row.Name;
    }
    EXPECT_EQ(OpenWindows(window), 3);
}

// Both pages are modified. The first close gets No for b, then Cancel for a: the cancel stops the
// whole close, and even b's No leaves b open and modified.
TEST_F(MainDialogTest, ClosingTheMainWindowAsksEveryModifiedPageAndACancelKeepsAllOpen)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString b = WriteFile(QStringLiteral("b.txt"), "b\n");
    TMainDialog window;
    window.show();
    TPageEditor* pageA = window.OpenFile(a);
    TPageEditor* pageB = window.OpenFile(b);
    ASSERT_TRUE(pageA && pageB);
    QTest::keyClicks(&EditorOf(pageA), QStringLiteral("1"));
    QTest::keyClicks(&EditorOf(pageB), QStringLiteral("2"));

    TMessageBoxRecorder boxes;
    // b was activated last, so it is asked first: No there, then Cancel for a.
    boxes.Answers = {IDNO, IDCANCEL};
    EXPECT_FALSE(window.close());
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("b.txt"))) << boxes.Boxes[0].Text;
    EXPECT_TRUE(boxes.Boxes[1].Text.contains(QStringLiteral("a.txt"))) << boxes.Boxes[1].Text;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Pages().PageCount(), 2);
    EXPECT_EQ(OpenWindows(window), 2);
    EXPECT_EQ(TabCaptions(window),
              (QStringList{QStringLiteral("*a.txt"), QStringLiteral("*b.txt")}));
    EXPECT_EQ(pageA->GetText(), QStringLiteral("1a\n"));
    EXPECT_EQ(pageB->GetText(), QStringLiteral("2b\n"));
    EXPECT_TRUE(pageA->GetModified() && pageB->GetModified());
    EXPECT_EQ(ReadFile(a), QByteArray("a\n"));
    EXPECT_EQ(ReadFile(b), QByteArray("b\n"));

    // On the second close, Yes saves b and No discards a's edit, so only b's file changes.
    boxes.Answers = {IDYES, IDNO};
    EXPECT_TRUE(window.close());
    EXPECT_EQ(ReadFile(b), QByteArray("2b\n")) << "Yes saved b";
    EXPECT_EQ(ReadFile(a), QByteArray("a\n")) << "No left a's file alone";
}

// Yes on an untitled page goes through Save As. The chooser returns an empty name the first time,
// so the save fails and the window stays. The second time it returns saved.sh, and the page
// closes.
TEST_F(MainDialogTest, YesOnAModifiedUntitledPageClosesOnlyOnceSaveAsSavedIt)
{
    TMainDialog window;
    window.show();
    window.NewUntitledPage();
    TPageEditor* page = window.Pages().ActiveEditorPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("Untitled-1")});
    QTest::keyClicks(&EditorOf(page), QStringLiteral("hi"));
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("*Untitled-1")});

    QStringList proposed;
    QString chosen;
    // The chooser records each proposed name and returns whatever `chosen` holds at that moment.
    window.SetSaveNameChooser([&](const QString& name) {
        proposed.append(name);
        return chosen;
    });
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDYES};
    EXPECT_FALSE(window.close()) << "the Save dialog was cancelled";
    EXPECT_EQ(window.Pages().PageCount(), 1);

    chosen = TestFolder() + QStringLiteral("/saved.sh");
    boxes.Answers = {IDYES};
    EXPECT_TRUE(window.close());
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Untitled-1"), QStringLiteral("Untitled-1")}))
        << "a word of fewer than 3 characters is not proposed";
    EXPECT_EQ(ReadFile(chosen), QByteArray("hi"));
    EXPECT_EQ(page->GetFileName(), chosen);
    // After saving under a .sh name, the page switches to the shell highlighter.
    EXPECT_EQ(static_cast<TPageSource*>(page)->HighlighterIndex(),
              GetHighlighters().IndexOfScheme(QStringLiteral("UNIX Shell Scripts")));
}

// A binary file first opens as a hex page. Viewing it as text gives a read-only page with a load
// note, and the status text follows whichever page is active.
TEST_F(MainDialogTest, ABinaryFileShownAsTextIsReadOnlyAndItsNoteShowsWhileItIsActive)
{
    const QString binary =
        WriteFile(QStringLiteral("data.bin"),
                  ReadFile(FixturePath(QStringLiteral("documents/binary100.bin"))));
    const QString text = WriteFile(QStringLiteral("plain.txt"), "x\n");
    TMainDialog window;
    window.show();
    ASSERT_NE(window.OpenFile(binary), nullptr);
    ASSERT_NE(ActiveHexPage(window.Pages()), nullptr) << "a binary file opens as bytes";
    window.UpdateActions();
    QAction* asText = window.Action(u"actViewAsHexText");
    ASSERT_NE(asText, nullptr);
    asText->trigger();
    auto* page = window.Pages().ActiveTextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetReadOnly());
    EXPECT_FALSE(page->LoadNote().isEmpty());
    EXPECT_EQ(window.StatusText(), page->LoadNote());
    // The page is read-only, so typing leaves it unmodified.
    QTest::keyClicks(&EditorOf(page), QStringLiteral("zz"));
    EXPECT_FALSE(page->GetModified());

    window.OpenFile(text);
    EXPECT_EQ(window.StatusText(), QString()) << "the plain page has no note";
    ClickTab(window, 0, Qt::LeftButton);
    EXPECT_EQ(window.Pages().ActivePage(), page);
    EXPECT_EQ(window.StatusText(), page->LoadNote());
}

// Clicking a tab activates its window and changes the current directory to that file's folder.
TEST_F(MainDialogTest, TheTabStripChoosesClosesAndMakesWindows)
{
    const QString a = WriteFile(QStringLiteral("one/a.txt"), "a");
    const QString b = WriteFile(QStringLiteral("b.txt"), "b");
    const QString c = WriteFile(QStringLiteral("c.txt"), "c");
    TMainDialog window;
    window.show();
    TPageEditor* pageA = window.OpenFile(a);
    TPageEditor* pageB = window.OpenFile(b);
    window.OpenFile(c);
    TTabStrip* strip = window.TabStrip();

    ClickTab(window, 0, Qt::LeftButton);
    EXPECT_EQ(window.Pages().ActivePage(), pageA);
    EXPECT_EQ(window.MdiArea()->currentSubWindow()->widget(), TMainDialog::FormOfPage(pageA));
    EXPECT_EQ(QDir::currentPath(), TestFolder() + QStringLiteral("/one"));

    // a's entry is the first, so the first remaining entry comes up (the area's own history
    // would have chosen c).
    auto* close = qobject_cast<QAbstractButton*>(strip->tabButton(0, QTabBar::RightSide));
    // The close button's side depends on the style, so both sides are tried.
    if (!close)
        close = qobject_cast<QAbstractButton*>(strip->tabButton(0, QTabBar::LeftSide));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(OpenWindows(window), 2);
    EXPECT_EQ(TabCaptions(window), (QStringList{QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    EXPECT_EQ(ListEntries(window).size(), 2);
    EXPECT_EQ(window.Pages().ActivePage(), pageB);

    // A middle click closes tab 1, which holds c, and leaves b active.
    ClickTab(window, 1, Qt::MiddleButton);
    EXPECT_EQ(OpenWindows(window), 1);
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(window.Pages().ActivePage(), pageB);

    // Double-clicking the empty part of the strip, near its right edge, opens a new untitled page.
    // It gets number 1, since no other untitled page exists.
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(strip->width() - 3, strip->height() / 2));
    EXPECT_EQ(OpenWindows(window), 2);
    EXPECT_EQ(TabCaptions(window),
              (QStringList{QStringLiteral("b.txt"), QStringLiteral("Untitled-1")}));
    EXPECT_EQ(window.Pages().ActiveEditorPage()->GetUntitledNumber(), 1);
}

// The strip is hidden only while a window is open and not maximised.
TEST_F(MainDialogTest, TheTabStripShowsOnlyWhileNoWindowIsOpenOrTheActiveOneIsMaximised)
{
    TMainDialog window;
    window.show();
    TPageEditor* page = window.OpenFile(WriteFile(QStringLiteral("a.txt"), "a"));
    EXPECT_TRUE(window.IsTabStripShown());
    QMdiSubWindow* child = window.MdiArea()->currentSubWindow();
    ASSERT_NE(child, nullptr);
    child->showNormal();
    EXPECT_FALSE(window.IsTabStripShown());
    child->showMaximized();
    EXPECT_TRUE(window.IsTabStripShown());
    child->showNormal();
    // Closing the last window shows the strip again and empties the window list.
    EXPECT_TRUE(window.CloseWindow(page));
    EXPECT_TRUE(window.IsTabStripShown());
    EXPECT_EQ(OpenWindows(window), 0);
    EXPECT_EQ(window.WindowList()->rowCount(), 0);
}

TEST_F(MainDialogTest, AFileThatCannotBeLoadedLeavesAnUntitledPageWithItsOwnNumber)
{
    // Opening a folder fails. The error box shows the path followed by the system's reason.
    const QString folder = TestFolder() + QStringLiteral("/not a file");
    ASSERT_TRUE(QDir().mkpath(folder));
    TMainDialog window;
    window.show();
    TMessageBoxRecorder boxes;
    TPageEditor* page = window.OpenFile(folder);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text,
              QStringLiteral("Cannot open file.\n%1: Is a directory").arg(folder));
    EXPECT_TRUE(page->IsUntitled());
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("Untitled-1")});

    // The empty page takes the next file; its number stays taken until its window closes.
    const QString text = WriteFile(QStringLiteral("later.txt"), "later");
    // The same page object now holds later.txt.
    EXPECT_EQ(window.OpenFile(text), page);
    EXPECT_EQ(TabCaptions(window), QStringList{QStringLiteral("later.txt")});
    window.NewUntitledPage();
    // The page that took later.txt still holds number 1, so the new page gets 2.
    EXPECT_EQ(window.Pages().ActiveEditorPage()->GetUntitledNumber(), 2);
}
