// The main window's File commands, driven through the real window: the Open dialog (replaced by
// its hook), saving by key and Save All, the close commands and Exit with their close queries,
// files dropped on the window and on an editor, the recent-files menu, New, Associate, and the
// background workers paused around opens, saves and tab switches.

#include "shell/MainCommandTestSupport.h"

#include "documents/CharsetTestSupport.h"
#include "documents/uHistory.h"
#include "documents/uPageTestWindow.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "shell/wdgTabStrip.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace
{

class MainFileTest : public TMainCommandTest
{
protected:
    // Drags the files over the widget and drops them at its centre, as the desktop would.
    static bool DropFiles(QWidget* target, const QStringList& files)
    {
        // The mime data lives on the stack; both events point at it only while sendEvent runs.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        data.setUrls(urls);
        // File managers offer the names as text too, which an editor would take as typed.
        data.setText(files.join(QLatin1Char('\n')));
        // The drag enter event takes an integer point and the drop event a floating one, so both
        // are made from the same centre.
        const QPointF at = QRectF(target->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // A target that refuses the drag never sees the drop, and the helper then reports false.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    QStringList OpenedFiles() const
    {
        QStringList files;
        // The page indexes run from the highest down, which lists the files in the order they were
        // opened, as the drop test's {b, a} shows.
        for (int i = Window->Pages().PageCount() - 1; i >= 0; --i)
            files.append(Window->Pages().EditorPageAt(i)->GetFileName());
        return files;
    }
};

// The counting worker tallies the pause and resume calls, so a test that registers it with Workers
// can check that each operation paused once and every pause was resumed.
class TCountingWorker : public TPausableWorker
{
public:
    void Pause() override { ++Pauses; }
    void Resume() override { ++Resumes; }
    int Pauses = 0;
    int Resumes = 0;
};

TEST_F(MainFileTest, TheOpenDialogOpensTheChosenFilesInOrderAndHonoursItsReadOnlyBox)
{
    // The start file's folder becomes the folder shown in the Open dialog while its page is
    // active.
    const QString start = WriteFile(QStringLiteral("start/s.txt"), "s\n");
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString c = WriteFile(QStringLiteral("sub/c.cpp"), "int c;\n");
    const QString missing = TestFolder() + QStringLiteral("/missing.txt");
    TMainDialog& window = ShowWindow();
    window.OpenFile(start);

    QString shownFolder;
    QStringList shownFilters;
    // The missing file sits between two real ones. The real ones open and are read-only because of
    // the true flag, and the missing one gives one box.
    TMainDialog::TOpenChoice choice{{a, missing, c}, true};
    // The chooser captures choice by reference, so each later assignment to choice changes what
    // the next Open returns.
    window.SetOpenNamesChooser([&](const QString& folder, const QStringList& filters) {
        shownFolder = folder;
        shownFilters = filters;
        return choice;
    });
    TMessageBoxRecorder boxes;
    // Ctrl+O pressed in the editor must reach the window's Open command.
    QTest::keyClick(&EditorOf(window.Pages().ActiveEditorPage()), Qt::Key_O, Qt::ControlModifier);

    EXPECT_EQ(shownFolder, TestFolder() + QStringLiteral("/start")) << "the active file's folder";
    ASSERT_FALSE(shownFilters.isEmpty());
    EXPECT_EQ(shownFilters.first(), QStringLiteral("All Files (*)"));
    EXPECT_TRUE(shownFilters.contains(QStringLiteral("C++ Files (*.c *.cpp *.h *.hpp)")));
    EXPECT_EQ(boxes.Boxes.size(), 1) << "the missing file is reported; the others open";
    TPageEditor* pageA = window.Pages().FindPage(a);
    TPageEditor* pageC = window.Pages().FindPage(c);
    ASSERT_TRUE(pageA && pageC);
    EXPECT_TRUE(pageA->GetReadOnly());
    EXPECT_TRUE(pageC->GetReadOnly());
    EXPECT_EQ(window.Pages().ActiveEditorPage(), pageC) << "opened last";
    // The page opened first, s.txt, now stands at the last index.
    EXPECT_EQ(window.Pages().PageAt(window.Pages().PageCount() - 1)->Caption(),
              QStringLiteral("s.txt"));

    // Opened again without the box: the page becomes writable.
    choice = {{a}, false};
    // The active page is now c's, so the dialog opens in "sub". Reopening a without the read-only
    // flag makes its page writable.
    Run("actFileOpen");
    EXPECT_FALSE(pageA->GetReadOnly());
    EXPECT_EQ(window.Pages().ActiveEditorPage(), pageA);
    EXPECT_EQ(shownFolder, TestFolder() + QStringLiteral("/sub"));

    // Cancelled: nothing opens.
    const int pages = window.Pages().PageCount();
    // An empty choice stands for a cancelled dialog.
    choice = {};
    Run("actFileOpen");
    EXPECT_EQ(window.Pages().PageCount(), pages);
}

TEST_F(MainFileTest, ADoubleClickOnTheEmptyBackgroundRunsOpen)
{
    TMainDialog& window = ShowWindow();
    int asked = 0;
    window.SetOpenNamesChooser([&](const QString&, const QStringList&) {
        ++asked;
        return TMainDialog::TOpenChoice{};
    });
    // The MDI area's viewport is the empty background that a double click is sent to.
    QWidget* background = window.MdiArea()->viewport();
    QTest::mouseDClick(background, Qt::LeftButton, {}, background->rect().center());
    EXPECT_EQ(asked, 1);

    // A child window that is not maximised leaves background free around it.
    window.NewUntitledPage();
    QMdiSubWindow* child = window.MdiArea()->currentSubWindow();
    ASSERT_NE(child, nullptr);
    // Un-maximising and resizing the child to 100 by 100 at the origin puts (50, 50) on the child.
    // A point 5 pixels in from the bottom-right corner stays on free background, provided the
    // viewport is larger than 100 pixels each way.
    child->showNormal();
    child->setGeometry(0, 0, 100, 100);
    QTest::mouseDClick(background, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(asked, 1) << "a click on the child window";
    QTest::mouseDClick(background, Qt::LeftButton, {},
                       QPoint(background->width() - 5, background->height() - 5));
    EXPECT_EQ(asked, 2);
}

TEST_F(MainFileTest, CtrlSInTheEditorSavesThePageWithTheWorkersPaused)
{
    const QString name = WriteFile(QStringLiteral("notes.txt"), "line\n");
    TMainDialog& window = ShowWindow();
    TCountingWorker worker;
    window.Workers().Register(&worker);
    TPageEditor* page = window.OpenFile(name);
    ASSERT_NE(page, nullptr);
    // From here the pause count goes up by one per operation: open 1, save 2, Save As 3, tab
    // switch 4.
    EXPECT_EQ(worker.Pauses, 1) << "an open runs paused";

    QTest::keyClicks(&EditorOf(page), QStringLiteral("abc"));
    // Pending events are processed first, so the typing has landed before the save shortcut.
    Idle();
    QTest::keyClick(&EditorOf(page), Qt::Key_S, Qt::ControlModifier);
    // "abc" was typed at the caret at the start, giving "abcline\n".
    EXPECT_EQ(ReadFile(name), QByteArray("abcline\n")) << "the editor let the shortcut through";
    EXPECT_FALSE(page->GetModified());
    EXPECT_EQ(worker.Pauses, 2);

    // An untitled page goes through Save As, paused once for the whole save.
    TPageEditor* untitled = NewPageWithText(QStringLiteral("new text"));
    // The save name chooser stands in for the Save As dialog and always returns new.txt.
    window.SetSaveNameChooser([&](const QString&) { return TestFolder() + "/new.txt"; });
    Idle();
    QTest::keyClick(&EditorOf(untitled), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(TestFolder() + "/new.txt"), QByteArray("new text"));
    EXPECT_EQ(worker.Pauses, 3);

    // A switch to another page by its tab.
    QTest::mouseClick(window.TabStrip(), Qt::LeftButton, {},
                      window.TabStrip()->tabRect(0).center());
    // The click on the first tab brings the opened file's page forward and counts as one more
    // paused operation.
    EXPECT_EQ(window.Pages().ActiveEditorPage(), page);
    EXPECT_EQ(worker.Pauses, 4);
    // Equal counts mean every pause was matched by a resume, and nothing is left paused.
    EXPECT_EQ(worker.Resumes, worker.Pauses);
    EXPECT_FALSE(window.Workers().IsPaused());
    // The worker is unregistered before it goes out of scope with the test.
    window.Workers().Unregister(&worker);
}

TEST_F(MainFileTest, SaveAllAsksEachUntitledPageForItsOwnNameAndSavesTheOthers)
{
    const QString titled = WriteFile(QStringLiteral("titled.txt"), "t\n");
    const QString untouched = WriteFile(QStringLiteral("untouched.txt"), "u\n");
    TMainDialog& window = ShowWindow();
    // There are four pages: an untitled one, a titled file made modified by "x", an unmodified
    // file and a second untitled one.
    TPageEditor* first = NewPageWithText(QStringLiteral("first"));
    TPageEditor* page = window.OpenFile(titled);
    ASSERT_NE(page, nullptr);
    QTest::keyClicks(&EditorOf(page), QStringLiteral("x"));
    window.OpenFile(untouched);
    TPageEditor* second = NewPageWithText(QStringLiteral("second"));

    struct TAsked {
        QString Proposed;
        TPageEditor* Active;
    };
    QList<TAsked> asked;
    // The chooser records the proposed name and the page in front at the moment of asking, and
    // returns that name with .txt in the test folder.
    window.SetSaveNameChooser([&](const QString& proposed) {
        asked.append({proposed, window.Pages().ActiveEditorPage()});
        return TestFolder() + QLatin1Char('/') + proposed + QStringLiteral(".txt");
    });
    // The unmodified file is deleted from disk, so a save of its page would bring it back, which
    // the check further down would catch.
    QFile::remove(untouched);
    Idle();
    // Ctrl+Shift+S is Save All.
    QTest::keyClick(&EditorOf(second), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    // From the last window to the first: "first" was made first, "second" last.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].Proposed, QStringLiteral("first"));
    EXPECT_EQ(asked[0].Active, first) << "the page asked about is in front";
    EXPECT_EQ(asked[1].Proposed, QStringLiteral("second"));
    EXPECT_EQ(asked[1].Active, second);
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/first.txt")), QByteArray("first"));
    EXPECT_EQ(ReadFile(TestFolder() + QStringLiteral("/second.txt")), QByteArray("second"));
    // "x" was typed at the start of "t\n", giving "xt\n".
    EXPECT_EQ(ReadFile(titled), QByteArray("xt\n"));
    EXPECT_FALSE(QFileInfo::exists(untouched)) << "an unmodified page is not saved";
    window.UpdateActions();
    // Once every page is saved, Save All has nothing left to do and is disabled.
    EXPECT_FALSE(Command("actFileSaveAll").isEnabled());
}

// Save As onto a file that another page shows: the user is asked first, and a Yes replaces that
// page. The other page shows b.txt; the name chosen is b.txt or a link to it.
struct TSaveOverOpenCase {
    // Name becomes the generated test name. OtherModified selects the longer question text,
    // ThroughLink saves over the link instead of b.txt, and Answer is what the recorder gives.
    const char* Name;
    bool OtherModified;
    bool ThroughLink;
    int Answer;
};

class MainSaveOverOpenTest : public MainFileTest,
                             public ::testing::WithParamInterface<TSaveOverOpenCase>
{
};

TEST_P(MainSaveOverOpenTest, AsksFirstAndAYesReplacesTheOtherPage)
{
    const TSaveOverOpenCase& row = GetParam();
    const QString b = WriteFile(QStringLiteral("b.txt"), "b\n");
    const QString link = TestFolder() + QStringLiteral("/link-to-b.txt");
    // The test stops if the symbolic link cannot be made.
    ASSERT_TRUE(QFile::link(b, link));
    TMainDialog& window = ShowWindow();
    TPageEditor* other = window.OpenFile(b);
    // Typing into the other page makes it modified, which changes the question asked.
    if (row.OtherModified)
        QTest::keyClicks(&EditorOf(other), QStringLiteral("edit "));
    TPageEditor* page = NewPageWithText(QStringLiteral("mine"));
    const QString chosen = row.ThroughLink ? link : b;
    window.SetSaveNameChooser([&](const QString&) { return chosen; });

    TMessageBoxRecorder boxes;
    boxes.Answers = {row.Answer};
    Run("actFileSaveAs");
    // Exactly one box is expected: a Yes answer closes the other page without asking about its
    // unsaved changes.
    ASSERT_EQ(boxes.Boxes.size(), 1) << "one question, and no save question for the other page";
    EXPECT_EQ(boxes.Boxes[0].Caption, QStringLiteral("Warning"));
    // The question has Yes and No only, with no Cancel.
    EXPECT_EQ(boxes.Boxes[0].Flags, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(boxes.Boxes[0].Text,
              QFileInfo(chosen).fileName() +
                  (row.OtherModified
                       ? QStringLiteral(" is open in another window, with unsaved changes.\nDo "
                                        "you wish to overwrite it? That window will be closed "
                                        "and its changes lost.")
                       : QStringLiteral(" is open in another window.\nDo you wish to overwrite "
                                        "it? That window will be closed.")));
    // Any answer but Yes leaves b.txt, both pages and the other page's modified state as they
    // were.
    if (row.Answer != IDYES) {
        EXPECT_EQ(ReadFile(b), QByteArray("b\n"));
        EXPECT_EQ(OpenWindows(), 2);
        EXPECT_TRUE(page->IsUntitled());
        EXPECT_EQ(other->GetModified(), row.OtherModified);
        return;
    }
    EXPECT_EQ(ReadFile(b), QByteArray("mine"));
    EXPECT_EQ(OpenWindows(), 1);
    // After a Yes the saved page is the only one, is active, keeps the chosen name (the link's
    // name on the link row), and is the page found for b.txt.
    EXPECT_EQ(window.Pages().ActivePage(), page);
    EXPECT_EQ(page->GetFileName(), chosen);
    EXPECT_EQ(window.Pages().FindPage(b), page);

    // Saving a page over its own file asks nothing.
    boxes.Boxes.clear();
    // The typing lands after "mine", and the second Save As over the page's own file asks nothing.
    QTest::keyClicks(&EditorOf(page), QStringLiteral(" more"));
    Run("actFileSaveAs");
    EXPECT_TRUE(boxes.Boxes.isEmpty());
    EXPECT_EQ(ReadFile(b), QByteArray("mine more"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainSaveOverOpenTest,
    ::testing::Values(TSaveOverOpenCase{"NoKeepsBoth", false, false, IDNO},
                      TSaveOverOpenCase{"NoKeepsTheOthersEdits", true, false, IDNO},
                      TSaveOverOpenCase{"YesReplaces", false, false, IDYES},
                      TSaveOverOpenCase{"YesReplacesAModifiedPage", true, false, IDYES},
                      TSaveOverOpenCase{"ALinkToTheFileAsksToo", false, true, IDYES}),
    [](const ::testing::TestParamInfo<TSaveOverOpenCase>& info) {
        // Each row's Name becomes its test name, so it must be a valid test name with no spaces.
        return std::string(info.param.Name);
    });

TEST_F(MainFileTest, ALinkOrAHandOffOfAnOpenFileBringsUpItsPage)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString link = TestFolder() + QStringLiteral("/link-to-a.txt");
    ASSERT_TRUE(QFile::link(a, link));
    TMainDialog& window = ShowWindow();
    TPageEditor* page = window.OpenFile(a);
    // Opening the link gives back the page already open for its target, not a second page.
    EXPECT_EQ(window.OpenFile(link), page);

    // A second copy started in the test folder with the link's relative name.
    window.Receiver().ReceiveRecord(cFolderRecordKind, BuildFolderRecord(TestFolder()));
    // The relative name in the argument record resolves against the folder record received just
    // before it, so the two records must come in this order.
    window.Receiver().ReceiveRecord(
        cArgumentRecordKind,
        BuildArgumentRecord(QStringLiteral("/usr/bin/tessary"), {QStringLiteral("link-to-a.txt")}));
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(window.Pages().ActivePage(), page);
    // The page keeps the target's name and caption; the link's name does not replace them.
    EXPECT_EQ(page->Caption(), QStringLiteral("a.txt"));
    EXPECT_EQ(page->GetFileName(), a);
}

TEST_F(MainFileTest, CloseAllGoesFromTheLastWindowAndACancelKeepsTheRestOpen)
{
    TMainDialog& window = ShowWindow();
    NewPageWithText(QStringLiteral("a"));
    TPageEditor* b = NewPageWithText(QStringLiteral("b"));
    window.NewUntitledPage();
    TPageEditor* c = NewPageWithText(QStringLiteral("c"));
    ASSERT_EQ(OpenWindows(), 4);

    TMessageBoxRecorder boxes;
    // Answers go in order: No closes the first page asked about without saving, and Cancel on the
    // second stops Close All, so three of the four pages stay, b with its text among them.
    boxes.Answers = {IDNO, IDCANCEL};
    Run("actFileCloseAll");
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("Untitled-1"))) << boxes.Boxes[0].Text;
    EXPECT_TRUE(boxes.Boxes[1].Text.contains(QStringLiteral("Untitled-2"))) << boxes.Boxes[1].Text;
    EXPECT_EQ(OpenWindows(), 3) << "the first closed without saving; the Cancel stopped there";
    EXPECT_EQ(b->GetText(), QStringLiteral("b"));
    EXPECT_TRUE(b->GetModified());

    // Close All But This keeps the active page; the others go, the modified one after asking.
    window.Pages().ShowPage(c);
    boxes.Boxes.clear();
    // One No is enough because only one of the pages being closed asks; the empty untitled page
    // closes without a question.
    boxes.Answers = {IDNO};
    Run("actFileCloseAllButThis");
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(window.Pages().ActiveEditorPage(), c);

    // c still holds typed text, so closing it asks once.
    boxes.Answers = {IDNO};
    Run("actFileClose");
    EXPECT_EQ(OpenWindows(), 0);
    window.UpdateActions();
    // With no page left, all three close commands are disabled.
    for (const char* name : {"actFileClose", "actFileCloseAll", "actFileCloseAllButThis"})
        EXPECT_FALSE(Command(name).isEnabled()) << name;
}

TEST_F(MainFileTest, ExitAsksEveryModifiedPageAndACancelKeepsEverythingOpenAndUnsaved)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    TMainDialog& window = ShowWindow();
    TPageEditor* pageA = window.OpenFile(a);
    ASSERT_NE(pageA, nullptr);
    // "1" was typed at the start of the file, giving "1a\n".
    QTest::keyClicks(&EditorOf(pageA), QStringLiteral("1"));
    TPageEditor* untitled = NewPageWithText(QStringLiteral("keep me"));

    TMessageBoxRecorder boxes;
    // No on the first page and Cancel on the second stop the exit, and nothing is closed or saved.
    boxes.Answers = {IDNO, IDCANCEL};
    Run("actFileExit");
    EXPECT_EQ(boxes.Boxes.size(), 2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(OpenWindows(), 2);
    EXPECT_EQ(untitled->GetText(), QStringLiteral("keep me"));
    EXPECT_EQ(pageA->GetText(), QStringLiteral("1a\n"));
    EXPECT_TRUE(pageA->GetModified() && untitled->GetModified());
    EXPECT_EQ(ReadFile(a), QByteArray("a\n"));

    // Two No answers let Exit go through, and the file on disk is left unsaved as before.
    boxes.Answers = {IDNO, IDNO};
    Run("actFileExit");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadFile(a), QByteArray("a\n"));
}

TEST_F(MainFileTest, DroppedFilesOpenInOrderOnTheWindowAndOnAnEditor)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString b = WriteFile(QStringLiteral("dir/b.txt"), "b\n");
    const QString c = WriteFile(QStringLiteral("c.txt"), "c\n");
    TMainDialog& window = ShowWindow();
    TMessageBoxRecorder boxes;

    // The dropped names include a missing file and a folder; both are passed over with no box.
    EXPECT_TRUE(DropFiles(&window, {b, TestFolder() + QStringLiteral("/gone.txt"),
                                    TestFolder() + QStringLiteral("/dir"), a}));
    EXPECT_EQ(OpenedFiles(), (QStringList{b, a})) << "only existing files, in the order given";
    EXPECT_TRUE(boxes.Boxes.isEmpty());

    TSourceEditor& editor = EditorOf(window.Pages().ActiveEditorPage());
    // A drop on the editor's viewport opens the file rather than inserting the text that the mime
    // data also carries.
    EXPECT_TRUE(DropFiles(editor.viewport(), {c}));
    EXPECT_EQ(OpenedFiles(), (QStringList{b, a, c}));
    EXPECT_EQ(window.Pages().FindPage(a)->GetText(), QStringLiteral("a\n"))
        << "the file was opened, not its name typed";
}

TEST_F(MainFileTest, RecentFilesOpenFromTheirMenuAndAMissingOneIsReportedAndRemoved)
{
    const QString kept = WriteFile(QStringLiteral("kept & found.txt"), "k\n");
    const QString gone = TestFolder() + QStringLiteral("/gone.txt");
    TMainDialog& window = ShowWindow();
    window.RecentFiles().Add(kept);
    // gone.txt is added last, and the menu lists it first.
    window.RecentFiles().Add(gone);

    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuRecentFiles"));
    ASSERT_NE(menu, nullptr);
    // The recent-files menu is filled when it is about to show, so the signal is sent before
    // reading its items.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), gone);
    // The "&" in the file name is doubled in the item text, so Qt shows it literally rather than
    // as a shortcut marker.
    EXPECT_EQ(menu->actions()[1]->text(), TestFolder() + QStringLiteral("/kept && found.txt"));

    TMessageBoxRecorder boxes;
    // actUpdReopen goes for gone.txt, reports it missing, removes it from the list and opens no
    // page.
    Run("actUpdReopen");
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("The file \"gone.txt\" not found."));
    // Only the icon bits of the flags are compared.
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(window.RecentFiles().Items(), QStringList{kept});
    EXPECT_EQ(window.Pages().PageCount(), 0);

    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    // The remaining item opens its file without another box.
    menu->actions()[0]->trigger();
    EXPECT_EQ(OpenedFiles(), QStringList{kept});
    EXPECT_EQ(boxes.Boxes.size(), 1);

    window.RecentFiles().Clear();
    window.UpdateActions();
    // An empty list disables Reopen.
    EXPECT_FALSE(Command("actUpdReopen").isEnabled());
}

TEST_F(MainFileTest, NewMakesADocumentOrStartsAnotherCopyAsTheOptionSays)
{
    TMainDialog& window = ShowWindow();
    QStringList started;
    // The starter stub records each start as the program, a bar and the space-joined arguments,
    // and reports success.
    window.SetProgramStarter([&](const QString& program, const QStringList& args) {
        started.append(program + QLatin1Char('|') + args.join(QLatin1Char(' ')));
        return true;
    });
    // With only one copy allowed, as by default, Ctrl+N opens an untitled page here and starts
    // nothing.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(window.Pages().ActiveEditorPage()->Caption(), QStringLiteral("Untitled-1"));
    EXPECT_TRUE(started.isEmpty());

    GetApplicationOptions().General().SetOnlyOne(false);
    Run("actFileNew");
    EXPECT_EQ(OpenWindows(), 1);
    // With the option off, New starts the program again with no arguments, hence nothing after the
    // bar.
    EXPECT_EQ(started, QStringList{QCoreApplication::applicationFilePath() + QLatin1Char('|')});

    TMessageBoxRecorder boxes;
    // A starter that fails gives one box naming the program path.
    window.SetProgramStarter([](const QString&, const QStringList&) { return false; });
    Run("actFileNew");
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QCoreApplication::applicationFilePath()));
}

TEST_F(MainFileTest, AssociateRegistersTheActivePagesExtensionAndNamesItInItsCaption)
{
    // XDG_DATA_HOME points into the test folder, where the desktop entry read below is written.
    const TEnvOverride dataHome("XDG_DATA_HOME", (TestFolder() + "/data").toLocal8Bit());
    const QString py = WriteFile(QStringLiteral("x.PY"), "print(1)\n");
    const QString exe = WriteFile(QStringLiteral("setup.exe"), "MZ text\n");
    TMainDialog& window = ShowWindow();
    QList<QStringList> commands;
    int failWith = 0;
    // The runner stub records each command line and returns failWith as the exit code along with
    // the output "refused"; 0 stands for success.
    window.SetCommandRunner([&](const QString& program, const QStringList& arguments) {
        commands.append(QStringList{program} + arguments);
        return TCommandResult{true, failWith, QStringLiteral("refused")};
    });
    QAction& associate = Command("actFileExtAssoc");

    window.NewUntitledPage();
    window.UpdateActions();
    // An untitled page has no extension, so Associate is disabled and keeps its plain caption.
    EXPECT_FALSE(associate.isEnabled());
    EXPECT_EQ(associate.text(), QStringLiteral("Associate"));

    window.OpenFile(exe);
    Run("actFileExtAssoc");
    // A .exe page runs no command when Associate is run.
    EXPECT_TRUE(commands.isEmpty()) << "a program's extension stays with the program";

    window.OpenFile(py);
    window.UpdateActions();
    // The caption keeps the extension's case, ".PY".
    EXPECT_EQ(associate.text(), QStringLiteral("Associate with \".PY\" files"));
    Run("actFileExtAssoc");
    QStringList types;
    // The expected types come from the MIME database for the lower-case name, and the single
    // command is xdg-mime default with the program's desktop entry followed by every one of those
    // types.
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.py")))
        types.append(type.name());
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(commands,
              (QList<QStringList>{QStringList{QStringLiteral("xdg-mime"), QStringLiteral("default"),
                                              QStringLiteral("tessary.desktop")} +
                                  types}));
    const QByteArray entry =
        ReadFile(TestFolder() + QStringLiteral("/data/applications/tessary.desktop"));
    // The entry's Exec line quotes the program path and passes the files as %F.
    EXPECT_TRUE(
        entry.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" %F\n"))
        << entry.toStdString();

    TMessageBoxRecorder boxes;
    // Exit code 3 makes the same command fail, and the box gives the code and the command's
    // output.
    failWith = 3;
    Run("actFileExtAssoc");
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Boxes[0].Text,
              QStringLiteral("\"xdg-mime\" failed with exit code 3.\nrefused"));
}

TEST_F(MainFileTest, CopyFullPathAndOpenContainingFolderUseTheActiveFile)
{
    const QString file = WriteFile(QStringLiteral("some dir/f.txt"), "f\n");
    // A launcher that writes down what it was asked to open.
    const QString asked = TestFolder() + QStringLiteral("/asked");
    // The launcher writes to a temporary file and renames it, so the WaitFor below never sees a
    // half-written file.
    const QString launcher =
        WriteFile(QStringLiteral("launcher"),
                  "#!/bin/sh\nprintf '%s' \"$1\" > \"" + asked.toUtf8() + ".tmp\" && mv \"" +
                      asked.toUtf8() + ".tmp\" \"" + asked.toUtf8() + "\"\n");
    // The script needs the owner's execute bit before it can be used as the opener.
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder opener is pointed at the script for this test and reset to empty once the check
    // is done.
    SetShellOpener(launcher);
    TMainDialog& window = ShowWindow();
    window.OpenFile(file);

    Run("actCopyFullPath");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);
    Run("actOpenContainFolder");
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(asked); }));
    // The folder's name has a space and still arrives whole as the launcher's first argument.
    EXPECT_EQ(ReadFile(asked), (TestFolder() + QStringLiteral("/some dir")).toUtf8());
    SetShellOpener({});

    window.NewUntitledPage();
    window.UpdateActions();
    // An untitled page has no path, so both commands are disabled.
    EXPECT_FALSE(Command("actCopyFullPath").isEnabled()) << "an untitled page has no path";
    EXPECT_FALSE(Command("actOpenContainFolder").isEnabled());
}

} // namespace
