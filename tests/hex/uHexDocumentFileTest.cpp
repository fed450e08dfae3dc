/*
 * Tests how THexDocument loads and saves files and manages its working copy, using the fixture
 * helpers from THexDocumentTestBase to make, read and load test files. A load leaves the document
 * unchanged by later outside writes. A save writes the edited bytes and clears undo and change
 * marks. A failed load or save leaves bytes, undo records and file name as they were. SetCopyLimit
 * picks between a copied load and one read where it is, so several tests run once per mode. Edit
 * applies the same three edits to the document and to an expected QByteArray, so later checks
 * compare whole contents.
 */
#include "HexDocumentTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Byte i is i % 251, so the pattern repeats every 251 bytes; for example Sample(300)[260] is 9.
QByteArray Sample(qsizetype size)
{
    // Uninitialized is enough because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// Returns the permission, setuid, setgid and sticky bits, or 0 when stat fails, so a missing file
// reads as mode 0.
unsigned ModeOf(const QString& path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class THexDocumentFileTest : public THexDocumentTestBase
{
protected:
    // A few edits of every kind on a document of Sample(size) bytes; expected follows them.
    static void Edit(THexDocument& doc, QByteArray& expected)
    {
        // The three edits give three undo records. The insertion comes first, so offsets 40 and
        // 100 already count its 3 bytes in both the document and expected. Documents passed here
        // need more than 100 bytes after it.
        ASSERT_TRUE(doc.InsertBuffer("INS", 3, 10));
        expected.insert(10, "INS");
        ASSERT_TRUE(doc.ChangeByte(doc.ByteAt(40), 'C', 40));
        expected[40] = 'C';
        // With no selection, DeleteSelection removes the byte under the caret, here offset 100.
        doc.SetCaret({100, 0, false});
        doc.DeleteSelection();
        expected.remove(100, 1);
    }
};

} // namespace

TEST_F(THexDocumentFileTest, LoadTakesACopyAndTellsWhetherTheFileIsWritable)
{
    THexDocument doc;
    const QString path = WriteFile("a.bin", "0123456789");
    ASSERT_TRUE(doc.LoadFromFile(path));
    EXPECT_EQ(doc.FileName(), path);
    // A writable file loads as not read-only. After chmod 0444 below, a reload reports read-only
    // and shows the new contents.
    EXPECT_FALSE(doc.FileReadOnly());
    EXPECT_FALSE(doc.Modified());

    // Another program writing the file afterwards does not change the document.
    WriteFile("a.bin", "changed!!!");
    EXPECT_EQ(DocumentBytes(doc), "0123456789");

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_TRUE(doc.LoadFromFile(path));
    EXPECT_TRUE(doc.FileReadOnly());
    EXPECT_EQ(DocumentBytes(doc), "changed!!!");
}

TEST_F(THexDocumentFileTest, AMissingFileOrAFolderLeavesTheDocumentAlone)
{
    THexDocument doc;
    Load(doc, "keep");
    ASSERT_TRUE(doc.ChangeByte('k', 'K', 0));

    // A missing file still returns true but keeps the edited bytes, undo and marks; only
    // FileReadOnly turns true.
    EXPECT_TRUE(doc.LoadFromFile(TestFolder() + "/missing.bin"));
    EXPECT_TRUE(doc.FileReadOnly());
    EXPECT_EQ(DocumentBytes(doc), "Keep");
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.CanUndo());

    QString error;
    // A folder fails with an error and keeps the document, including the change mark at 0.
    EXPECT_FALSE(doc.LoadFromFile(TestFolder(), &error));
    EXPECT_TRUE(error.contains("not a regular file")) << error;
    EXPECT_EQ(DocumentBytes(doc), "Keep");
    EXPECT_TRUE(doc.IsChanged(0));
}

TEST_F(THexDocumentFileTest, TheWorkingCopyIsPrivateAndGoesWithTheDocument)
{
    QString name;
    {
        THexDocument doc;
        // The name exists before any edit, but the file is made only by the first edit, with mode
        // 0600.
        name = doc.WorkingCopyName();
        EXPECT_TRUE(name.endsWith(".HXWK"));
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(TempFolder()).absoluteFilePath());
        EXPECT_FALSE(QFile::exists(name));
        ASSERT_TRUE(doc.InsertBuffer("abc", 3, 0));
        EXPECT_TRUE(QFile::exists(name));
        EXPECT_EQ(ModeOf(name), 0600u);
        // A load drops it; the next edit makes it again under the same name.
        Load(doc, "xyz");
        EXPECT_FALSE(QFile::exists(name));
        ASSERT_TRUE(doc.ChangeByte('x', 'X', 0));
        EXPECT_TRUE(QFile::exists(name));
        EXPECT_EQ(doc.WorkingCopyName(), name);
    }
    // Destroying the document removes the working copy.
    EXPECT_FALSE(QFile::exists(name));
    // No private copy of a loaded file is left in the temporary folder either.
    EXPECT_TRUE(QDir(TempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(THexDocumentFileTest, ASaveResetsUndoAndMarksAndTheDocumentReadsOnAfterIt)
{
    // The default limit copies the 3000-byte file; a limit of 16 makes the document read it where
    // it is.
    for (const qint64 copyLimit : {THexDocument::cCopyLimit, qint64(16)}) {
        SCOPED_TRACE(copyLimit == 16 ? "read where it is" : "copied");
        THexDocument::SetCopyLimit(copyLimit);
        THexDocument doc;
        QByteArray expected = Sample(3000);
        Load(doc, expected);
        Edit(doc, expected);
        const QString path = doc.FileName();
        QString error;
        // Saving over the file it loaded from clears undo and marks, and the document then reads
        // the saved bytes.
        ASSERT_TRUE(doc.SaveToFile(path, &error)) << error;
        EXPECT_EQ(ReadFile(path), expected);
        EXPECT_FALSE(doc.Modified());
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.IsChanged(40));
        EXPECT_FALSE(doc.FileReadOnly());
        EXPECT_EQ(DocumentBytes(doc), expected);

        // Edits and saves go on working: our own save is no change by another program.
        Edit(doc, expected);
        ASSERT_TRUE(doc.SaveToFile(path, &error)) << error;
        EXPECT_EQ(ReadFile(path), expected);
        EXPECT_EQ(DocumentBytes(doc), expected);
    }
}

TEST_F(THexDocumentFileTest, SavingInPlaceOverTheFileItReadsKeepsBothRight)
{
    // A file with a second hard link is written in place; the document reads the same file.
    THexDocument::SetCopyLimit(16);
    THexDocument doc;
    QByteArray expected = Sample(5000);
    Load(doc, expected, "linked.bin");
    const QString path = doc.FileName();
    const QString link = TestFolder() + "/other-name.bin";
    // A hard link gives the same file a second name. Both names show the saved bytes only if the
    // save writes the existing file rather than putting a new one in its place.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    Edit(doc, expected);

    QString error;
    ASSERT_TRUE(doc.SaveToFile(path, &error)) << error;
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(ReadFile(link), expected);
    EXPECT_EQ(DocumentBytes(doc), expected);

    doc.SetCaret({0, 0, false});
    doc.DeleteSelection();
    expected.remove(0, 1);
    // Saving through the other name writes the same file the document reads, so both stay
    // consistent.
    ASSERT_TRUE(doc.SaveToFile(link, &error)) << error;
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(DocumentBytes(doc), expected);
}

TEST_F(THexDocumentFileTest, ALargeFileChangedByAnotherProgramIsNotSaved)
{
    // A limit of 16 means the 100-byte file is read where it is, so an outside write at offset 50
    // is detected at save.
    THexDocument::SetCopyLimit(16);
    THexDocument doc;
    QByteArray bytes = Sample(100);
    Load(doc, bytes, "large.bin");
    ASSERT_TRUE(doc.ChangeByte(bytes[5], 'X', 5));
    {
        QFile file(doc.FileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(50);
        file.write("other program");
    }
    const QString target = TestFolder() + "/copy.bin";
    QString error;
    // The save to a new target is refused, the target is not created, and the edit stays undoable.
    EXPECT_FALSE(doc.SaveToFile(target, &error));
    EXPECT_TRUE(error.contains("changed by another program")) << error;
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.IsChanged(5));

    // Cut short under the document: the bytes that are gone read as missing, never past the end.
    ASSERT_TRUE(QFile::resize(doc.FileName(), 40));
    char buffer[100];
    EXPECT_EQ(doc.ReadBuffer(buffer, 0, 100), 40);
    EXPECT_EQ(doc.ByteAt(90), 0);
    EXPECT_EQ(doc.ByteAt(5), 'X');
    EXPECT_FALSE(doc.SaveToFile(doc.FileName(), &error));
    EXPECT_EQ(QFileInfo(doc.FileName()).size(), 40);
}

TEST_F(THexDocumentFileTest, AFailedSaveChangesNothing)
{
    const QString locked = TestFolder() + "/locked";
    QDir().mkpath(locked);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    // The targets are a path under missing folders and the test folder itself. A file in a 0555
    // folder is added only for non-root users.
    QStringList targets = {TestFolder() + "/no/such/folder/new.bin", TestFolder()};
    if (::geteuid() != 0) // root writes into read-only folders
        targets.append(locked + "/new.bin");
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        THexDocument doc;
        QByteArray expected = Sample(300);
        Load(doc, expected);
        Edit(doc, expected);
        const QString name = doc.FileName();

        QString error;
        EXPECT_FALSE(doc.SaveToFile(target, &error));
        EXPECT_FALSE(error.isEmpty());
        // A failed save leaves a folder target as it is and creates no file at any other target.
        EXPECT_TRUE(QFileInfo(target).isDir() || !QFile::exists(target));
        EXPECT_TRUE(doc.Modified());
        // The three records come from Edit.
        EXPECT_EQ(doc.UndoCount(), 3);
        EXPECT_TRUE(doc.IsChanged(40));
        EXPECT_EQ(doc.FileName(), name);
        EXPECT_EQ(DocumentBytes(doc), expected);
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(THexDocumentFileTest, CreateEmptyFileDropsEverything)
{
    THexDocument doc;
    Load(doc, "abc");
    ASSERT_TRUE(doc.ChangeByte('a', 'b', 0));
    // Drops bytes, undo, marks and the working copy; the new name is kept, and the document is
    // read-only with size 0.
    doc.CreateEmptyFile("Untitled");
    EXPECT_EQ(doc.DataSize(), 0);
    EXPECT_EQ(doc.FileName(), "Untitled");
    EXPECT_TRUE(doc.FileReadOnly());
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsChanged(0));
    EXPECT_FALSE(QFile::exists(doc.WorkingCopyName()));
}

TEST_F(THexDocumentFileTest, WithoutAUsableTemporaryFolderEditsAndLoadsFailCleanly)
{
    THexDocument doc;
    QByteArray expected = Sample(300);
    Load(doc, expected);
    // This edit makes the working copy before the temporary folder is broken.
    ASSERT_TRUE(doc.ChangeByte(expected[3], 'A', 3));
    expected[3] = 'A';
    const QString other = WriteFile("other.bin", "other");
    // A temporary folder that cannot hold files.
    ASSERT_TRUE(QDir(TempFolder()).removeRecursively());
    WriteFile("tmp", "not a folder");

    // The working copy was made before: edits go on.
    ASSERT_TRUE(doc.ChangeByte(expected[4], 'B', 4));
    expected[4] = 'B';
    // A load needs a private copy: it fails, and the document stays.
    QString error;
    EXPECT_FALSE(doc.LoadFromFile(other, &error));
    EXPECT_TRUE(error.contains("temporary")) << error;
    EXPECT_EQ(DocumentBytes(doc), expected);
    // Two records, from the edits at offsets 3 and 4.
    EXPECT_EQ(doc.UndoCount(), 2);

    // A new document cannot make its working copy: nothing is inserted, and it says why.
    THexDocument fresh;
    EXPECT_FALSE(fresh.InsertBuffer("abc", 3, 0));
    // The error names the working copy path the fresh document could not create.
    EXPECT_TRUE(fresh.LastError().contains(fresh.WorkingCopyName())) << fresh.LastError();
    EXPECT_EQ(fresh.DataSize(), 0);
    EXPECT_FALSE(fresh.CanUndo());
    EXPECT_FALSE(fresh.Modified());
}
