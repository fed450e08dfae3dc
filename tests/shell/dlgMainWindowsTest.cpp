// The child windows as the user sees them in the main window: their titles when tiled and when
// maximised, Tile Horizontal filling the area, Text <-> Hex keeping the tab's place, and the
// insert-mode panel of a hex page.

#include "shell/MainCommandTestSupport.h"

#include "documents/uPageTestWindow.h"
#include "hex/frmHex.h"
#include "hex/uPageHex.h"
#include "hex/wdgHexEditor.h"
#include "options/uApplicationOptions.h"
#include "shell/wdgTabStrip.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSystemTrayIcon>

namespace
{

// FrameOf reaches a page's MDI subwindow through its form. TabCaptions reads the tab strip left to
// right.
class MainWindowsTest : public TMainCommandTest
{
protected:
    QMdiSubWindow* FrameOf(const TPageEditor* page) const
    {
        return TMainDialog::FormOfPage(page)->SubWindow();
    }
    QStringList TabCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < Window->TabStrip()->count(); ++i)
            captions.append(Window->TabStrip()->tabText(i));
        return captions;
    }
};

TEST_F(MainWindowsTest, AMaximisedWindowNamesItsPageOnceInTheTitle)
{
    ShowWindow();
    const QString path = WriteFile(QStringLiteral("stdio.h"), "int x;\n");
    TPageEditor* page = Window->OpenFile(path);
    ASSERT_NE(page, nullptr);
    // A newly opened page starts maximised. Idle lets pending title updates run before the main
    // title is read.
    ASSERT_TRUE(FrameOf(page)->isMaximized());
    Idle();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("stdio.h - Tessary"));

    // One typed character marks the page modified, and the title gains a leading asterisk.
    QTest::keyClicks(&EditorOf(page), QStringLiteral("a"));
    Idle();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("*stdio.h - Tessary"));

    // A second maximised window and back to a window of its own size.
    TPageEditor* other = Window->OpenFile(WriteFile(QStringLiteral("b.txt"), "b\n"));
    Idle();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("b.txt - Tessary"));
    // Restoring the second window to its own size leaves the main title on the active page. The
    // frame's own title becomes the page's file name.
    FrameOf(other)->showNormal();
    Idle();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("b.txt - Tessary"));
    EXPECT_EQ(FrameOf(other)->windowTitle(), other->GetFileName());
}

TEST_F(MainWindowsTest, TiledWindowsFillTheAreaAndTheirTitlesMarkModifiedPages)
{
    ShowWindow();
    QList<TPageEditor*> pages;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        pages.append(Window->OpenFile(WriteFile(QLatin1String(name), "text\n")));
    for (TPageEditor* page : pages)
        ASSERT_NE(page, nullptr);
    // Only b.txt is modified, so the titles of modified and unmodified frames can be told apart.
    QTest::keyClicks(&EditorOf(pages[1]), QStringLiteral("x"));
    Idle();

    // After Tile Horizontal there are no scroll bars and every frame spans the viewport's width.
    // The lowest frame bottom matching the viewport bottom shows the tiles reach the area's lower
    // edge.
    Run("actWindowTileHor");
    Idle();
    QMdiArea& area = *Window->MdiArea();
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    const QRect viewport = area.viewport()->rect();
    int lowest = 0;
    for (TPageEditor* page : pages) {
        const QRect frame = FrameOf(page)->geometry();
        EXPECT_EQ(frame.width(), viewport.width());
        lowest = std::max(lowest, frame.bottom());
    }
    EXPECT_EQ(lowest, viewport.bottom()) << "no empty strip below the tiles";

    EXPECT_EQ(FrameOf(pages[1])->windowTitle(), QStringLiteral("*") + pages[1]->GetFileName());
    EXPECT_EQ(FrameOf(pages[0])->windowTitle(), pages[0]->GetFileName());
    // Saving removes the asterisk. Typing in a.txt adds one with no Idle before the check, so
    // frame titles follow the modified state at once.
    ASSERT_TRUE(pages[1]->Save());
    EXPECT_EQ(FrameOf(pages[1])->windowTitle(), pages[1]->GetFileName());
    QTest::keyClicks(&EditorOf(pages[0]), QStringLiteral("y"));
    EXPECT_EQ(FrameOf(pages[0])->windowTitle(), QStringLiteral("*") + pages[0]->GetFileName());
}

TEST_F(MainWindowsTest, TextToHexKeepsTheTabInItsPlace)
{
    ShowWindow();
    const QString first = WriteFile(QStringLiteral("first.txt"), "1\n");
    const QString middle = WriteFile(QStringLiteral("middle.txt"), "2\n");
    const QString last = WriteFile(QStringLiteral("last.txt"), "3\n");
    for (const QString& path : {first, middle, last})
        ASSERT_NE(Window->OpenFile(path), nullptr);
    const QStringList captions{"first.txt", "middle.txt", "last.txt"};
    ASSERT_EQ(TabCaptions(), captions);

    // Opening the middle file again makes it the active page. Switching to hex and back must keep
    // the same three captions and tab index 1, so the new page takes over the old page's tab
    // rather than being added at the end.
    Window->OpenFile(middle);
    Run("actViewAsHexText");
    ASSERT_NE(ActiveHexPage(Window->Pages()), nullptr);
    EXPECT_EQ(TabCaptions(), captions);
    EXPECT_EQ(Window->TabStrip()->currentIndex(), 1);

    Run("actViewAsHexText");
    ASSERT_NE(Window->Pages().ActiveTextPage(), nullptr);
    EXPECT_EQ(TabCaptions(), captions);
    // PageAt(1) matching the active page shows that the tab at index 1 belongs to the page now
    // displayed.
    EXPECT_EQ(Window->TabStrip()->PageAt(1), Window->Pages().ActivePage());
}

TEST_F(MainWindowsTest, TheInsertPanelShowsTheModeThePageTypesIn)
{
    ShowWindow();
    TPageEditor* text = Window->OpenFile(WriteFile(QStringLiteral("note.txt"), "abc\n"));
    ASSERT_NE(text, nullptr);
    TSourceEditor& editor = EditorOf(text);
    // Each Insert press on a text editor switches between Insert and Overwrite.
    QTest::keyClick(&editor, Qt::Key_Insert);
    Idle();
    EXPECT_EQ(Window->ShownStatusPanels().InsertMode, QStringLiteral("Overwrite"));
    QTest::keyClick(&editor, Qt::Key_Insert);
    Idle();
    EXPECT_EQ(Window->ShownStatusPanels().InsertMode, QStringLiteral("Insert"));

    // 100 bytes with values 0 to 31. The assertion after OpenFile expects them to open as a hex
    // page.
    QByteArray binary;
    for (int i = 0; i < 100; ++i)
        binary.append(char(i % 32));
    TPageEditor* hex = Window->OpenFile(WriteFile(QStringLiteral("data.bin"), binary));
    ASSERT_EQ(hex, ActiveHexPage(Window->Pages()));
    auto* form = static_cast<TFormHex*>(TMainDialog::FormOfPage(hex));
    Idle();
    // Typing on a hex page overwrites, before the Insert key and after it.
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(Window->ShownStatusPanels().InsertMode, QStringLiteral("Overwrite")) << press;
        QTest::keyClick(&form->Hex(), Qt::Key_Insert);
        Idle();
        Idle();
    }
    // The two hex digits "41" make one byte. A data size that stays at 100 shows the byte was
    // overwritten rather than inserted.
    QTest::keyClicks(&form->Hex(), QStringLiteral("41"));
    Idle();
    EXPECT_EQ(form->Hex().Document().DataSize(), 100) << "the byte was overwritten";
}

TEST_F(MainWindowsTest, TheTabStripOffersTextHexAndItsEmptySpaceRunsNew)
{
    ShowWindow();
    const QString path = WriteFile(QStringLiteral("note.txt"), "abc\n");
    ASSERT_NE(Window->OpenFile(path), nullptr);
    // The Text/Hex entry is found by comparing each menu action with the window's actViewAsHexText
    // action.
    QAction* textHex = nullptr;
    for (QAction* item : Window->TabStripMenu()->actions())
        if (item == Window->Action(u"actViewAsHexText"))
            textHex = item;
    ASSERT_NE(textHex, nullptr);
    // UpdateActions refreshes the action's state before it is triggered.
    Window->UpdateActions();
    textHex->trigger();
    EXPECT_NE(ActiveHexPage(Window->Pages()), nullptr);

    // A double click beside the tabs is the New command: with "OnlyOne" off, another copy.
    QStringList started;
    // Starting a program is replaced by a recorder that returns success, so no process starts.
    Window->SetProgramStarter([&](const QString& program, const QStringList&) {
        started.append(program);
        return true;
    });
    TTabStrip& strip = *Window->TabStrip();
    ASSERT_TRUE(strip.isVisible());
    // A point 3 px inside the strip's right edge at mid-height. A negative tabAt confirms no tab
    // lies there.
    const QPoint empty(strip.width() - 3, strip.height() / 2);
    ASSERT_LT(strip.tabAt(empty), 0);
    const int pages = Window->Pages().PageCount();
    // With OnlyOne off, a double click starts this program again and the page count stays the
    // same. With OnlyOne on, the same click adds a page to this window.
    GetApplicationOptions().General().SetOnlyOne(false);
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, empty);
    EXPECT_EQ(started, QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_EQ(Window->Pages().PageCount(), pages);
    GetApplicationOptions().General().SetOnlyOne(true);
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, empty);
    EXPECT_EQ(Window->Pages().PageCount(), pages + 1);
}

// The locks of a keyboard whose server may refuse to switch them.
class TFakeLockKeys : public TLockKeys
{
public:
    // On holds one flag per key, indexed by int(key), so the key values must be 0 or 1. IsOn
    // always returns a value and never an empty optional.
    std::optional<bool> IsOn(TLockKey key) override { return On[int(key)]; }
    // When Switchable is false, the flag is left unchanged and false reports the refusal.
    bool Toggle(TLockKey key) override
    {
        if (!Switchable)
            return false;
        On[int(key)] = !On[int(key)];
        return true;
    }
    bool On[2] = {false, false};
    bool Switchable = true;
};

TEST_F(MainWindowsTest, LockPanelsShowTheLocksAndAClickSwitchesThemWhereTheServerLets)
{
    ShowWindow();
    // The window takes ownership. The keys reference stays valid only until SetLockKeys replaces
    // it.
    auto owned = std::make_unique<TFakeLockKeys>();
    TFakeLockKeys& keys = *owned;
    keys.On[int(TLockKey::lkNumLock)] = true;
    Window->SetLockKeys(std::move(owned));
    QLabel* num = Window->LockPanel(TLockKey::lkNumLock);
    QLabel* caps = Window->LockPanel(TLockKey::lkCapsLock);
    EXPECT_TRUE(num->isVisible());
    EXPECT_TRUE(caps->isVisible());
    EXPECT_EQ(num->text(), QStringLiteral("NUM"));
    EXPECT_EQ(caps->text(), QStringLiteral("CAPS"));
    EXPECT_TRUE(Window->LockPanelShowsOn(TLockKey::lkNumLock));
    EXPECT_FALSE(Window->LockPanelShowsOn(TLockKey::lkCapsLock));

    // Switched elsewhere: the panels follow on their own.
    keys.On[int(TLockKey::lkCapsLock)] = true;
    // The flag is changed without Toggle or any call to the window. QTRY_VERIFY retries until the
    // panel picks up the change by itself.
    QTRY_VERIFY(Window->LockPanelShowsOn(TLockKey::lkCapsLock));

    // A click on NUM toggles it off. Once Switchable is false, a click on CAPS is refused and both
    // the lock and its panel stay on.
    QTest::mouseClick(num, Qt::LeftButton, {}, num->rect().center());
    EXPECT_FALSE(keys.On[int(TLockKey::lkNumLock)]);
    EXPECT_FALSE(Window->LockPanelShowsOn(TLockKey::lkNumLock));
    keys.Switchable = false;
    QTest::mouseClick(caps, Qt::LeftButton, {}, caps->rect().center());
    EXPECT_TRUE(keys.On[int(TLockKey::lkCapsLock)]);
    EXPECT_TRUE(Window->LockPanelShowsOn(TLockKey::lkCapsLock));

    // Where no program may read the locks, the panels are left out.
    Window->SetLockKeys(nullptr);
    EXPECT_FALSE(num->isVisible());
    EXPECT_FALSE(caps->isVisible());
}

TEST_F(MainWindowsTest, MinimisingHidesToTheTrayOnlyWhereTheDesktopHasOne)
{
    // ToTray stays on for both passes, so only the availability function decides whether a tray
    // icon exists.
    GetApplicationOptions().General().SetToTray(true);
    for (const bool tray : {false, true}) {
        ShowWindow();
        // ApplyTrayOption reads the injected availability, and an icon is created only when it
        // reports true.
        Window->SetTrayAvailability([tray] { return tray; });
        Window->ApplyTrayOption();
        EXPECT_EQ(Window->TrayIcon() != nullptr, tray) << tray;
        Window->showMinimized();
        if (tray) {
            QTRY_VERIFY(Window->isHidden());
            ASSERT_NE(Window->TrayIcon(), nullptr);
            // Activating the icon brings back the hidden window in its normal state, not
            // minimised.
            emit Window->TrayIcon()->activated(QSystemTrayIcon::Trigger);
            EXPECT_TRUE(Window->isVisible());
            EXPECT_FALSE(Window->isMinimized());
        } else {
            // Two event rounds let the minimise take effect before the window is checked as still
            // visible.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_TRUE(Window->isVisible()) << "minimised, not hidden";
        }
    }
    // Turning the option off and applying it removes the tray icon.
    GetApplicationOptions().General().SetToTray(false);
    Window->ApplyTrayOption();
    EXPECT_EQ(Window->TrayIcon(), nullptr);
}

} // namespace
