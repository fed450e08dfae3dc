/*
 * Tests THexDocument's editing core: what a new document allows, byte changes, insertions and
 * deletions with their undo records, descriptions and restored caret and selection. It also covers
 * change marks as edits shift bytes, selection and marker bookkeeping against row counts, and how
 * edit signals are timed. The final test checks that reads stay right far apart in a 600 KB
 * document across edits and undo.
 */
#include "HexDocumentTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace
{

class THexDocumentTest : public THexDocumentTestBase
{
};

} // namespace

TEST_F(THexDocumentTest, NewDocumentIsEmptyUntitledAndTakesOnlyInsertions)
{
    THexDocument doc;
    EXPECT_EQ(doc.FileName(), "Untitled");
    EXPECT_TRUE(doc.FileReadOnly());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.UndoDescription(), "No Undo");
    EXPECT_EQ(doc.DataSize(), 0);
    EXPECT_EQ(doc.RowCount(), 1);
    // An empty document has no byte 0, so Seek fails, nothing can be deleted or changed, and only
    // InsertBuffer works.
    EXPECT_FALSE(doc.Seek(0));

    doc.DeleteSelection();
    EXPECT_FALSE(doc.ChangeByte(0, 1, 0));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Modified());

    EXPECT_TRUE(doc.InsertBuffer("XYZ", 3, 0));
    EXPECT_EQ(DocumentBytes(doc), "XYZ");
    EXPECT_EQ(doc.SelLower(), 0);
    EXPECT_EQ(doc.SelUpper(), 2);
    EXPECT_EQ(doc.SelCount(), 3);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.UndoDescription(), "Insert buffer");
    // Inserted bytes are selected but carry no change mark.
    EXPECT_FALSE(doc.IsChanged(0));
}

TEST_F(THexDocumentTest, OverwritingAByteWithItsOwnValueRecordsNothing)
{
    THexDocument doc;
    Load(doc, "abc");
    // Writing the value a byte already has succeeds without an undo record or mark.
    EXPECT_TRUE(doc.ChangeByte('b', 'b', 1));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.IsChanged(1));
}

TEST_F(THexDocumentTest, UndoingTheOnlyChangeRestoresUnmodifiedAndAnEarlierMarkStays)
{
    THexDocument doc;
    Load(doc, "abcd");
    doc.SetCaret({2, 1, false});
    ASSERT_TRUE(doc.ChangeByte('c', 'X', 2));
    EXPECT_EQ(doc.ByteAt(2), 'X');
    EXPECT_TRUE(doc.IsChanged(2));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.UndoDescription(), "Byte changed");

    doc.SetCaret({3, 0, true});
    doc.Undo();
    EXPECT_EQ(DocumentBytes(doc), "abcd");
    EXPECT_EQ(doc.ByteAt(2), 'c');
    EXPECT_FALSE(doc.IsChanged(2));
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.UndoDescription(), "No Undo");
    // Undo restores the caret from the time of the change, not the one set just before Undo.
    EXPECT_EQ(doc.Caret(), (THexCaret{2, 1, false}));

    // A byte changed twice: undoing the second change keeps the mark of the first.
    ASSERT_TRUE(doc.ChangeByte('a', 'Y', 0));
    ASSERT_TRUE(doc.ChangeByte('Y', 'Z', 0));
    doc.Undo();
    EXPECT_EQ(doc.ByteAt(0), 'Y');
    EXPECT_TRUE(doc.IsChanged(0));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.UndoDescription(), "Byte changed");
}

TEST_F(THexDocumentTest, TheOldestRecordGoesWhenTheStackIsFull)
{
    THexDocument doc;
    // One change more than the stack holds. The first record is dropped, so byte 0 stays 'b' after
    // undoing everything else.
    const int changes = THexDocument::cUndoLimit + 1;
    Load(doc, QByteArray(changes, 'a'));
    for (int i = 0; i < changes; ++i)
        ASSERT_TRUE(doc.ChangeByte('a', 'b', i));
    EXPECT_EQ(doc.UndoCount(), THexDocument::cUndoLimit);
    while (doc.CanUndo())
        doc.Undo();
    QByteArray expected(changes, 'a');
    expected[0] = 'b';
    EXPECT_EQ(DocumentBytes(doc), expected);
    // The remaining change was made after a load, so the document stays modified.
    EXPECT_TRUE(doc.Modified());
}

TEST_F(THexDocumentTest, TypingARunStaysOnePieceOfTheWorkingCopy)
{
    THexDocument doc;
    Load(doc, QByteArray(4096, '0'));
    for (int i = 100; i < 1100; ++i)
        ASSERT_TRUE(doc.ChangeByte('0', char('a' + i % 26), i));
    // The 1000 typed bytes at 100 to 1099 form one piece between the two remaining pieces of the
    // loaded data, for 3 in total.
    EXPECT_EQ(doc.PieceCount(), 3);
    while (doc.CanUndo())
        doc.Undo();
    EXPECT_EQ(DocumentBytes(doc), QByteArray(4096, '0'));
    EXPECT_EQ(doc.PieceCount(), 1);
}

TEST_F(THexDocumentTest, DeletingRemovesTheSelectionOrTheByteUnderTheCaret)
{
    THexDocument doc;
    Load(doc, "ABCDEFGH");

    // The byte under the caret, the caret staying on its cell.
    doc.SetCaret({2, 1, false});
    // The caret is on C at offset 2, so C goes and the caret keeps its cell.
    doc.DeleteSelection();
    EXPECT_EQ(DocumentBytes(doc), "ABDEFGH");
    EXPECT_EQ(doc.Caret(), (THexCaret{2, 1, false}));
    EXPECT_EQ(doc.UndoDescription(), "Byte(s) removed");

    // The selected last bytes: the caret goes to the new last byte, in its column kind.
    doc.SetCaret({0, 0, true});
    ASSERT_TRUE(doc.SetSelStart(4));
    ASSERT_TRUE(doc.SetSelEnd(6));
    // EFG at 4 to 6 go from ABDEFGH. The caret moves to 3, the new last byte, and keeps its true
    // flag.
    doc.DeleteSelection();
    EXPECT_EQ(DocumentBytes(doc), "ABDE");
    EXPECT_EQ(doc.Caret(), (THexCaret{3, 0, true}));
    EXPECT_FALSE(doc.HasSelection());

    // Undo brings the bytes, the selection and the caret back.
    doc.Undo();
    EXPECT_EQ(DocumentBytes(doc), "ABDEFGH");
    EXPECT_EQ(doc.SelLower(), 4);
    EXPECT_EQ(doc.SelUpper(), 6);
    EXPECT_EQ(doc.SelAnchor(), 4);
    EXPECT_EQ(doc.Caret().Offset, 4);
    doc.Undo();
    EXPECT_EQ(DocumentBytes(doc), "ABCDEFGH");
    EXPECT_FALSE(doc.Modified());
}

TEST_F(THexDocumentTest, InsertingAndDeletingDropTheMarksFromTheirPosition)
{
    THexDocument doc;
    Load(doc, "abcdefgh");
    // Marks at 1 and 5 are set; the insertion at 4 keeps the mark at 1 but drops the mark of f,
    // now at 7.
    ASSERT_TRUE(doc.ChangeByte('b', 'B', 1));
    ASSERT_TRUE(doc.ChangeByte('f', 'F', 5));
    ASSERT_TRUE(doc.InsertBuffer("--", 2, 4));
    EXPECT_EQ(DocumentBytes(doc), "aBcd--eFgh");
    EXPECT_TRUE(doc.IsChanged(1));
    EXPECT_FALSE(doc.IsChanged(5));
    EXPECT_FALSE(doc.IsChanged(7));
    // The insertion was not at the caret: nothing was selected.
    EXPECT_FALSE(doc.HasSelection());

    ASSERT_TRUE(doc.ChangeByte('h', 'H', 9));
    doc.SetCaret({0, 0, false});
    // Deleting the byte at 0 drops the marks at and after it, so neither B at 0 nor H at 8 stays
    // marked.
    doc.DeleteSelection();
    EXPECT_EQ(DocumentBytes(doc), "Bcd--eFgH");
    EXPECT_FALSE(doc.IsChanged(0));
    EXPECT_FALSE(doc.IsChanged(8));
}

TEST_F(THexDocumentTest, PastingOverTheCaretByteSelectsThePastedBytes)
{
    // The page's paste: DeleteSelection, then InsertBuffer at the caret.
    struct TRow {
        const char* name;
        qint64 caret;
        QByteArray expected;
        qint64 selLower;
    };
    const TRow rows[] = {
        {"caret on B", 1, "AXYCD", 1},
        {"caret on the last byte", 3, "ABXYC", 2},
    };
    for (const TRow& row : rows) {
        THexDocument doc;
        Load(doc, "ABCD");
        // With the caret on the last byte, D is deleted and the caret moves to 2. The insertion
        // there gives ABXYC with the selection at 2 to 3.
        doc.SetCaret({row.caret, 0, false});
        doc.DeleteSelection();
        ASSERT_TRUE(doc.InsertBuffer("XY", 2, doc.CaretPosition()));
        EXPECT_EQ(DocumentBytes(doc), row.expected) << row.name;
        EXPECT_EQ(doc.SelLower(), row.selLower) << row.name;
        EXPECT_EQ(doc.SelCount(), 2) << row.name;
    }
}

TEST_F(THexDocumentTest, SelectionInByteTerms)
{
    THexDocument doc;
    Load(doc, QByteArray(32, 'x'));
    ASSERT_TRUE(doc.SetSelStart(10));
    // The start stays the anchor and the caret at 10. The selection runs from 4 to 10, inclusive,
    // so it counts 7.
    ASSERT_TRUE(doc.SetSelEnd(4));
    EXPECT_EQ(doc.SelLower(), 4);
    EXPECT_EQ(doc.SelUpper(), 10);
    EXPECT_EQ(doc.SelStart(), 10);
    EXPECT_EQ(doc.SelEnd(), 4);
    EXPECT_EQ(doc.CaretPosition(), 10);

    // In a 32-byte document, 32 and -1 are out of range and leave the selection as it was.
    EXPECT_FALSE(doc.SetSelStart(32));
    EXPECT_FALSE(doc.SetSelEnd(-1));
    EXPECT_EQ(doc.SelCount(), 7);

    // Extending past the anchor flips the moving end.
    doc.ExtendSelection(4, 20);
    EXPECT_EQ(doc.SelLower(), 10);
    EXPECT_EQ(doc.SelUpper(), 20);
    EXPECT_EQ(doc.SelEnd(), 20);

    // Seek clamps 1000 to the last byte, 31, and clears the selection.
    EXPECT_TRUE(doc.Seek(1000));
    EXPECT_EQ(doc.CaretPosition(), 31);
    EXPECT_FALSE(doc.HasSelection());
}

TEST_F(THexDocumentTest, MarkersAndRows)
{
    THexDocument doc;
    Load(doc, QByteArray(200, 'x'));
    // 200 bytes at 16 a line need 13 rows, the last holding 8 bytes.
    EXPECT_EQ(doc.RowCount(), 13);
    EXPECT_FALSE(doc.SetMarker(10, 7));
    // Line lengths of 0 and 257 are refused, keeping 16.
    EXPECT_FALSE(doc.SetBytesPerLine(0));
    EXPECT_FALSE(doc.SetBytesPerLine(257));
    EXPECT_EQ(doc.BytesPerLine(), 16);

    ASSERT_TRUE(doc.SetMarker(3, 7));
    EXPECT_EQ(doc.MarkerAt(7), 3);
    doc.SetCaret({150, 0, true});
    doc.GotoMarker(3);
    // Row 7 starts at 7 * 16 = 112, so the caret goes there with a zero second field and a false
    // flag.
    EXPECT_EQ(doc.Caret(), (THexCaret{7 * 16, 0, false}));

    // An empty slot goes to the start of the caret's row.
    doc.SetCaret({37, 1, false});
    doc.GotoMarker(5);
    // Offset 37 lies in row 2, which starts at 32.
    EXPECT_EQ(doc.Caret(), (THexCaret{32, 0, false}));

    // The document shrinks below the marker's row: the slot goes to row 1, the caret stays.
    ASSERT_TRUE(doc.SetSelStart(0));
    ASSERT_TRUE(doc.SetSelEnd(159));
    // Deleting 160 of the 200 bytes leaves 40, which is 3 rows, so marker row 7 no longer exists.
    doc.DeleteSelection();
    ASSERT_EQ(doc.RowCount(), 3);
    doc.SetCaret({20, 0, false});
    doc.GotoMarker(3);
    EXPECT_EQ(doc.MarkerRow(3), 1);
    EXPECT_EQ(doc.Caret(), (THexCaret{20, 0, false}));
}

TEST_F(THexDocumentTest, StateNoticesAreQueuedOneByOneAndResetUndoIsImmediate)
{
    THexDocument doc;
    Load(doc, "abcd");
    // Flushes the notices queued by Load, so the spies start from zero.
    QCoreApplication::processEvents();
    QSignalSpy state(&doc, &THexDocument::StateChanged);
    QSignalSpy changed(&doc, &THexDocument::Changed);
    ASSERT_TRUE(doc.ChangeByte('a', 'b', 0));
    ASSERT_TRUE(doc.ChangeByte('b', 'c', 1));
    EXPECT_EQ(state.count(), 0);
    // Changed is emitted at once for each edit, while StateChanged is queued once per edit and
    // arrives only when events run.
    EXPECT_EQ(changed.count(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.count(), 2);

    doc.ResetUndo();
    // ResetUndo emits StateChanged without waiting for the event loop.
    EXPECT_EQ(state.count(), 3);
}

TEST_F(THexDocumentTest, TheViewWindowFollowsEditsFarApart)
{
    THexDocument doc;
    // 600 * 1024 is 614400 bytes, filled with a pattern that differs from offset to offset.
    QByteArray bytes(600 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    Load(doc, bytes);
    for (qint64 offset : {qint64(0), qint64(300000), qint64(131071), qint64(bytes.size() - 1)})
        EXPECT_EQ(doc.ByteAt(offset), static_cast<unsigned char>(bytes[offset])) << offset;
    ASSERT_TRUE(doc.ChangeByte(doc.ByteAt(300001), 0xEE, 300001));
    EXPECT_EQ(doc.ByteAt(300001), 0xEE);
    // Two bytes inserted at 299990 move the changed byte from 300001 to 300003, while byte 5 is
    // unaffected.
    ASSERT_TRUE(doc.InsertBuffer("\x01\x02", 2, 299990));
    EXPECT_EQ(doc.ByteAt(300003), 0xEE);
    EXPECT_EQ(doc.ByteAt(5), static_cast<unsigned char>(bytes[5]));
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(doc.ByteAt(300001), static_cast<unsigned char>(bytes[300001]));
    EXPECT_EQ(DocumentBytes(doc), bytes);
}
