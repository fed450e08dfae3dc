/*
 * Tests the page collector, which keeps the open pages in order, hands out untitled numbers,
 * mirrors pages into tab and list views, finds pages by file name and records recent files and
 * caret history when pages close. The fixture wires one collector to a mirror of the views, a
 * window factory that owns every test window, and a recent-files list. TearDown first checks that
 * the mirror still equals the collector's tabs and list entries, then destroys all windows and
 * expects the list to be empty. A parameterized suite opens one file under two different names and
 * expects a single page.
 */
#include "documents/uPageCollector.h"

#include "base/uLanguage.h"
#include "documents/uHistory.h"
#include "documents/uPageTestWindow.h"
#include "options/dmHL.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <list>
#include <memory>
#include <unistd.h>

namespace
{

// The widgets' side of the views: a mirror that must always equal the collection's models.
class TMirrorViews : public TPageViews
{
public:
    // Each override applies the same edit to a local list, so TearDown can compare these lists
    // with Collector.Tabs() and ListEntries(); the scroll and strip-visibility calls change no
    // model and so record nothing.
    void InsertTab(int index, const TViewEntry& entry) override { Tabs.insert(index, entry); }
    void UpdateTab(int index, const TViewEntry& entry) override { Tabs[index] = entry; }
    void RemoveTab(int index) override { Tabs.removeAt(index); }
    void ScrollToTab(int) override {}
    void MoveTab(int from, int to) override { Tabs.move(from, to); }
    void InsertListEntry(int index, const TViewEntry& entry) override { List.insert(index, entry); }
    void UpdateListEntry(int index, const TViewEntry& entry) override { List[index] = entry; }
    void RemoveListEntry(int index) override { List.removeAt(index); }
    void SelectListEntry(int index) override { Selected = index; }
    void UpdateTabStripVisibility() override {}
    void ClearDocumentPanels() override { ++PanelsCleared; }

    // Kept in the collector's tab order; ListEntries() may order the same pages differently.
    QList<TViewEntry> Tabs;
    QList<TViewEntry> List;
    // Stays -1 until the collector selects a list entry.
    int Selected = -1;
    // Counts ClearDocumentPanels calls; the closing test expects this to rise only when the last
    // page closes.
    int PanelsCleared = 0;
};

// Child windows: each owns its page; closing runs the close query and the collection's closing
// bookkeeping, then destroys the window as the window layer does.
class TTestWindowFactory : public TPageWindowFactory
{
public:
    // Keeps the collector so that a closing window can report its page through PageClosing.
    explicit TTestWindowFactory(TPageCollector& collector)
        : m_collector(collector)
    {
    }

    // Windows live in a std::list of unique_ptr, so the returned page pointer stays valid until
    // its own window is removed, whatever other windows come and go.
    TPageSource* CreateSourceWindow() override
    {
        auto& window = Windows.emplace_back(std::make_unique<TTestPageWindow>());
        // When the close query refuses, for example after a Cancel answer, the window stays.
        // Otherwise PageClosing runs before remove_if, because remove_if destroys the window and
        // the page inside it.
        window->OnClose = [this](TTestPageWindow* closing) {
            if (!closing->Page.CloseQuery(SaveAs))
                return false;
            m_collector.PageClosing(&closing->Page);
            Windows.remove_if([closing](const auto& w) { return w.get() == closing; });
            return true;
        };
        return &window->Page;
    }
    // Counts requests and returns null; the binary-file test expects the collector to fall back to
    // a read-only text page.
    TPageEditor* CreateHexWindow() override
    {
        ++HexRequests;
        return nullptr;
    }

    std::list<std::unique_ptr<TTestPageWindow>> Windows;
    // Passed to every close query; it stays empty unless a test sets it.
    TPageEditor::TSaveAsHandler SaveAs;
    int HexRequests = 0;

private:
    TPageCollector& m_collector;
};

// Collector is declared before Factory, so the reference Factory{Collector} binds to a collector
// that is already constructed.
class TPageCollectorTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        GetLanguage().LoadBuiltIn();
        ResetHighlighters();
        Collector.SetWindowFactory(&Factory);
        Collector.SetViews(&Views);
        Collector.SetRecentFiles(&Recent);
    }
    void TearDown() override
    {
        // The mirror is compared while the pages still exist. Clearing Windows destroys them
        // without OnClose, and the list must still end up empty.
        EXPECT_EQ(Views.Tabs, Collector.Tabs());
        EXPECT_EQ(Views.List, Collector.ListEntries());
        Factory.Windows.clear();
        EXPECT_TRUE(Collector.ListEntries().isEmpty());
        TIsolatedTest::TearDown();
    }

    // dynamic_cast yields null for any editor that is not a TPageSource, which the binary test
    // checks against.
    TPageSource* Text(TPageEditor* page) { return dynamic_cast<TPageSource*>(page); }

    // Records each message box; tests queue the replies in its Answers.
    TMessageBoxRecorder Boxes;
    TPageCollector Collector;
    TTestWindowFactory Factory{Collector};
    TMirrorViews Views;
    TRecentFiles Recent;
};

} // namespace

// A collector with no factory or views reports -1 pages and opens nothing, while the wired fixture
// collector starts at 0.
TEST_F(TPageCollectorTest, NoMainWindowNoPages)
{
    TPageCollector alone;
    EXPECT_EQ(alone.PageCount(), -1);
    EXPECT_EQ(alone.ActivePage(), nullptr);
    EXPECT_EQ(alone.OpenFile(WriteFile(QStringLiteral("a.txt"), "a")), nullptr);
    EXPECT_EQ(Collector.PageCount(), 0);
}

// Numbers go 1, 2, 3. Closing the page with 2 frees it, so the next new page takes 2 and the one
// after takes 4, the lowest number still free.
TEST_F(TPageCollectorTest, UntitledNumbersReuseTheLowestFree)
{
    TPageSource* first = Collector.NewUntitledPage();
    TPageSource* second = Collector.NewUntitledPage();
    TPageSource* third = Collector.NewUntitledPage();
    EXPECT_EQ(first->GetUntitledNumber(), 1);
    EXPECT_EQ(second->GetUntitledNumber(), 2);
    EXPECT_EQ(third->GetUntitledNumber(), 3);
    EXPECT_EQ(second->Caption(), QStringLiteral("Untitled-2"));
    // Tabs keep creation order, so index 1 is the second page, while PageAt(0) follows activation
    // order.
    EXPECT_EQ(Collector.Tabs()[1].Caption, QStringLiteral("Untitled-2"));
    EXPECT_EQ(Collector.PageAt(0), third) << "most recently activated first";

    ASSERT_TRUE(Collector.ClosePage(second));
    EXPECT_EQ(Collector.PageCount(), 2);
    EXPECT_EQ(Collector.NewUntitledPage()->GetUntitledNumber(), 2);
    EXPECT_EQ(Collector.NewUntitledPage()->GetUntitledNumber(), 4);

    // The pool grows past its first 32 numbers.
    for (int number = 5; number <= 40; ++number)
        EXPECT_EQ(Collector.AllocateUntitledNumber(), number);
    // 0 and 1000 were never handed out, so releasing them must change nothing; releasing 33 makes
    // it the lowest free number again.
    Collector.ReleaseUntitledNumber(0);
    Collector.ReleaseUntitledNumber(1000);
    Collector.ReleaseUntitledNumber(33);
    EXPECT_EQ(Collector.AllocateUntitledNumber(), 33);
}

// When the only page is a fresh untitled one, opening a file loads into that page: created is
// false and the count stays at 1.
TEST_F(TPageCollectorTest, FileOpensIntoAFreshUntitledPage)
{
    const QString path = WriteFile(QStringLiteral("a.txt"), "text\n");
    TPageSource* fresh = Collector.NewUntitledPage();
    bool created = true;
    TPageEditor* page = Collector.OpenFile(path, -1, -1, &created);
    EXPECT_EQ(page, fresh);
    EXPECT_FALSE(created);
    EXPECT_EQ(Collector.PageCount(), 1);
    EXPECT_EQ(page->GetFileName(), path);
    EXPECT_EQ(page->GetUntitledNumber(), 1) << "the number stays taken until the window closes";
    EXPECT_EQ(Collector.NewUntitledPage()->GetUntitledNumber(), 2);
    ASSERT_EQ(Collector.ListEntries().size(), 2);
    EXPECT_EQ(Collector.ListEntries()[0].Caption, QStringLiteral("a.txt"));
    EXPECT_EQ(Collector.ListEntries()[0].Folder, TestFolder());
    EXPECT_EQ(Collector.Tabs()[0].IconFile, path);

    // A modified untitled page is not reused.
    Collector.ActiveTextPage()->InsertText(QStringLiteral("typed"));
    TPageEditor* other =
        Collector.OpenFile(WriteFile(QStringLiteral("b.txt"), "b"), -1, -1, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(Collector.PageCount(), 3);
    EXPECT_EQ(Collector.ActivePage(), other);
}

// Reopening a file that is already open only activates its page. It keeps the unsaved edit,
// ignores the change on disk and moves the caret.
TEST_F(TPageCollectorTest, AnOpenFileIsOnlyBroughtUpWithTheRequestedCaret)
{
    const QString path = WriteFile(QStringLiteral("a.txt"), "one\ntwo\nthree\n");
    TPageEditor* page = Collector.OpenFile(path);
    Text(page)->InsertText(QStringLiteral("edit "));
    Collector.OpenFile(WriteFile(QStringLiteral("b.txt"), "b"));
    ASSERT_NE(Collector.ActivePage(), page);
    WriteFile(QStringLiteral("a.txt"), "changed on disk\n");

    bool created = true;
    EXPECT_EQ(Collector.OpenFile(path, 2, 3, &created), page);
    EXPECT_FALSE(created);
    EXPECT_EQ(Collector.ActivePage(), page);
    EXPECT_TRUE(page->GetText().startsWith(QStringLiteral("edit one"))) << "not reloaded";
    EXPECT_EQ(Text(page)->CaretLine(), 3);
    EXPECT_EQ(Text(page)->CaretColumn(), 2);
    EXPECT_EQ(Collector.PageCount(), 2);
}

// A.txt and a.txt are two files with two pages, and a name that differs only in case finds neither
// of them. A trailing ~ keeps both the name and the content.
TEST_F(TPageCollectorTest, FileNamesAreComparedExactly)
{
    const QString upper = WriteFile(QStringLiteral("A.txt"), "upper");
    const QString lower = WriteFile(QStringLiteral("a.txt"), "lower");
    const QString backup = WriteFile(QStringLiteral("notes.txt~"), "backup");
    TPageEditor* first = Collector.OpenFile(upper);
    TPageEditor* second = Collector.OpenFile(lower);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetText(), QStringLiteral("lower"));
    EXPECT_EQ(Collector.FindPage(upper), first);
    EXPECT_EQ(Collector.FindPage(lower), second);
    EXPECT_EQ(Collector.FindPage(TestFolder() + QStringLiteral("/A.TXT")), nullptr);

    TPageEditor* tilde = Collector.OpenFile(backup);
    EXPECT_EQ(tilde->GetFileName(), backup);
    EXPECT_EQ(tilde->GetText(), QStringLiteral("backup"));
    EXPECT_EQ(Collector.PageCount(), 3);
}

// The cases cover relative names resolved against the current folder, . and .. collapsed, doubled
// slashes merged, a trailing slash kept, .. clamped at the root, and ~ taken as an ordinary folder
// name.
TEST_F(TPageCollectorTest, NamesAreMadeAbsoluteAgainstTheCurrentFolder)
{
    QDir(TestFolder()).mkpath(QStringLiteral("work/sub"));
    const QString work = TestFolder() + QStringLiteral("/work");
    ASSERT_TRUE(QDir::setCurrent(work));
    const std::pair<const char*, QString> cases[] = {
        {"a.txt", work + QStringLiteral("/a.txt")},
        {"../b.txt", TestFolder() + QStringLiteral("/b.txt")},
        {"./sub/../c.txt", work + QStringLiteral("/c.txt")},
        {"sub//d.txt", work + QStringLiteral("/sub/d.txt")},
        {"sub/", work + QStringLiteral("/sub/")},
        {"/x/./y/../z.txt", QStringLiteral("/x/z.txt")},
        {"/../../e.txt", QStringLiteral("/e.txt")},
        {"~/f.txt", work + QStringLiteral("/~/f.txt")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(TPageCollector::NormalizeFileName(QLatin1String(name)), expected) << name;

    const QString b = WriteFile(QStringLiteral("b.txt"), "b");
    TPageEditor* page = Collector.OpenFile(QStringLiteral("../b.txt"));
    EXPECT_EQ(page->GetFileName(), b);
    EXPECT_EQ(QDir::currentPath(), TestFolder()) << "the file's folder becomes the current one";
}

// The text fixture asks for no hex page. The binary one asks once, and since the factory answers
// null it opens as a read-only text page with a load note.
TEST_F(TPageCollectorTest, BinaryFilesOpenReadOnlyUntilThereIsAHexPage)
{
    const QString text = WriteFile(QStringLiteral("t.txt"),
                                   ReadFile(FixturePath(QStringLiteral("documents/text60.txt"))));
    const QString binary = WriteFile(
        QStringLiteral("b.bin"), ReadFile(FixturePath(QStringLiteral("documents/binary100.bin"))));
    TPageEditor* textPage = Collector.OpenFile(text);
    EXPECT_FALSE(textPage->GetReadOnly());
    EXPECT_EQ(Factory.HexRequests, 0);

    TPageEditor* binaryPage = Collector.OpenFile(binary);
    EXPECT_EQ(Factory.HexRequests, 1);
    ASSERT_NE(Text(binaryPage), nullptr);
    EXPECT_TRUE(binaryPage->GetReadOnly());
    EXPECT_FALSE(Text(binaryPage)->LoadNote().isEmpty());
    EXPECT_EQ(binaryPage->GetFileName(), binary);
}

// Activation order is c, b, a. Closing b brings up a, the entry before b. Closing a, which is
// first, brings up the first remaining entry, c.
TEST_F(TPageCollectorTest, ClosingShowsTheEntryBeforeAndDoesTheBookkeeping)
{
    const QString pathA = WriteFile(QStringLiteral("a.txt"), "a\nb\n");
    TPageEditor* a = Collector.OpenFile(pathA, 1, 2);
    TPageEditor* b = Collector.OpenFile(WriteFile(QStringLiteral("b.txt"), "b"));
    TPageEditor* c = Collector.OpenFile(WriteFile(QStringLiteral("c.txt"), "c"));
    ASSERT_EQ(Collector.ActivePage(), c);

    ASSERT_TRUE(Collector.ClosePage(b));
    EXPECT_EQ(Collector.ActivePage(), a) << "the entry before the closed one";
    // The closed file goes to the front of the recent list.
    EXPECT_EQ(Recent.Items().value(0), TestFolder() + QStringLiteral("/b.txt"));

    ASSERT_TRUE(Collector.ClosePage(a));
    EXPECT_EQ(Collector.ActivePage(), c) << "the first entry when the first one closed";
    THistoryRecord record;
    ASSERT_TRUE(THistory().RestorePosition(pathA, record));
    EXPECT_EQ(record.CaretY, 2);

    // A modified page whose close query is cancelled stays.
    Text(c)->InsertText(QStringLiteral("x"));
    Boxes.Answers = {IDCANCEL};
    EXPECT_FALSE(Collector.ClosePage(c));
    EXPECT_EQ(Collector.PageCount(), 1);
    EXPECT_EQ(Collector.Tabs().size(), 1);

    // Panels are cleared only when the last page goes; closing c with a No answer discards its
    // edit.
    EXPECT_EQ(Views.PanelsCleared, 0);
    Boxes.Answers = {IDNO};
    ASSERT_TRUE(Collector.ClosePage(c));
    EXPECT_EQ(Collector.PageCount(), 0);
    EXPECT_EQ(Views.PanelsCleared, 1);
    EXPECT_EQ(Collector.ActivePage(), nullptr);
}

// An untitled entry has no folder, and its Id is the page's ListItem. An edit adds a * to the
// caption.
TEST_F(TPageCollectorTest, ViewsFollowCaptionsAndFileNames)
{
    TPageSource* page = Collector.NewUntitledPage();
    EXPECT_EQ(Collector.ListEntries()[0].Folder, QString());
    EXPECT_EQ(Collector.ListEntries()[0].Id, page->ListItem());
    page->InsertText(QStringLiteral("x"));
    EXPECT_EQ(Collector.Tabs()[0].Caption, QStringLiteral("*Untitled-1"));

    QDir(TestFolder()).mkpath(QStringLiteral("sub"));
    const QString path = TestFolder() + QStringLiteral("/sub/n.txt");
    ASSERT_TRUE(page->SaveToFile(path));
    // Saving under a new name does not refresh the views by itself, so RefreshViews is called to
    // update the caption, folder and icon file.
    Collector.RefreshViews(page);
    EXPECT_EQ(Collector.Tabs()[0].Caption, QStringLiteral("n.txt"));
    EXPECT_EQ(Collector.ListEntries()[0].Caption, QStringLiteral("n.txt"));
    EXPECT_EQ(Collector.ListEntries()[0].Folder, TestFolder() + QStringLiteral("/sub"));
    EXPECT_EQ(Collector.ListEntries()[0].IconFile, path);
}

// Related files share the folder and the exact name before the first dot. A.txt (differs in case),
// ab.txt, b.txt, the page's own file and the folder a.d are left out.
TEST_F(TPageCollectorTest, RelatedFilesShareFolderAndNameExactly)
{
    for (const char* name : {"a.txt", "a.bak", "a.c", "A.txt", "ab.txt", "b.txt", "a.txt.orig"})
        WriteFile(QLatin1String(name), "x");
    QDir(TestFolder()).mkpath(QStringLiteral("a.d"));
    TPageEditor* page = Collector.OpenFile(TestFolder() + QStringLiteral("/a.txt"));
    const QString folder = TestFolder() + QLatin1Char('/');
    EXPECT_EQ(Collector.RelatedFiles(page),
              (QStringList{folder + QStringLiteral("a.bak"), folder + QStringLiteral("a.c"),
                           folder + QStringLiteral("a.txt.orig")}));

    EXPECT_TRUE(Collector.RelatedFiles(Collector.NewUntitledPage()).isEmpty());
    QFile::remove(folder + QStringLiteral("a.txt"));
    EXPECT_TRUE(Collector.RelatedFiles(page).isEmpty()) << "the page's file no longer exists";
}

// A missing file still yields a new, empty untitled page, after one error box that names the path
// and the system reason.
TEST_F(TPageCollectorTest, AFileThatCannotBeLoadedLeavesAnEmptyUntitledPage)
{
    bool created = false;
    TPageEditor* page =
        Collector.OpenFile(TestFolder() + QStringLiteral("/missing.txt"), -1, -1, &created);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(created);
    EXPECT_TRUE(page->IsUntitled());
    EXPECT_TRUE(Text(page)->IsEmpty());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              QStringLiteral("Cannot open file.\n%1/missing.txt: No such file or directory")
                  .arg(TestFolder()));
    EXPECT_EQ(Collector.PageCount(), 1);
}

// Another name of the file a.txt in the test folder: made by the row, opened after a.txt.
struct TOtherNameCase {
    // Becomes the test name suffix through the name generator of the instantiation.
    const char* Name;
    QString (*Make)(const QString& folder); // returns the other name
};

class TOnePagePerFileTest : public TPageCollectorTest,
                            public ::testing::WithParamInterface<TOtherNameCase>
{
};

// Make runs before the current folder is set. The RelativeName row only resolves because the
// folder is set afterwards, and ReadFile shows that both names reach the same bytes.
TEST_P(TOnePagePerFileTest, EitherNameBringsUpThePageOfTheNameOpenedFirst)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a\n");
    const QString other = GetParam().Make(TestFolder());
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(QDir::setCurrent(TestFolder()));
    ASSERT_EQ(ReadFile(other), QByteArray("a\n"));

    // Runs in both orders. OpenFile moves the current folder to the file's folder (through the
    // link for LinkedFolder), so it is reset on each pass. ClosePage at the end leaves no page
    // behind for the next pass.
    for (const auto& [first, second] : {std::pair(a, other), std::pair(other, a)}) {
        ASSERT_TRUE(QDir::setCurrent(TestFolder()));
        TPageEditor* page = Collector.OpenFile(first);
        ASSERT_NE(page, nullptr);
        const QString shown = page->GetFileName();
        bool created = true;
        EXPECT_EQ(Collector.OpenFile(second, -1, -1, &created), page) << second;
        EXPECT_FALSE(created);
        EXPECT_EQ(Collector.PageCount(), 1);
        EXPECT_EQ(page->GetFileName(), shown) << "the page keeps the name it was opened by";
        EXPECT_EQ(page->Caption(), QFileInfo(shown).fileName());
        EXPECT_EQ(Collector.FindPage(second), page);
        // The second argument excludes that page, so the only match is skipped and null comes
        // back.
        EXPECT_EQ(Collector.FindPage(second, page), nullptr) << "except that page";
        ASSERT_TRUE(Collector.ClosePage(page));
    }
}

INSTANTIATE_TEST_SUITE_P(
    OtherNames, TOnePagePerFileTest,
    ::testing::Values(
        TOtherNameCase{"SymbolicLink",
                       [](const QString& folder) {
                           // The link's target is relative, so it resolves against the link's own
                           // folder.
                           const QString link = folder + QStringLiteral("/link-to-a.txt");
                           return QFile::link(QStringLiteral("a.txt"), link) ? link : QString();
                       }},
        TOtherNameCase{"LinkedFolder",
                       [](const QString& folder) {
                           const QString link = folder + QStringLiteral("/linked");
                           // The test folder links to itself, so linked/a.txt reaches the same
                           // file through another path.
                           return QFile::link(folder, link) ? link + QStringLiteral("/a.txt")
                                                            : QString();
                       }},
        TOtherNameCase{"HardLink",
                       [](const QString& folder) {
                           // POSIX link() takes local 8-bit paths, hence encodeName. A nonzero
                           // result leaves the name empty, which the test rejects.
                           const QByteArray target = QFile::encodeName(folder + "/a.txt");
                           const QString link = folder + QStringLiteral("/hard.txt");
                           return ::link(target.constData(), QFile::encodeName(link).constData()) ==
                                          0
                                      ? link
                                      : QString();
                       }},
        TOtherNameCase{"RelativeName", [](const QString&) { return QStringLiteral("a.txt"); }},
        TOtherNameCase{"DotsInThePath",
                       [](const QString& folder) {
                           // sub must exist so that sub/.. resolves on disk.
                           QDir(folder).mkpath(QStringLiteral("sub"));
                           return folder + QStringLiteral("/sub/.././a.txt");
                       }}),
    [](const ::testing::TestParamInfo<TOtherNameCase>& info) {
        return std::string(info.param.Name);
    });

// Two files with the same bytes are still two pages. After a.txt is deleted, its page is found by
// name alone, including through a ./ in the path.
TEST_F(TPageCollectorTest, ACopyOfAFileIsAnotherFile)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "same\n");
    const QString b = WriteFile(QStringLiteral("b.txt"), "same\n");
    TPageEditor* first = Collector.OpenFile(a);
    TPageEditor* second = Collector.OpenFile(b);
    EXPECT_NE(second, first);
    EXPECT_EQ(Collector.PageCount(), 2);

    // A file that is gone is known by its name.
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_EQ(Collector.FindPage(a), first);
    EXPECT_EQ(Collector.FindPage(TestFolder() + QStringLiteral("/./a.txt")), first);
    EXPECT_EQ(Collector.FindPage(b), second);
}
