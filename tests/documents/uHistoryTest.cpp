/*
 * Tests THistory, which keeps one line per file in the history file: the absolute path, then caret
 * X, caret Y, top line, highlighter, charset and line break style, all joined by "*". It also
 * tests TRecentFiles, which keeps newest-first paths in memory and loads them from and saves them
 * to MRU1, MRU2 and so on under the Files settings key, and the functions that read and write the
 * last-open list. Every fixture derives from TIsolatedTest, and the tests reach files only through
 * its TestFolder, UserDataFolder and settings path helpers.
 */
#include "documents/uHistory.h"
#include "base/uConfig.h"
#include "base/uProgramText.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

THistoryRecord Record(const QString& fileName, int caretX = 1, int caretY = 1, int topLine = 1,
                      const QString& highlighter = QStringLiteral("C++"), int charset = 0,
                      int lineBreak = 1)
{
    // The values follow the field order of THistoryRecord's aggregate initialisation.
    return {fileName, caretX, caretY, topLine, highlighter, charset, lineBreak};
}

void ExpectRecord(const THistoryRecord& actual, const THistoryRecord& expected)
{
    // Strings are compared as std::string so that a failure prints both paths in readable form.
    EXPECT_EQ(actual.FileName.toStdString(), expected.FileName.toStdString());
    EXPECT_EQ(actual.CaretX, expected.CaretX);
    EXPECT_EQ(actual.CaretY, expected.CaretY);
    EXPECT_EQ(actual.TopLine, expected.TopLine);
    EXPECT_EQ(actual.HighlighterName.toStdString(), expected.HighlighterName.toStdString());
    EXPECT_EQ(actual.Charset, expected.Charset);
    EXPECT_EQ(actual.LineBreakStyle, expected.LineBreakStyle);
}

class THistoryTest : public TIsolatedTest
{
protected:
    // An existing document below the test folder (restore only answers for existing files).
    QString Document(const QString& name) const
    {
        // WriteFile returns the path it wrote, and that path is the history key the tests use.
        return WriteFile(QStringLiteral("docs/") + name, "text\n");
    }
    QStringList HistoryLines() const { return ReadProgramTextLines(HistoryFilePath()); }
    void WriteHistory(const QByteArray& bytes) const
    {
        // Creates the data folder first, then writes the bytes as they are so a test can plant
        // malformed lines; the QFile closes when it goes out of scope.
        QDir().mkpath(UserDataFolder());
        QFile file(HistoryFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Built with its default arguments: positions are stored and restored, and the default history
    // file path is used.
    THistory m_history;
};

TEST_F(THistoryTest, StoreCreatesTheDataFolderAndRestoreReadsTheFieldsBack)
{
    const QString a = Document(QStringLiteral("a.txt"));
    // The data folder must not exist yet, so the store below has to create it.
    ASSERT_FALSE(QFileInfo::exists(UserDataFolder()));

    const THistoryRecord stored = Record(a, 5, 120, 100, QStringLiteral("HTML"), 4, 2);
    ASSERT_TRUE(m_history.StorePosition(stored));

    // The stored line follows the field order of the record: path, caret X, caret Y, top line,
    // highlighter, charset, line break style.
    EXPECT_EQ(HistoryLines(), QStringList{a + QStringLiteral("*5*120*100*HTML*4*2")});
    THistoryRecord restored;
    ASSERT_TRUE(m_history.RestorePosition(a, restored));
    ExpectRecord(restored, stored);
}

TEST_F(THistoryTest, ThirtyOneFilesLeaveTheThirtyNewestOldestFirst)
{
    QStringList files;
    for (int i = 0; i < 31; ++i) {
        files.append(Document(QStringLiteral("f%1.txt").arg(i)));
        // CaretY is i + 1, so each entry can be told apart when it is read back.
        ASSERT_TRUE(m_history.StorePosition(Record(files.last(), 1, i + 1)));
    }

    const QStringList lines = HistoryLines();
    // With 31 stores and room for cHistoryMaxEntries, f0, the oldest, is dropped; the file lists
    // the oldest entry first.
    ASSERT_EQ(lines.size(), THistory::cHistoryMaxEntries);
    EXPECT_TRUE(lines.first().startsWith(files[1] + QLatin1Char('*')));
    EXPECT_TRUE(lines.last().startsWith(files[30] + QLatin1Char('*')));
    THistoryRecord out;
    EXPECT_FALSE(m_history.RestorePosition(files[0], out));
    ASSERT_TRUE(m_history.RestorePosition(files[1], out));
    EXPECT_EQ(out.CaretY, 2);
}

TEST_F(THistoryTest, StoringAgainMovesTheEntryToTheEndWithTheNewFields)
{
    const QString a = Document(QStringLiteral("a.txt"));
    const QString b = Document(QStringLiteral("b.txt"));
    const QString c = Document(QStringLiteral("c.txt"));
    for (const QString& file : {a, b, c})
        ASSERT_TRUE(m_history.StorePosition(Record(file)));
    const THistoryRecord again = Record(a, 9, 8, 7, QStringLiteral("Perl"), 3, 0);
    // Storing a file that already has an entry removes its old line and appends the new one, so
    // the order becomes b, c, a.
    ASSERT_TRUE(m_history.StorePosition(again));

    const QStringList lines = HistoryLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(b + QLatin1Char('*')));
    EXPECT_TRUE(lines[1].startsWith(c + QLatin1Char('*')));
    EXPECT_TRUE(lines[2].startsWith(a + QLatin1Char('*')));
    THistoryRecord out;
    ASSERT_TRUE(m_history.RestorePosition(a, out));
    ExpectRecord(out, again);
}

TEST_F(THistoryTest, PathsDifferingInLetterCaseAreTwoEntries)
{
    const QString lower = Document(QStringLiteral("a.txt"));
    const QString upper = Document(QStringLiteral("A.txt"));
    ASSERT_TRUE(m_history.StorePosition(Record(lower, 1, 10)));
    // Keys are compared case-sensitively, so these two files get separate lines even on a file
    // system that would treat them as one.
    ASSERT_TRUE(m_history.StorePosition(Record(upper, 1, 20)));

    EXPECT_EQ(HistoryLines().size(), 2);
    THistoryRecord out;
    ASSERT_TRUE(m_history.RestorePosition(lower, out));
    EXPECT_EQ(out.CaretY, 10);
    ASSERT_TRUE(m_history.RestorePosition(upper, out));
    EXPECT_EQ(out.CaretY, 20);
}

TEST_F(THistoryTest, SavePosOffNeitherStoresNorRestores)
{
    const QString a = Document(QStringLiteral("a.txt"));
    // false turns saving positions off; such a history neither writes nor reads, and it leaves the
    // output record untouched.
    THistory off(false);
    EXPECT_FALSE(off.StorePosition(Record(a)));
    EXPECT_FALSE(QFileInfo::exists(HistoryFilePath()));

    ASSERT_TRUE(m_history.StorePosition(Record(a)));
    THistoryRecord out;
    EXPECT_FALSE(off.RestorePosition(a, out));
    EXPECT_TRUE(out.FileName.isEmpty());
}

TEST_F(THistoryTest, FilesThatCannotHaveAnEntryAreIgnored)
{
    const QString a = Document(QStringLiteral("a.txt"));
    const QString star = Document(QStringLiteral("x*y.txt"));
    ASSERT_TRUE(m_history.StorePosition(Record(a)));
    const QStringList before = HistoryLines();

    // An empty name, a name holding "*" (the field separator) and a name holding a line break are
    // all refused, and the file is left byte for byte as it was.
    EXPECT_FALSE(m_history.StorePosition(Record(QString())));
    EXPECT_FALSE(m_history.StorePosition(Record(star)));
    EXPECT_FALSE(m_history.StorePosition(Record(a + QStringLiteral("\nb"))));
    EXPECT_EQ(HistoryLines(), before);

    THistoryRecord out;
    EXPECT_FALSE(m_history.RestorePosition(QString(), out));
    EXPECT_FALSE(m_history.RestorePosition(star, out));
    // Restore also fails for an existing file that has no entry, and for a file whose entry
    // remains but which no longer exists.
    EXPECT_FALSE(m_history.RestorePosition(Document(QStringLiteral("never.txt")), out));
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_FALSE(m_history.RestorePosition(a, out)) << "the file is gone";
}

TEST_F(THistoryTest, AFieldThatLooksLikeAPathIsNeverTakenForTheKey)
{
    // In "other*1*2*3*<a>*0*1" the line holds <a> and has "*" at <a>'s length, since "other" is two
    // characters shorter than <a>: a search for the key anywhere in the line takes it for <a>'s.
    const QString a = Document(QStringLiteral("abc.txt"));
    const QString other = Document(QStringLiteral("c.txt"));
    // The decoy below depends on this length relation, so the test stops if the paths do not fit
    // it.
    ASSERT_EQ(other.size() + 2, a.size());
    // The decoy is the entry of other with a's path sitting in its highlighter field.
    const QString decoy = other + QStringLiteral("*1*2*3*") + a + QStringLiteral("*0*1");
    WriteHistory(decoy.toUtf8() + '\n');

    THistoryRecord out;
    EXPECT_FALSE(m_history.RestorePosition(a, out));
    ASSERT_TRUE(m_history.StorePosition(Record(a, 4, 4)));
    // The new entry for a is appended, and the decoy line must survive unchanged as the first
    // line.
    EXPECT_EQ(HistoryLines().first(), decoy) << "storing <a> must keep the other file's entry";
    ASSERT_TRUE(m_history.RestorePosition(a, out));
    EXPECT_EQ(out.CaretX, 4);
}

struct TFieldCase {
    const char* Name;
    // The test puts the path of an existing document and the "*" in front of these fields.
    QString Fields; // the line after "<path>*"
    THistoryRecord Expected;
};

class THistoryFieldTest : public THistoryTest, public ::testing::WithParamInterface<TFieldCase>
{
};

TEST_P(THistoryFieldTest, ReadsTheFields)
{
    const QString a = Document(QStringLiteral("a.txt"));
    WriteHistory((a + QLatin1Char('*') + GetParam().Fields).toUtf8() + '\n');
    THistoryRecord expected = GetParam().Expected;
    expected.FileName = a;

    THistoryRecord out;
    ASSERT_TRUE(m_history.RestorePosition(a, out));
    ExpectRecord(out, expected);
}

// The expected records show how the fields are read. Blanks around each field are trimmed but
// inner blanks stay ("Java Script"), and text that is not a number reads 0. An empty highlighter
// keeps the fields after it. In the last two cases a charset of 57 is kept while 58 reads 0, and a
// line break style of 3 reads 0, as do -3 and a value too large for an int.
INSTANTIATE_TEST_SUITE_P(
    History, THistoryFieldTest,
    ::testing::Values(
        TFieldCase{"Plain", QStringLiteral("3*4*2*Java*5*2"), Record({}, 3, 4, 2, "Java", 5, 2)},
        TFieldCase{"BlanksAroundFields", QStringLiteral(" 3 *4* 2*Java Script *5 * 2 "),
                   Record({}, 3, 4, 2, "Java Script", 5, 2)},
        TFieldCase{"NonNumbersReadZero", QStringLiteral("x*4y**Java*five*"),
                   Record({}, 0, 0, 0, "Java", 0, 0)},
        TFieldCase{"EmptyHighlighterKeepsTheFieldsAfterIt", QStringLiteral("3*4*2**5*2"),
                   Record({}, 3, 4, 2, "", 5, 2)},
        TFieldCase{"StrayEmptyPiecesAreDropped", QStringLiteral("3*4**2*Java*5*2*"),
                   Record({}, 3, 4, 2, "Java", 5, 2)},
        TFieldCase{"AMoreCharset", QStringLiteral("3*4*2*Java*57*1"),
                   Record({}, 3, 4, 2, "Java", 57, 1)},
        TFieldCase{"OutOfRangeReadsZero", QStringLiteral("-3*99999999999*2*Java*58*3"),
                   Record({}, 0, 0, 2, "Java", 0, 0)}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TGarbageCase {
    const char* Name;
    // The test replaces "<b>" with b's real path before writing.
    QByteArray Junk; // "<b>" stands for the path of a second existing file
};

class THistoryGarbageTest : public THistoryTest, public ::testing::WithParamInterface<TGarbageCase>
{
};

// Junk around a good entry: the good entry is still found, the junk is never taken for an entry
// of b, and the next store drops the junk.
TEST_P(THistoryGarbageTest, MalformedLinesAreSkippedAndDropped)
{
    const QString a = Document(QStringLiteral("a.txt"));
    const QString b = Document(QStringLiteral("b.txt"));
    const QString c = Document(QStringLiteral("c.txt"));
    QByteArray junk = GetParam().Junk;
    junk.replace("<b>", b.toUtf8());
    const QByteArray good = (a + QStringLiteral("*7*8*9*Java*1*2\n")).toUtf8();
    // The junk is written on the line before the good entry and again after it, the second time
    // with no final line break.
    WriteHistory(junk + '\n' + good + junk);

    THistoryRecord out;
    ASSERT_TRUE(m_history.RestorePosition(a, out));
    ExpectRecord(out, Record(a, 7, 8, 9, "Java", 1, 2));
    // None of the junk variants may be read as an entry for b, even those that start with b's
    // path.
    EXPECT_FALSE(m_history.RestorePosition(b, out));

    // Storing another file rewrites the history, keeping only the good entry and the new one.
    ASSERT_TRUE(m_history.StorePosition(Record(c)));
    const QStringList lines = HistoryLines();
    ASSERT_EQ(lines.size(), 2);
    // chopped(1) drops the line break that good ends with.
    EXPECT_EQ(lines[0].toUtf8(), good.chopped(1));
    EXPECT_TRUE(lines[1].startsWith(c + QLatin1Char('*')));
}

INSTANTIATE_TEST_SUITE_P(
    History, THistoryGarbageTest,
    ::testing::Values(TGarbageCase{"Empty", ""}, TGarbageCase{"TooFewFields", "<b>*1*2*3*Java*0"},
                      TGarbageCase{"NoSeparator", "<b>"}, TGarbageCase{"OnlySeparators", "*******"},
                      TGarbageCase{"NoPath", "*1*2*3*Java*0*1"},
                      TGarbageCase{"PathWithStar", "<b>*x*1*2*3*Java*0*1"},
                      TGarbageCase{"TooManyFields", "<b>*1*2*3*Java*0*1*9"},
                      TGarbageCase{"Binary", QByteArray("\0\xff\xfe*\x01\x02*\x80\r\x9f", 10)},
                      TGarbageCase{"VeryLongLine", QByteArray(300000, 'x')},
                      TGarbageCase{"VeryLongFields",
                                   "<b>*1*2*3*" + QByteArray(300000, '*') + "*0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(THistoryTest, AnEmptyOrMissingHistoryFileFindsNothing)
{
    const QString a = Document(QStringLiteral("a.txt"));
    THistoryRecord out;
    // A missing file and an empty file both find nothing, and the first store then writes a single
    // line.
    EXPECT_FALSE(m_history.RestorePosition(a, out));
    WriteHistory("");
    EXPECT_FALSE(m_history.RestorePosition(a, out));
    ASSERT_TRUE(m_history.StorePosition(Record(a)));
    EXPECT_EQ(HistoryLines().size(), 1);
}

TEST_F(THistoryTest, AnUnusableHistoryPathFailsSilently)
{
    const QString a = Document(QStringLiteral("a.txt"));
    THistoryRecord out;

    // The history file is a folder: it cannot be read, so nothing is written over it.
    const QString folder = TestFolder() + QStringLiteral("/folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The second argument gives an explicit history file path in place of the default.
    THistory onFolder(true, folder);
    EXPECT_FALSE(onFolder.StorePosition(Record(a)));
    EXPECT_FALSE(onFolder.RestorePosition(a, out));
    // The failed store must leave the folder in place and must not replace it with a file.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Its folder cannot be created: a file stands in the way.
    const QString blocked = WriteFile(QStringLiteral("blocker"), "x") + QStringLiteral("/h.data");
    THistory underFile(true, blocked);
    EXPECT_FALSE(underFile.StorePosition(Record(a)));
    EXPECT_FALSE(underFile.RestorePosition(a, out));
}

TEST_F(THistoryTest, ARelativeNameIsKeyedByItsAbsolutePath)
{
    const QString a = Document(QStringLiteral("a.txt"));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestFolder() + QStringLiteral("/docs")));
    // The relative name is resolved against the current folder at store time, so "./sub/../a.txt"
    // inside docs becomes a's absolute path.
    const bool stored = m_history.StorePosition(Record(QStringLiteral("./sub/../a.txt"), 6));
    // The current folder is restored before the assertion, so a failed store cannot leave it
    // changed for later tests.
    QDir::setCurrent(saved);
    ASSERT_TRUE(stored);

    THistoryRecord out;
    ASSERT_TRUE(m_history.RestorePosition(a, out));
    EXPECT_EQ(out.CaretX, 6);
    // Restore gives back the absolute key, not the relative name that was stored.
    EXPECT_EQ(out.FileName, a);
}

// Recent files

class TRecentFilesTest : public TIsolatedTest
{
protected:
    // The settings key under which the recent list is saved as MRU1, MRU2 and so on.
    static QString FilesKey() { return SettingsRoot() + QStringLiteral("Files\\"); }
    TRecentFiles m_recent;
};

TEST_F(TRecentFilesTest, AddPutsOnTopMovesExactMatchesAndRemoveDeletes)
{
    // Each Add puts its file first; a path that differs only in letter case counts as another
    // file.
    m_recent.Add(QStringLiteral("/tmp/a.txt"));
    m_recent.Add(QStringLiteral("/tmp/b.txt"));
    m_recent.Add(QStringLiteral("/tmp/A.txt"));
    EXPECT_EQ(m_recent.Items(), (QStringList{"/tmp/A.txt", "/tmp/b.txt", "/tmp/a.txt"}))
        << "letter case makes another file";

    // "/tmp/x/../a.txt" resolves to "/tmp/a.txt", so the existing entry moves to the top and no
    // new entry is added.
    m_recent.Add(QStringLiteral("/tmp/x/../a.txt"));
    EXPECT_EQ(m_recent.Items(), (QStringList{"/tmp/a.txt", "/tmp/A.txt", "/tmp/b.txt"}));

    m_recent.Add(QStringLiteral("rel.txt"));
    EXPECT_EQ(m_recent.Items().first(), QDir::currentPath() + QStringLiteral("/rel.txt"));
    // An empty name is ignored, so the count stays at 4.
    m_recent.Add(QString());
    EXPECT_EQ(m_recent.Count(), 4);

    // Remove matches the exact letter case, resolves relative names the way Add does, and returns
    // whether an entry went away.
    EXPECT_TRUE(m_recent.Remove(QStringLiteral("/tmp/A.txt")));
    EXPECT_FALSE(m_recent.Remove(QStringLiteral("/tmp/B.txt")));
    EXPECT_TRUE(m_recent.Remove(QStringLiteral("rel.txt")));
    EXPECT_EQ(m_recent.Items(), (QStringList{"/tmp/a.txt", "/tmp/b.txt"}));
}

TEST_F(TRecentFilesTest, AnotherNameOfAListedFileTakesItsPlace)
{
    const QString a = WriteFile(QStringLiteral("a.txt"), "a");
    const QString b = WriteFile(QStringLiteral("b.txt"), "b");
    const QString link = TestFolder() + QStringLiteral("/link-to-a.txt");
    // QFile::link makes a second name for a, so Add must find that both names lead to the same
    // file.
    ASSERT_TRUE(QFile::link(a, link));
    m_recent.Add(a);
    m_recent.Add(b);
    m_recent.Add(link);
    // The link name replaces a's entry and moves it to the top; a later name of a takes its place
    // in turn.
    EXPECT_EQ(m_recent.Items(), (QStringList{link, b}));
    m_recent.Add(TestFolder() + QStringLiteral("/./a.txt"));
    EXPECT_EQ(m_recent.Items(), (QStringList{a, b}));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(FilesKey(), true));
    registry.WriteString(QStringLiteral("MRU1"), link);
    registry.WriteString(QStringLiteral("MRU2"), b);
    registry.WriteString(QStringLiteral("MRU3"), a);
    registry.CloseKey();
    // Load drops the later names of a file already listed, so MRU3, which names a, is skipped
    // after the link in MRU1.
    m_recent.Load();
    EXPECT_EQ(m_recent.Items(), (QStringList{link, b}));
}

TEST_F(TRecentFilesTest, TheListKeepsTheTwelveNewest)
{
    // 13 adds with room for cMaxRecentFiles drop the oldest, "/f1".
    for (int i = 1; i <= 13; ++i)
        m_recent.Add(QStringLiteral("/f%1").arg(i));
    ASSERT_EQ(m_recent.Count(), TRecentFiles::cMaxRecentFiles);
    EXPECT_EQ(m_recent.Items().first(), QStringLiteral("/f13"));
    EXPECT_EQ(m_recent.Items().last(), QStringLiteral("/f2"));
}

TEST_F(TRecentFilesTest, LoadSkipsGapsEmptyAndForeignValues)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(FilesKey(), true));
    registry.WriteString(QStringLiteral("MRU1"), QStringLiteral("/one"));
    registry.WriteString(QStringLiteral("MRU2"), QString());
    registry.WriteString(QStringLiteral("MRU4"), QStringLiteral("/four"));
    registry.WriteInteger(QStringLiteral("MRU5"), 5);
    registry.WriteString(QStringLiteral("MRU6"), QStringLiteral("/one"));
    registry.WriteString(QStringLiteral("MRU12"), QStringLiteral("/twelve"));
    registry.WriteString(QStringLiteral("MRU13"), QStringLiteral("/thirteen"));
    registry.CloseKey();

    m_recent.Add(QStringLiteral("/stale"));
    m_recent.Load();
    // Load replaces the list in memory ("/stale" is gone) and reads the values in number order. It
    // skips the empty MRU2, the missing MRU3, the integer MRU5 and MRU6, which repeats "/one".
    // MRU12 is still read, but MRU13 is ignored.
    EXPECT_EQ(m_recent.Items(), (QStringList{"/one", "/four", "/twelve"}));
}

TEST_F(TRecentFilesTest, SaveWritesPositionsAndDeletesStaleOnes)
{
    for (int i = 12; i >= 1; --i)
        m_recent.Add(QStringLiteral("/f%1").arg(i));
    ASSERT_TRUE(m_recent.Save());

    m_recent.Clear();
    m_recent.Add(QStringLiteral("/b"));
    m_recent.Add(QStringLiteral("/a"));
    // The second save writes MRU1 and MRU2 and must delete MRU3 to MRU12, which were left by the
    // first save.
    ASSERT_TRUE(m_recent.Save());

    // Read back from the file, not from the memory of this store.
    TSettingsStore::Instance().SetFilePath(SettingsFilePath());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(FilesKey()));
    EXPECT_EQ(registry.ReadString(QStringLiteral("MRU1")), QStringLiteral("/a"));
    EXPECT_EQ(registry.ReadString(QStringLiteral("MRU2")), QStringLiteral("/b"));
    for (int i = 3; i <= 12; ++i)
        EXPECT_FALSE(registry.ValueExists(QStringLiteral("MRU%1").arg(i))) << i;
    registry.CloseKey();

    // A fresh list loaded from the same settings must come back in the order saved.
    TRecentFiles loaded;
    loaded.Load();
    EXPECT_EQ(loaded.Items(), (QStringList{"/a", "/b"}));
}

TEST_F(TRecentFilesTest, AMissingKeyLoadsAnEmptyList)
{
    m_recent.Add(QStringLiteral("/x"));
    // Without a Files key, Load still clears the list it held.
    m_recent.Load();
    EXPECT_EQ(m_recent.Count(), 0);
}

// Last-open list

class TLastOpenTest : public TIsolatedTest
{
};

TEST_F(TLastOpenTest, RoundTripInTheDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(UserDataFolder()));
    // Names that differ only in letter case, and names with blanks and non-ASCII letters, must
    // come back unchanged and in the same order.
    const QStringList files{"/tmp/a.txt", "/tmp/A.txt", "/tmp/with space /é.txt"};
    ASSERT_TRUE(WriteLastOpenFiles(files));
    EXPECT_TRUE(QFileInfo::exists(UserDataFolder() + QStringLiteral("lastopen.lst")));
    EXPECT_EQ(ReadLastOpenFiles(), files);
}

TEST_F(TLastOpenTest, BlankLinesAndUnwritableNamesAreSkipped)
{
    const QString path = WriteFile(QStringLiteral("last.lst"), "\n/a\r\n  \n\t\n/b\n\n");
    // Reading skips empty and whitespace-only lines and accepts CR LF line ends; the optional
    // second argument names the list file.
    EXPECT_EQ(ReadLastOpenFiles(path), (QStringList{"/a", "/b"}));

    // Writing leaves out empty names and names holding a line break, and still succeeds.
    ASSERT_TRUE(WriteLastOpenFiles({"/c", "", "/bad\nname", "/d"}, path));
    EXPECT_EQ(ReadLastOpenFiles(path), (QStringList{"/c", "/d"}));
}

TEST_F(TLastOpenTest, AMissingDataFolderReadsNothingAndIsNotCreated)
{
    ASSERT_FALSE(QFileInfo::exists(UserDataFolder()));
    EXPECT_TRUE(ReadLastOpenFiles().isEmpty());
    // Writing fails when the data folder is missing, and neither function creates it.
    EXPECT_FALSE(WriteLastOpenFiles({"/a"}));
    EXPECT_FALSE(QFileInfo::exists(UserDataFolder()));
}

} // namespace
