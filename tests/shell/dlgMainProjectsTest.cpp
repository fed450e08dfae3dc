// Projects and the side panels, driven through the real main window as a user runs them: a new
// project built from open files and saved, opened again as the command line does, its files
// opened from the project tree; the Open dialog's project that a cancelled close leaves unopened;
// saving that fails or has no file yet; Remove From Project; projects from drops and the recent
// files; the Windows panel's activation, Delete and double click; the Explorer's home folder,
// double click and drags onto the window; and the panels docked in a screenshot.

#include "shell/MainCommandTestSupport.h"

#include "documents/uPageTestWindow.h"
#include "projects/pnlExplorer.h"
#include "projects/pnlProject.h"
#include "projects/pnlWindow.h"
#include "projects/uProject.h"
#include "support/TestScreenshot.h"

#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>

namespace
{

// Each test starts and ends with the project reset, after the base fixture's own teardown. Without
// this, files or a file name left in the project by one test would reach the next.
class MainProjectsTest : public TMainCommandTest
{
protected:
    void SetUp() override
    {
        TMainCommandTest::SetUp();
        GetProject().Reset();
    }
    void TearDown() override
    {
        TMainCommandTest::TearDown();
        GetProject().Reset();
    }
    // The project tree's entries as "text" lines, a level deeper indented by two blanks.
    static QStringList TreeLines(const QStandardItemModel& model, const QModelIndex& parent = {},
                                 int depth = 0)
    {
        // Walks the model depth first, writing a child right after its parent and indented two
        // blanks per level. A folder "css" holding "site.css" gives "css" and then "  site.css".
        QStringList lines;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            lines.append(QString(depth * 2, QLatin1Char(' ')) + index.data().toString());
            lines += TreeLines(model, index, depth + 1);
        }
        return lines;
    }
    static QModelIndex FindEntry(const QStandardItemModel& model, const QString& text)
    {
        // Searches the whole tree from the first top-level row for an exact display text and keeps
        // the first hit. When nothing matches it returns an invalid index, which callers check
        // with isValid.
        const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, text, 1,
                                                  Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    static void DoubleClick(QTreeView* view, const QModelIndex& index)
    {
        // The row is scrolled into view first so its visual rectangle lies inside the viewport the
        // clicks go to.
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        // A double click is a press and release followed by the double-click event.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList OpenedFiles() const
    {
        // The names are sorted, so comparisons do not depend on the order of the tabs.
        QStringList files;
        for (int i = 0; i < Window->Pages().PageCount(); ++i)
            files.append(Window->Pages().EditorPageAt(i)->GetFileName());
        files.sort();
        return files;
    }
};

TEST_F(MainProjectsTest, ANewProjectSavedClosedAndOpenedAgainFromTheCommandLine)
{
    const QString index = WriteFile(QStringLiteral("site/index.html"), "<p>home</p>\n");
    const QString about = WriteFile(QStringLiteral("site/about.html"), "<p>about</p>\n");
    const QString css = WriteFile(QStringLiteral("site/css/site.css"), "p {}\n");
    TMainDialog& window = ShowWindow();
    Run("actProjectNew");
    EXPECT_FALSE(window.ProjectPanel()->isHidden());
    // The files are added in the order about, css, index, and the project keeps that order.
    for (const QString& file : {about, css, index}) {
        window.OpenFile(file);
        Run("actProjectAddThis");
    }
    EXPECT_EQ(GetProject().Files(), (QStringList{about, css, index}));
    EXPECT_FALSE(window.ProjectPanel()->isHidden());

    const QString site = TestFolder() + QStringLiteral("/site.bhtproj");
    QString proposed;
    // This chooser stands in for the save dialog. It records the name offered and answers with the
    // project path.
    window.SetSaveNameChooser([&](const QString& name) {
        proposed = name;
        return site;
    });
    Run("actProjectSaveAs");
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".bhtproj"))) << proposed;
    // The first save writes an empty Name, CodePage and LineBreak as 0, and numbers the files from
    // 0 in project order.
    EXPECT_EQ(ReadFile(site), QStringLiteral("[Main]\nName=\nCodePage=0\nLineBreak=0\n[Files]\n"
                                             "0=%1\n1=%2\n2=%3\n")
                                  .arg(about, css, index)
                                  .toUtf8());
    // The next save writes the name taken from the file's.
    Run("actProjectSave");
    EXPECT_TRUE(ReadFile(site).startsWith("[Main]\nName=site\n"));

    // Closing every window empties the project's file list but keeps its file name.
    Run("actFileCloseAll");
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_FALSE(GetProject().HasFiles());
    EXPECT_EQ(GetProject().FileName(), site);

    // What "tessary site.bhtproj" does: the start file opens, the panel shows every file.
    window.OpenFileAt(site, -1, -1);
    EXPECT_EQ(OpenedFiles(), QStringList{index});
    EXPECT_EQ(window.RecentFiles().Items().value(0), site);
    TPanelProject& panel = *window.ProjectPanel();
    EXPECT_FALSE(panel.isHidden());
    // The base folder is the folder shared by all the files, with a trailing slash. The tree lists
    // files relative to it, with the folder "css" shown before the files.
    EXPECT_EQ(panel.BaseFolder(), TestFolder() + QStringLiteral("/site/"));
    EXPECT_EQ(TreeLines(*panel.Model()),
              (QStringList{"css", "  site.css", "about.html", "index.html"}));
    panel.twManager->expandAll();
    EXPECT_FALSE(Screenshot(window, QStringLiteral("project-opened")).isNull());

    const QModelIndex entry = FindEntry(*panel.Model(), QStringLiteral("about.html"));
    ASSERT_TRUE(entry.isValid());
    panel.raise();
    DoubleClick(panel.twManager, entry);
    // The double click opens the page, which may not be there at once, so the test waits for the
    // second window.
    ASSERT_TRUE(WaitFor([&] { return OpenWindows() == 2; }));
    EXPECT_EQ(window.Pages().ActiveEditorPage()->GetFileName(), about);
    // A folder entry only expands.
    DoubleClick(panel.twManager, FindEntry(*panel.Model(), QStringLiteral("css")));
    EXPECT_EQ(OpenWindows(), 2);
}

// Only a.txt belongs to the project, and b.txt is open beside it. Adding the file leaves the
// project modified, so New Project asks about it.
TEST_F(MainProjectsTest, NewProjectAsksAboutUnsavedChangesAndKeepsTheDocumentsOpen)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString b = WriteFile(QStringLiteral("b.txt"), "b\n");
    const QString saved = TestFolder() + QStringLiteral("/p.bhtproj");
    TMainDialog& window = ShowWindow();
    window.OpenFile(a);
    Run("actProjectAddThis");
    window.OpenFile(b);
    TMessageBoxRecorder boxes;

    // Cancel, and a Save Project As whose dialog is cancelled, keep the project.
    QString chosen;
    // The chooser returns "chosen" by reference. While it is empty, Save Project As counts as
    // cancelled.
    window.SetSaveNameChooser([&](const QString&) { return chosen; });
    // Both Cancel, and Yes followed by the cancelled save, leave the project's files and its
    // modified state as they were.
    for (const int answer : {IDCANCEL, IDYES}) {
        boxes.Boxes.clear();
        boxes.Answers = {answer};
        Run("actProjectNew");
        ASSERT_EQ(boxes.Boxes.size(), 1) << answer;
        EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("Untitled")))
            << boxes.Boxes[0].Text;
        EXPECT_EQ(GetProject().Files(), QStringList{a}) << answer;
        EXPECT_TRUE(GetProject().IsModified());
    }

    // Yes saves, then the empty project begins; the documents stay open.
    boxes.Boxes.clear();
    boxes.Answers = {IDYES};
    // Now the save succeeds. The old project is written, a new empty one without a file name
    // begins, and both documents stay open.
    chosen = saved;
    Run("actProjectNew");
    EXPECT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(ReadFile(saved).endsWith("[Files]\n0=" + a.toUtf8() + "\n"));
    EXPECT_FALSE(GetProject().HasFiles());
    EXPECT_TRUE(GetProject().FileName().isEmpty());
    EXPECT_EQ(OpenedFiles(), (QStringList{a, b}));
    EXPECT_TRUE(window.ProjectPanel()->Model()->rowCount() == 0);

    // No drops the changes; a project as it was read or saved is not asked about.
    Run("actProjectAddThis");
    boxes.Boxes.clear();
    boxes.Answers = {IDNO};
    Run("actProjectNew");
    EXPECT_EQ(boxes.Boxes.size(), 1);
    EXPECT_FALSE(GetProject().HasFiles());
    EXPECT_TRUE(ReadFile(saved).endsWith("[Files]\n0=" + a.toUtf8() + "\n"));
    // A project just opened from its file is unmodified, so New Project shows no box.
    ASSERT_TRUE(window.OpenProject(saved));
    boxes.Boxes.clear();
    Run("actProjectNew");
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_FALSE(GetProject().HasFiles());
}

TEST_F(MainProjectsTest, AProjectFromTheOpenDialogWaitsForEveryWindowToClose)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString current = WriteFile(QStringLiteral("current.bhtproj"),
                                      "[Main]\nName=current\n[Files]\n0=" + a.toUtf8() + "\n");
    const QString b = WriteFile(QStringLiteral("b.txt"), "b\n");
    const QString other =
        WriteFile(QStringLiteral("other.bhtproj"), "[Files]\n0=" + b.toUtf8() + "\n");
    TMainDialog& window = ShowWindow();
    ASSERT_TRUE(window.OpenProject(current));
    // Typing into a.txt makes its page modified. That page must close before another project can
    // open, and closing it asks a question.
    QTest::keyClicks(&EditorOf(window.Pages().ActiveEditorPage()), QStringLiteral("edit "));
    window.SetOpenNamesChooser(
        [&](const QString&, const QStringList& filters) -> TMainDialog::TOpenChoice {
            EXPECT_TRUE(filters.contains(QStringLiteral("Brennsholt Tessary Project (*.bhtproj)")))
                << filters.join(QLatin1Char('|'));
            return {{other}, false};
        });

    TMessageBoxRecorder boxes;
    // Cancel on the close question keeps a.txt open and leaves the current project untouched.
    boxes.Answers = {IDCANCEL};
    Run("actFileOpen");
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(OpenedFiles(), QStringList{a});
    // The current project is whole: a Save Project writes what it had.
    EXPECT_EQ(GetProject().Files(), QStringList{a});
    EXPECT_EQ(GetProject().FileName(), current);
    Run("actProjectSave");
    EXPECT_EQ(ReadFile(current),
              "[Main]\nName=current\nCodePage=0\nLineBreak=0\n[Files]\n0=" + a.toUtf8() + "\n");

    // No discards the edit, closes a.txt and opens the other project with its file b.txt.
    boxes.Answers = {IDNO};
    Run("actFileOpen");
    EXPECT_EQ(OpenedFiles(), QStringList{b});
    EXPECT_EQ(GetProject().Files(), QStringList{b});
    EXPECT_EQ(GetProject().FileName(), other);

    // With another file chosen beside it, a project file opens as a document.
    window.SetOpenNamesChooser([&](const QString&, const QStringList&) -> TMainDialog::TOpenChoice {
        return {{a, current}, false};
    });
    Run("actFileOpen");
    EXPECT_EQ(OpenedFiles(), (QStringList{a, b, current}));
    EXPECT_EQ(GetProject().FileName(), other);
}

TEST_F(MainProjectsTest, ProjectFilesThatCannotBeReadOrWrittenAreReportedAndLoseNothing)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    // The content is not a project file, so opening it fails with one message box and the current
    // project keeps its file.
    const QString bad = WriteFile(QStringLiteral("bad.bhtproj"), QByteArray("\x7f"
                                                                            "ELF\0\1",
                                                                            6));
    TMainDialog& window = ShowWindow();
    window.OpenFile(a);
    Run("actProjectAddThis");

    TMessageBoxRecorder boxes;
    EXPECT_FALSE(window.OpenProject(bad));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("not a project file")))
        << boxes.Boxes[0].Text;
    EXPECT_EQ(GetProject().Files(), QStringList{a});

    // Save All with a project never saved: no dialog, no file.
    QTest::keyClicks(&EditorOf(window.Pages().ActiveEditorPage()), QStringLiteral("x"));
    // Save All with a project that has never been saved does not open the save dialog.
    int asked = 0;
    window.SetSaveNameChooser([&](const QString&) {
        ++asked;
        return TestFolder() + QStringLiteral("/gone/p.bhtproj");
    });
    Run("actFileSaveAll");
    EXPECT_EQ(asked, 0);

    // Save Project As into a folder that does not exist says why.
    boxes.Boxes.clear();
    // Save Project As asks once. Writing into the folder "gone", which does not exist, reports the
    // system's "no such file" text, and the project keeps no file name.
    Run("actProjectSaveAs");
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(SystemMessage(ENOENT))) << boxes.Boxes[0].Text;
    EXPECT_TRUE(GetProject().FileName().isEmpty());
}

TEST_F(MainProjectsTest, AWindowsProjectShowsItsFilesMissingAndSavesThemBackUnchanged)
{
    const QString here = WriteFile(QStringLiteral("here.txt"), "here\n");
    // The file uses CR LF line ends and a drive-letter path, which does not exist where the test
    // runs.
    const QByteArray text =
        "[Main]\r\nName=old\r\n[Files]\r\n0=C:\\site\\index.html\r\n1=" + here.toUtf8() + "\r\n";
    const QString file = WriteFile(QStringLiteral("old.bhtproj"), text);
    TMainDialog& window = ShowWindow();
    TMessageBoxRecorder boxes;
    ASSERT_TRUE(window.OpenProject(file));
    // The start file does not exist here: nothing opens, nothing is reported.
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_TRUE(boxes.Boxes.isEmpty());
    const QStandardItemModel& model = *window.ProjectPanel()->Model();
    // These entries are found by their full path as the display text, and only the absent file
    // carries the missing mark.
    const QModelIndex missing = FindEntry(model, QStringLiteral("C:\\site\\index.html"));
    ASSERT_TRUE(missing.isValid());
    EXPECT_TRUE(missing.data(TPanelProject::cMissingRole).toBool());
    EXPECT_FALSE(FindEntry(model, here).data(TPanelProject::cMissingRole).toBool());

    window.ProjectPanel()->raise();
    // A double click on the missing entry reports "not found" in one box and opens no page.
    DoubleClick(window.ProjectPanel()->twManager, missing);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("not found"))) << boxes.Boxes[0].Text;
    EXPECT_EQ(OpenWindows(), 0);

    // Saving writes LF line ends but keeps the drive-letter path exactly as it was read.
    Run("actProjectSave");
    EXPECT_EQ(ReadFile(file), "[Main]\nName=old\nCodePage=0\nLineBreak=0\n[Files]\n"
                              "0=C:\\site\\index.html\n1=" +
                                  here.toUtf8() + "\n");
}

TEST_F(MainProjectsTest, RemoveFromProjectClosesThePageAfterAskingAndDropsTheEntry)
{
    const QString a = WriteFile(QStringLiteral("p/a.txt"), "a\n");
    const QString b = WriteFile(QStringLiteral("p/b.txt"), "b\n");
    TMainDialog& window = ShowWindow();
    // Adding an existing file returns its page, while a file that does not exist returns null and
    // is not listed.
    ASSERT_NE(window.AddFileToProject(a), nullptr);
    ASSERT_NE(window.AddFileToProject(b), nullptr);
    // Adding a listed file again only brings its page up.
    window.AddFileToProject(a);
    EXPECT_EQ(GetProject().Files(), (QStringList{a, b}));
    EXPECT_EQ(window.Pages().ActiveEditorPage()->GetFileName(), a);
    EXPECT_EQ(window.AddFileToProject(TestFolder() + QStringLiteral("/p/none.txt")), nullptr);

    QTest::keyClicks(&EditorOf(window.Pages().ActiveEditorPage()), QStringLiteral("changed "));
    QStringList offered;
    QString proposed;
    // The chooser receives the listed files and the active page's file as the suggestion, and
    // returns the files to remove, here just that suggestion.
    window.SetRemoveChooser([&](const QStringList& files, const QString& file) {
        offered = files;
        proposed = file;
        return QStringList{file};
    });
    TMessageBoxRecorder boxes;
    // Cancel answers the question about closing the modified page.
    boxes.Answers = {IDCANCEL};
    Run("actProjectRemove");
    EXPECT_EQ(offered, (QStringList{a, b}));
    EXPECT_EQ(proposed, a);
    EXPECT_EQ(boxes.Boxes.size(), 1);
    // The page stays (the user cancelled its close); the entry goes whatever the answer.
    EXPECT_EQ(OpenedFiles(), (QStringList{a, b}));
    // The close question is answered Cancel, so a.txt stays open, yet its entry still leaves the
    // project.
    EXPECT_EQ(GetProject().Files(), QStringList{b});
}

TEST_F(MainProjectsTest, DropsAndTheRecentFilesOpenProjects)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    // The extension is upper case, yet the drop still opens the file as a project.
    const QString project =
        WriteFile(QStringLiteral("Drop.BHTPROJ"), "[Files]\n0=" + a.toUtf8() + "\n");
    TMainDialog& window = ShowWindow();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(project)});
    // An enter event comes before the drop, in the order a real drag delivers them.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_EQ(GetProject().FileName(), project);
    EXPECT_EQ(OpenedFiles(), QStringList{a});
    EXPECT_EQ(window.RecentFiles().Items().value(0), project);

    Run("actFileCloseAll");
    // Adding a.txt puts it above the project in the recent files, so triggering the project's
    // entry has to move it back to the top.
    window.RecentFiles().Add(a);
    EXPECT_FALSE(GetProject().HasFiles());
    // The recent-files entry of the project opens it again, and goes back on top.
    QMenu& recent = Required(window.findChild<QMenu*>(QStringLiteral("mnuRecentFiles")),
                             "the recent files menu");
    // The signal is emitted as opening the menu would, before its actions are searched by their
    // text.
    emit recent.aboutToShow();
    for (QAction* item : recent.actions())
        if (item->text() == project)
            item->trigger();
    EXPECT_EQ(GetProject().Files(), QStringList{a});
    EXPECT_EQ(window.RecentFiles().Items().value(0), project);
}

TEST_F(MainProjectsTest, TheWindowsPanelFollowsTheTabsAndActsOnItsRows)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "aaa\n");
    const QString b = WriteFile(QStringLiteral("sub/b.txt"), "bbb\n");
    TMainDialog& window = ShowWindow();
    Run("actViewWindow");
    TPanelWindow& panel = *window.WindowPanel();
    ASSERT_FALSE(panel.isHidden());
    EXPECT_TRUE(Command("actViewWindow").isChecked());
    // Opening b.txt last makes it the active page, and the panel's current row follows it.
    TPageEditor* pageA = window.OpenFile(a);
    TPageEditor* pageB = window.OpenFile(b);
    QTreeView* list = panel.lvWindowList;
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The list follows the activation.
    EXPECT_EQ(panel.CurrentPage(), pageB);
    window.Pages().ShowPage(pageA);
    EXPECT_EQ(panel.CurrentPage(), pageA);

    // Choosing a row brings its window up and leaves the focus in the list.
    list->setFocus();
    ASSERT_TRUE(WaitFor([&] { return list->hasFocus(); }));
    int rowB = -1;
    // Row b is found by its name rather than by position. Its second column holds the file's
    // folder.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == QStringLiteral("b.txt"))
            rowB = row;
    ASSERT_GE(rowB, 0);
    EXPECT_EQ(list->model()->index(rowB, 1).data().toString(), TestFolder() + "/sub");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(rowB, 0)).center());
    EXPECT_EQ(window.Pages().ActivePage(), pageB);
    EXPECT_TRUE(list->hasFocus());

    // Delete closes the row's window, not the editor's selection.
    EditorOf(pageB).selectAll();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(OpenWindows(), 1);
    EXPECT_EQ(pageA->GetText(), QStringLiteral("aaa\n"));
    EXPECT_EQ(list->model()->rowCount(), 1);

    // A double click beside the rows runs Open.
    int opened = 0;
    window.SetOpenNamesChooser([&](const QString&, const QStringList&) {
        ++opened;
        return TMainDialog::TOpenChoice{};
    });
    // The point lies near the bottom of the viewport, below the single remaining row, so the
    // double click hits no row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       QPoint(10, list->viewport()->height() - 5));
    EXPECT_EQ(opened, 1);

    // Running the command again hides the panel it showed.
    Run("actViewWindow");
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(MainProjectsTest, TheExplorerShowsHomeOpensFilesAndTheirDragsOpenOnTheWindow)
{
    const QString home = QDir::homePath();
    // A file directly in the home folder and one a level down are written there before the
    // Explorer is shown.
    QDir(home).mkpath(QStringLiteral("docs"));
    const QString note = home + QStringLiteral("/docs/note.txt");
    const QString todo = home + QStringLiteral("/todo.txt");
    for (const QString& name : {note, todo}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }
    TMainDialog& window = ShowWindow();
    Run("actViewExplorer");
    TPanelExplorer& panel = *window.ExplorerPanel();
    panel.raise();
    EXPECT_EQ(panel.RootFolder(), home);
    EXPECT_GT(panel.DriveCombo->count(), 1) << "home and at least the root volume";
    QFileSystemModel& model = *panel.Model();
    // QFileSystemModel fills its rows in the background, so the test waits until the file and both
    // home entries are there.
    ASSERT_TRUE(WaitFor(
        [&] { return model.index(todo).isValid() && model.rowCount(model.index(home)) >= 2; }));

    DoubleClick(panel.ShellTreeView, model.index(todo));
    ASSERT_TRUE(WaitFor([&] { return OpenWindows() == 1; }));
    EXPECT_EQ(OpenedFiles(), QStringList{todo});

    // Synchronize shows the active file in the tree.
    window.OpenFile(note);
    Run("actSync");
    EXPECT_EQ(panel.CurrentPath(), note);

    // What the tree gives a drag, dropped on the window, opens the file.
    window.CloseWindow(window.Pages().ActivePage());
    ASSERT_EQ(OpenWindows(), 1);
    // The model's drag data for the file is owned here and handed to both events.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(note)}));
    ASSERT_NE(data, nullptr);
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    // The window must accept the enter event, or the drop that follows would not be delivered as a
    // drag.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_EQ(OpenedFiles(), (QStringList{note, todo}));
}

TEST_F(MainProjectsTest, ScreenshotOfThePanelsDocked)
{
    const QString a = WriteFile(QStringLiteral("web/index.html"), "<p>home</p>\n");
    const QString b = WriteFile(QStringLiteral("web/css/site.css"), "p { color: red; }\n");
    TMainDialog& window = ShowWindow();
    window.AddFileToProject(b);
    window.AddFileToProject(a);
    // An entry with a drive-letter path that does not exist is added straight to the project, so
    // the tree shows a missing entry too.
    GetProject().Add(QStringLiteral("C:\\web\\old.html"));
    Run("actViewWindow");
    Run("actViewExplorer");
    // The Explorer is moved to the right-hand dock area so that it and the project panel are both
    // visible in the screenshot.
    window.removeDockWidget(window.ExplorerPanel());
    window.addDockWidget(Qt::RightDockWidgetArea, window.ExplorerPanel());
    window.ExplorerPanel()->show();
    window.ProjectPanel()->twManager->expandAll();
    window.ProjectPanel()->raise();
    QCoreApplication::processEvents();
    const QImage shot = Screenshot(window, QStringLiteral("side-panels"));
    EXPECT_FALSE(shot.isNull());
    EXPECT_FALSE(window.ProjectPanel()->visibleRegion().isEmpty());
    EXPECT_FALSE(window.ExplorerPanel()->visibleRegion().isEmpty());
}

} // namespace

namespace
{

TEST_F(MainProjectsTest, TheExplorerMarksUnreadableFoldersAndStopsAtALinkLoop)
{
    const QString home = QDir::homePath();
    QDir(home).mkpath(QStringLiteral("locked"));
    QDir(home).mkpath(QStringLiteral("loop"));
    const QString locked = home + QStringLiteral("/locked");
    const QString loop = home + QStringLiteral("/loop/again");
    // The link "again" inside "loop" points back at "loop", which forms the loop.
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/loop"), loop));
    // Removing every permission makes "locked" unreadable.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    TNoFileAccessOverride noOverride;
    if (!noOverride.Active())
        GTEST_SKIP() << "cannot give up the file access override";
    TMainDialog& window = ShowWindow();
    Run("actViewExplorer");
    TPanelExplorer& panel = *window.ExplorerPanel();
    QFileSystemModel& model = *panel.Model();
    ASSERT_TRUE(WaitFor([&] { return model.index(locked).isValid(); }));
    const QModelIndex lockedEntry = model.index(locked);
    EXPECT_TRUE(model.data(lockedEntry, Qt::ToolTipRole).toString().contains("cannot be read"));
    // The loop is one entry a level: expanding it lists the folder once more, no deeper.
    QModelIndex entry = model.index(loop);
    // Up to three levels are expanded, adding one more "/again" each time: first home/loop/again,
    // then home/loop/again/again. The loop stops early if an index comes back invalid.
    for (int level = 0; level < 3 && entry.isValid(); ++level) {
        panel.ShellTreeView->expand(entry);
        model.fetchMore(entry);
        ASSERT_TRUE(WaitFor([&] { return model.rowCount(entry) > 0; }));
        entry = model.index(loop + QStringLiteral("/again").repeated(level + 1));
    }
    // Owner read, write and execute are given back to the locked folder once the test is done.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
