// The text window: its editor set up from the options and the highlighter catalogue, its page's
// captions on the window and its frame, the close query, the status note, and the page living
// exactly as long as the window.

#include "documents/frmSource.h"
#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "documents/uPageSource.h"
#include "documents/uPageTestWindow.h"
#include "options/dmHL.h"
#include "options/wdgHighlighters.h"
#include "platform/uSettingsStore.h"
#include "platform/wdgSourceEditor.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace
{

class FormSourceTest : public TIsolatedTest
{
protected:
    // Loading a file makes its folder the current one; the test folder goes at the end.
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // The built-in language is loaded after the isolated set-up and before each test body.
        GetLanguage().LoadBuiltIn();
    }
};

} // namespace

TEST_F(FormSourceTest, ANewWindowHasAnEmptyUntitledPageAndAnEditorSetUpFromTheOptions)
{
    {
        // A tab stop of 3 is written to the settings store before the form exists, so when the
        // editor reads 3 it shows the form picked up the stored options as it was built.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot() + QStringLiteral("Editor"), true));
        reg.WriteInteger(QStringLiteral("TabStop"), 3);
        reg.CloseKey();
    }
    TFormSource form;
    TPageSource& page = form.Page();
    EXPECT_EQ(form.EditorPage(), &page);
    EXPECT_EQ(page.Window(), &form);
    EXPECT_TRUE(page.IsUntitled());
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_FALSE(page.GetModified());
    EXPECT_FALSE(page.GetReadOnly());
    EXPECT_EQ(form.Editor().TabWidth(), 3) << "the stored editor options were applied";
    EXPECT_EQ(form.windowTitle(), page.Caption());

    // The editor makes the catalogue's highlighters.
    const int cpp = GetHighlighters().IndexOfScheme(QStringLiteral("C++ File"));
    ASSERT_GE(cpp, 0);
    // Choosing the C++ scheme on the page has to give the editor a lexer that maps back to that
    // same scheme name.
    page.SetHighlighter(cpp);
    ASSERT_NE(form.Editor().lexer(), nullptr);
    EXPECT_EQ(SchemeOfLexer(form.Editor().lexer()), QStringLiteral("C++ File"));
}

TEST_F(FormSourceTest, EditsAndLoadsKeepTheCaptionsInStep)
{
    const QString name = WriteFile(QStringLiteral("dir/name.txt"), "text\n");
    TFormSource form;
    form.show();
    TPageSource& page = form.Page();
    // Untitled number 4 becomes the caption. Typing one character marks the page modified, and
    // both the caption and the window title gain the leading "*".
    page.SetUntitledNumber(4);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Untitled-4"));
    QTest::keyClicks(&form.Editor(), QStringLiteral("x"));
    EXPECT_EQ(page.Caption(), QStringLiteral("*Untitled-4"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("*Untitled-4"));

    // The modified flag is cleared first, so the page holds no unsaved edit when the file's text
    // replaces it.
    form.Editor().SetModified(false);
    ASSERT_TRUE(page.LoadFromFile(name, false));
    EXPECT_EQ(page.Caption(), QStringLiteral("name.txt"));
    EXPECT_EQ(form.windowTitle(), name) << "the frame shows the whole file name";
    QTest::keyClicks(&form.Editor(), QStringLiteral("y"));
    EXPECT_EQ(page.Caption(), QStringLiteral("*name.txt"));
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(page.Caption(), QStringLiteral("name.txt"));
    // The typed "y" goes in at the caret, which is still at the start of the loaded text, hence
    // "ytext".
    EXPECT_EQ(ReadFile(name), QByteArray("ytext\n"));
}

TEST_F(FormSourceTest, CloseRunsTheCloseQueryAndTheClosingWorkOnce)
{
    QPointer<TFormSource> form = new TFormSource;
    form->show();
    QTest::keyClicks(&form->Editor(), QStringLiteral("unsaved"));
    int closings = 0;
    form->SetClosingHandler([&](TFormCustom& closing) {
        EXPECT_EQ(&closing, form.data());
        ++closings;
    });
    // The recorder supplies the answers to the save query and records each box shown. Cancel keeps
    // the window open with its text, and No closes it without saving and runs the handler.
    TMessageBoxRecorder boxes;

    boxes.Answers = {IDCANCEL};
    EXPECT_FALSE(form->CloseWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->IsClosing());
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(form->Page().GetText(), QStringLiteral("unsaved"));

    boxes.Answers = {IDNO};
    EXPECT_TRUE(form->CloseWindow());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->IsClosing());
    EXPECT_EQ(closings, 1);

    // Once allowed, the window closes without asking again or repeating the work.
    form->show();
    EXPECT_TRUE(form->CloseWindow());
    EXPECT_EQ(boxes.Boxes.size(), 2);
    EXPECT_EQ(closings, 1);

    bool pageDestroyed = false;
    // The hook is set just before the delete, so it can only fire while the window is being
    // destroyed.
    form->Page().SetOnDestroyWindow([&](TPageCustom*) { pageDestroyed = true; });
    delete form;
    EXPECT_TRUE(pageDestroyed) << "the page goes with its window";
}

TEST_F(FormSourceTest, InAnAreaTheFrameIsShownMaximisedCaptionedAndClosed)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto* form = new TFormSource;
    QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
    // WA_DeleteOnClose makes closing free the frame. Flushing the deferred deletes further down
    // then lets the QPointer turn null.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    TPageSource& page = form->Page();
    page.SetUntitledNumber(1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled-1"));

    page.ShowMaximized();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(area.currentSubWindow(), frame.data());

    // Maximising the second form makes it the current frame, and Show on the first page brings its
    // frame back to the front.
    auto* other = new TFormSource;
    QMdiSubWindow* otherFrame = area.addSubWindow(other);
    other->Page().ShowMaximized();
    EXPECT_EQ(area.currentSubWindow(), otherFrame);
    page.Show();
    EXPECT_EQ(area.currentSubWindow(), frame.data());

    EXPECT_TRUE(page.Window()->CloseWindow()) << "an unmodified page closes without asking";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(FormSourceTest, AReadOnlyLoadReportsItsNoteAndAPlainLoadClearsIt)
{
    // A binary fixture is copied into the test folder. Loading it opens the page read-only with a
    // load note, which the window reports once through its signal.
    const QString binary =
        WriteFile(QStringLiteral("data.bin"),
                  ReadFile(FixturePath(QStringLiteral("documents/binary100.bin"))));
    const QString text = WriteFile(QStringLiteral("plain.txt"), "plain\n");
    TFormSource form;
    QSignalSpy notes(&form, &TFormCustom::StatusNoteChanged);
    TPageSource& page = form.Page();

    ASSERT_TRUE(page.LoadFromFile(binary, false));
    EXPECT_TRUE(page.GetReadOnly());
    EXPECT_FALSE(form.StatusNote().isEmpty());
    EXPECT_EQ(form.StatusNote(), page.LoadNote());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0][0].toString(), page.LoadNote());

    // A plain load clears the read-only state and the note, and the signal fires a second time
    // with an empty string.
    ASSERT_TRUE(page.LoadFromFile(text, false));
    EXPECT_FALSE(page.GetReadOnly());
    EXPECT_EQ(form.StatusNote(), QString());
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[1][0].toString(), QString());
}
