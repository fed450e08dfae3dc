// The project file: its layout and key order, the round trip of fixtures (written, read and
// written again to the same bytes), files kept exactly as listed, whether they exist or not,
// Windows projects, files that are no project, and failed reads and writes that change nothing.

#include "projects/uProject.h"
#include "projects/uProjectTree.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace
{

class ProjectFileTest : public TIsolatedTest
{
protected:
    QString Fixture(const char* name) const
    {
        // Fixtures for this test lie in the projects folder of the test data.
        return FixturePath(QStringLiteral("projects/") + QLatin1String(name));
    }
};

TEST_F(ProjectFileTest, WritesTheSectionsAndKeysInTheirOrder)
{
    TProjectData data;
    data.Name = QStringLiteral("site");
    data.Description = {QStringLiteral("one"), QStringLiteral("two")};
    data.CodePage = 1251;
    data.LineBreak = 2;
    data.Files = {QStringLiteral("/w/b.txt"), QStringLiteral("/w/a.txt")};
    // Description lines are written as Desc0, Desc1 and so on, and files take keys from 0 in the
    // order they were listed, not sorted: b before a.
    EXPECT_EQ(FormatProjectFile(data), QByteArray("[Main]\nName=site\nDesc0=one\nDesc1=two\n"
                                                  "CodePage=1251\nLineBreak=2\n[Files]\n"
                                                  "0=/w/b.txt\n1=/w/a.txt\n"));
}

TEST_F(ProjectFileTest, AFixtureReadAndWrittenTwiceGivesTheSameBytes)
{
    struct TCase {
        const char* Fixture;
        QStringList Files;
    };
    const TCase cases[] = {
        {"site.bhtproj",
         {"/srv/site/index.html", "/srv/site/css/site.css", " /srv/site/ lead.txt"}},
        // Windows paths are kept as written; key 2 is missing, so the list ends at 1.
        {"windows.bhtproj", {"C:\\site\\about.html", "C:\\site\\index.html"}},
        // Not UTF-8: read in the working code page (1252 in the tests), written back as UTF-8.
        {"cp1252.bhtproj", {QStringLiteral("C:\\Users\\Ren\u00e9\\notes.txt")}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Fixture);
        TProject project;
        QString error;
        ASSERT_TRUE(project.Read(Fixture(test.Fixture), &error)) << error;
        EXPECT_EQ(project.Files(), test.Files);
        const QString first = TestFolder() + QStringLiteral("/first.bhtproj");
        const QString second = TestFolder() + QStringLiteral("/second.bhtproj");
        // The first save must give the same bytes as a save of that file read back, so writing is
        // stable across a round trip.
        ASSERT_TRUE(project.SaveAs(first, &error)) << error;
        TProject again;
        ASSERT_TRUE(again.Read(first, &error)) << error;
        // Reading what was saved gives back equal data.
        EXPECT_EQ(again.Data(), project.Data());
        ASSERT_TRUE(again.SaveAs(second, &error)) << error;
        EXPECT_EQ(ReadFile(first), ReadFile(second));
    }
}

TEST_F(ProjectFileTest, ReadsNameDescriptionAndNumbersAsTheFileHasThem)
{
    TProject project;
    ASSERT_TRUE(project.Read(Fixture("windows.bhtproj")));
    EXPECT_EQ(project.Name(), QStringLiteral("Alt"));
    // The empty line is dropped; the series goes on past it.
    EXPECT_EQ(project.Description(), QStringLiteral("first\nthird"));
    ASSERT_TRUE(project.Read(Fixture("site.bhtproj")));
    EXPECT_EQ(project.Description(), QStringLiteral("The web site\nof the shop"));
    EXPECT_EQ(project.CodePage(), 1252);
    EXPECT_EQ(project.LineBreak(), 1);
    // FileName is the path the project was read from.
    EXPECT_EQ(project.FileName(), Fixture("site.bhtproj"));

    ASSERT_TRUE(project.Read(Fixture("cp1252.bhtproj")));
    // The name comes from a file that is not UTF-8 and is decoded in the working code page.
    EXPECT_EQ(project.Name(), QStringLiteral("Caf\u00e9"));
}

TEST_F(ProjectFileTest, SectionsAndKeysIgnoreCaseAndStrayLinesAreSkipped)
{
    TProjectData data;
    // Section and key names ignore case, and the blanks around keys and values are trimmed; the
    // comment line and the stray line are skipped; of two keys 0, the first is kept.
    ASSERT_TRUE(ParseProjectFile("; a comment\n[main]\n NAME = x \nstray line\n[FILES]\n0=/a\n"
                                 "0=/dup\n1 = /b \n",
                                 data));
    EXPECT_EQ(data.Name, QStringLiteral("x"));
    EXPECT_EQ(data.Files, (QStringList{"/a", "/b"}));
    // Empty input succeeds and gives default data: the earlier parse's values are not kept.
    ASSERT_TRUE(ParseProjectFile("", data));
    EXPECT_EQ(data, TProjectData());
}

TEST_F(ProjectFileTest, AFileThatIsNoProjectIsRefusedAndTheProjectStaysWhole)
{
    TProject project;
    ASSERT_TRUE(project.Read(Fixture("site.bhtproj")));
    const TProjectData before = project.Data();
    // The spy counts FilesChanged, which a failed read must never emit.
    QSignalSpy changes(&project, &TProject::FilesChanged);
    struct TCase {
        QString File;
        const char* Reason;
    };
    const TCase cases[] = {
        {Fixture("binary.bhtproj"), "binary data"},
        {Fixture("notini.bhtproj"), "neither a [Main] nor a [Files] section"},
        {TestFolder() + QStringLiteral("/missing.bhtproj"), "No such file or directory"},
        {TestFolder(), "Is a directory"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.File.toStdString());
        QString error;
        EXPECT_FALSE(project.Read(test.File, &error));
        // Every error begins with a fixed sentence, a line break and the path, then gives the
        // reason: the content check or the system's message.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open file.\n") + test.File)) << error;
        EXPECT_TRUE(error.contains(QLatin1String(test.Reason), Qt::CaseInsensitive)) << error;
        // A failed read leaves the data and the file name as they were.
        EXPECT_EQ(project.Data(), before);
        EXPECT_EQ(project.FileName(), Fixture("site.bhtproj"));
    }
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ProjectFileTest, TheFirstSaveKeepsAnEmptyNameAndTheNextWritesTheDerivedOne)
{
    TProject project;
    project.Add(QStringLiteral("/w/a.txt"));
    const QString file = TestFolder() + QStringLiteral("/demo.bhtproj");
    // The first SaveAs writes the empty name, and only afterwards does the project take "demo"
    // from the file's name.
    ASSERT_TRUE(project.SaveAs(file));
    EXPECT_TRUE(ReadFile(file).startsWith("[Main]\nName=\n"));
    EXPECT_EQ(project.Name(), QStringLiteral("demo"));
    // Save writes to the file of the last SaveAs, now with the name.
    ASSERT_TRUE(project.Save());
    EXPECT_TRUE(ReadFile(file).startsWith("[Main]\nName=demo\n"));
}

TEST_F(ProjectFileTest, AWriteThatFailsSaysWhyAndKeepsTheFileName)
{
    const QString file = WriteFile(QStringLiteral("p.bhtproj"), "[Files]\n0=/old\n");
    TProject project;
    ASSERT_TRUE(project.Read(file));
    project.Add(QStringLiteral("/new"));
    // The folder "gone" does not exist, so the file cannot be created and the system's "no such
    // file" message is expected.
    const QString other = TestFolder() + QStringLiteral("/gone/other.bhtproj");
    QString error;
    EXPECT_FALSE(project.SaveAs(other, &error));
    EXPECT_TRUE(error.contains(SystemMessage(ENOENT))) << error;
    // After the failure the project keeps its old file name, and the old file keeps its bytes.
    EXPECT_EQ(project.FileName(), file);
    EXPECT_EQ(ReadFile(file), QByteArray("[Files]\n0=/old\n"));
}

TEST_F(ProjectFileTest, TheListComparesPathsExactlyAndClearKeepsTheFileName)
{
    TProject project;
    QSignalSpy changes(&project, &TProject::FilesChanged);
    // Add returns true only when the list changes; an exact duplicate is refused, and a path
    // differing only in case is a new file.
    EXPECT_TRUE(project.Add(QStringLiteral("/w/a.txt")));
    EXPECT_FALSE(project.Add(QStringLiteral("/w/a.txt")));
    // Two files on Linux.
    EXPECT_TRUE(project.Add(QStringLiteral("/w/A.TXT")));
    // A name with a line break cannot stand in the file.
    EXPECT_FALSE(project.Add(QStringLiteral("/w/two\nlines")));
    // Remove matches exactly, so a different case removes nothing.
    EXPECT_FALSE(project.Remove(QStringLiteral("/w/a.TXT")));
    EXPECT_TRUE(project.Remove(QStringLiteral("/w/a.txt")));
    EXPECT_EQ(project.Files(), QStringList{QStringLiteral("/w/A.TXT")});
    // Only the three calls that changed the list emit FilesChanged: two adds and one remove.
    EXPECT_EQ(changes.count(), 3);

    ASSERT_TRUE(project.SaveAs(TestFolder() + QStringLiteral("/p.bhtproj")));
    project.SetDescription(QStringLiteral("d"));
    // Clear empties the files, the name and the description, but keeps the file name.
    project.Clear();
    EXPECT_FALSE(project.HasFiles());
    EXPECT_TRUE(project.Name().isEmpty());
    EXPECT_TRUE(project.Description().isEmpty());
    EXPECT_EQ(project.FileName(), TestFolder() + QStringLiteral("/p.bhtproj"));
}

TEST(ProjectStartFileTest, TheShortestPathHoldingIndexElseTheFirst)
{
    // The shortest path holding "index" wins, whatever its case.
    EXPECT_EQ(ProjectStartFile({"/site/about.html", "/site/index.html", "/site/docs/index.html"}),
              QStringLiteral("/site/index.html"));
    // "/s/INDEX.htm" and "/t/Index.htm" both have 12 characters; of equal lengths, the first
    // listed is chosen.
    EXPECT_EQ(ProjectStartFile({"/s/INDEX.htm", "/s/b/index.htm", "/t/Index.htm"}),
              QStringLiteral("/s/INDEX.htm"));
    // When no path holds "index", the first path is the start file.
    EXPECT_EQ(ProjectStartFile({"/b.txt", "/a.txt"}), QStringLiteral("/b.txt"));
    // No files give a null string.
    EXPECT_EQ(ProjectStartFile({}), QString());
}

// The tree as indented lines: a folder's entries below it, one level deeper.
void Dump(const std::vector<TProjectTreeNode>& nodes, int depth, QStringList& lines)
{
    for (const TProjectTreeNode& node : nodes) {
        // Two blanks for each level of depth, so a child line of a root starts with "  ".
        lines.append(QString(depth * 2, QLatin1Char(' ')) + node.Text);
        Dump(node.Children, depth + 1, lines);
    }
}

TEST(ProjectTreeTest, BaseFolderAndEntriesFollowThePaths)
{
    struct TCase {
        const char* What;
        QStringList Files;
        QString Base;
        QStringList Tree;
    };
    const TCase cases[] = {
        {"folders first, then files, by name ignoring case",
         {"/web/index.html", "/web/css/site.css", "/web/img/logo.png", "/web/Img2/a.png"},
         "/web/",
         {"css", "  site.css", "img", "  logo.png", "Img2", "  a.png", "index.html"}},
        {"no shared folder", {"/a/x.txt", "/b/y.txt"}, "/", {"a", "  x.txt", "b", "  y.txt"}},
        {"one path the start of another",
         {"/n/a.txt", "/n/a.txt.bak"},
         "",
         {"n", "  a.txt", "  a.txt.bak"}},
        {"one file", {"/temp/one.txt"}, "/temp/", {"one.txt"}},
        {"equal names below different folders",
         {"/r/a/x/f1.txt", "/r/b/x/f2.txt"},
         "/r/",
         {"a", "  x", "    f1.txt", "b", "  x", "    f2.txt"}},
        {"letter case counts", {"/d/a/y", "/d/A/x"}, "/d/", {"A", "  x", "a", "  y"}},
        {"Windows paths stay whole",
         {"C:\\site\\a.html", "C:\\site\\b.html"},
         "",
         {"C:\\site\\a.html", "C:\\site\\b.html"}},
        {"no files", {}, "", {}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.What);
        // Each case checks both the base folder the tree strips and the layout below it.
        const TProjectTree tree = BuildProjectTree(test.Files);
        EXPECT_EQ(tree.BaseFolder, test.Base);
        QStringList lines;
        Dump(tree.Roots, 0, lines);
        EXPECT_EQ(lines, test.Tree);
    }
}

TEST(ProjectTreeTest, EveryEntryKnowsItsFullPath)
{
    const TProjectTree tree = BuildProjectTree({"/n/a.txt", "/n/sub/b.txt"});
    // Two roots: the folder "sub" comes first, then the file, as folders sort before files.
    ASSERT_EQ(tree.Roots.size(), 2U);
    // Each entry keeps its full path, not just the text it shows.
    EXPECT_EQ(tree.Roots[0].Path, QStringLiteral("/n/sub"));
    EXPECT_EQ(tree.Roots[0].Children[0].Path, QStringLiteral("/n/sub/b.txt"));
    EXPECT_EQ(tree.Roots[1].Path, QStringLiteral("/n/a.txt"));
    // With an empty base folder the paths keep their leading "/".
    const TProjectTree rooted = BuildProjectTree({"/n/a.txt", "/n/a.txt.bak"});
    // The base folder is empty here, so the root's path is "/n" with its leading slash.
    EXPECT_EQ(rooted.Roots[0].Path, QStringLiteral("/n"));
    EXPECT_EQ(rooted.Roots[0].Children[1].Path, QStringLiteral("/n/a.txt.bak"));
}

} // namespace
