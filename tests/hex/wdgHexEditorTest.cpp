// The hex editor control driven as a person drives it: keys and clicks over the painted grid of a
// loaded file, checked through the document and through the texts and colours the painter uses.

#include "hex/wdgHexEditor.h"

#include "HexDocumentTestSupport.h"
#include "support/TestScreenshot.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace
{
// Resolves a TColor through ColorToRGB and rebuilds it from its red, green and blue parts. The
// result compares directly with the QColor values the editor reports for its cells.
QColor Rgb(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// Each channel becomes 255 minus itself; alpha stays at the QColor default.
QColor Complement(const QColor& color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

class HexEditorTest : public THexDocumentTestBase
{
protected:
    // Each test gets a new editor 760 pixels wide and twelve rows tall, shown, made active and
    // focused. Waiting for exposure makes geometry and key delivery real before the test body
    // runs.
    void SetUp() override
    {
        THexDocumentTestBase::SetUp();
        Editor = std::make_unique<THexEditor>();
        // The height is in row units, so the visible row count does not depend on the font's pixel
        // size.
        Editor->resize(760, 12 * Editor->RowHeight());
        Editor->show();
        QApplication::setActiveWindow(Editor.get());
        Editor->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    }
    void TearDown() override
    {
        // The editor is destroyed before the base class tears down, so it never outlives anything
        // the base set up.
        Editor.reset();
        THexDocumentTestBase::TearDown();
    }

    // The 100-byte fixture: bytes 0x00..0x27, text, then 0xC8..0xD7; seven rows of 16.
    void LoadFixture()
    {
        Load(Doc(), ReadFile(FixturePath(QStringLiteral("documents/binary100.bin"))));
    }

    THexDocument& Doc() const { return Editor->Document(); }
    unsigned char Byte(qint64 offset) const { return Doc().ByteAt(offset); }
    // Column of the first character cell. With 16 bytes per line that is 2*16+3 = 35: the offset
    // column 0, the marker column 1, hex digits in columns 2..33 and a separator in 34. A byte b
    // of a row has its high digit at 2+2*b and its low digit one column to the right.
    int FirstChar() const { return 2 * Editor->BytesPerLine() + 3; }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Editor.get(), Qt::Key(key), modifiers);
    }
    void Type(const QString& text) { QTest::keyClicks(Editor.get(), text); }
    // Cell rectangles are in viewport coordinates, so the click goes to the viewport at the cell's
    // centre.
    void Click(int column, qint64 row)
    {
        QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {},
                          Editor->CellRect(column, row).center());
    }

    // Where the caret is, as (column, row).
    std::pair<int, qint64> Caret() const { return {Editor->CaretColumn(), Editor->CaretRow()}; }
    static std::pair<int, qint64> Cell(int column, qint64 row) { return {column, row}; }

    std::unique_ptr<THexEditor> Editor;
};

TEST_F(HexEditorTest, HexDigitsOverwriteTheHighThenTheLowNibble)
{
    LoadFixture();
    // A freshly loaded file puts the caret on byte 0's high digit.
    ASSERT_EQ(Caret(), Cell(2, 0));
    ASSERT_EQ(Byte(0), 0x00);

    // A hex digit on the high nibble writes it and moves to the low nibble. The low digit
    // completes the byte and moves to the next byte's high digit, so 4 then 1 turns byte 0 into
    // 0x41.
    Type("4");
    EXPECT_EQ(Byte(0), 0x40);
    EXPECT_EQ(Caret(), Cell(3, 0));
    Type("1");
    EXPECT_EQ(Byte(0), 0x41);
    EXPECT_EQ(Caret(), Cell(4, 0)); // the next byte's high nibble
    // g is not a hex digit: byte 1 keeps 0x01 and the caret does not move.
    Type("g");
    EXPECT_EQ(Byte(1), 0x01);
    EXPECT_EQ(Caret(), Cell(4, 0));
    Type("f");
    EXPECT_EQ(Byte(1), 0xF1);

    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Doc().DataSize(), 100);
    // Changed bytes are painted in their own colours, in both areas.
    const THexColors colors = Editor->Colors();
    // Both digit columns and the character cell of the changed byte use the changed colours.
    for (int column : {2, 3, FirstChar()}) {
        const THexCellLook look = Editor->CellLook(column, 0);
        EXPECT_EQ(look.Foreground, Rgb(colors.ChangedText)) << column;
        EXPECT_EQ(look.Background, Rgb(colors.ChangedBackground)) << column;
    }
    EXPECT_EQ(Editor->CellText(2, 0), QStringLiteral("4"));
    EXPECT_EQ(Editor->CellText(3, 0), QStringLiteral("1"));
    EXPECT_EQ(Editor->CellText(FirstChar(), 0), QStringLiteral("A"));
}

TEST_F(HexEditorTest, TheCharacterColumnTypesThroughTheTranslation)
{
    LoadFixture();
    // Tab moves from the hex digit to the same byte's character cell.
    Key(Qt::Key_Tab);
    ASSERT_EQ(Caret(), Cell(FirstChar(), 0));

    // Under EBCDIC, A writes 0xC1 and is shown back as A. [ has no EBCDIC byte, so nothing is
    // written and the caret stays on byte 1.
    Editor->SetTranslation(TTranslationType::ttEBCDIC);
    Type("A");
    EXPECT_EQ(Byte(0), 0xC1);
    EXPECT_EQ(Caret(), Cell(FirstChar() + 1, 0));
    EXPECT_EQ(Editor->CellText(FirstChar(), 0), QStringLiteral("A"));
    Type("[");
    EXPECT_EQ(Byte(1), 0x01) << "EBCDIC has no [";
    EXPECT_EQ(Caret(), Cell(FirstChar() + 1, 0));

    Editor->SetTranslation(TTranslationType::ttAnsi);
    Type("z");
    EXPECT_EQ(Byte(1), 'z');
    // Shift+Tab and Ctrl+T go back to the partner: the byte's high digit.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Byte 2's high digit is column 2+2*2 = 6; Ctrl+T then goes back to that byte's character
    // cell.
    EXPECT_EQ(Caret(), Cell(6, 0));
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Cell(FirstChar() + 2, 0));
}

TEST_F(HexEditorTest, TypingOnTheLastByteLeavesTheCaretThere)
{
    LoadFixture();
    Key(Qt::Key_End, Qt::ControlModifier);
    // 99 = 6*16 + 3, so the last byte is on row 6 with its high digit at column 2+2*3 = 8.
    ASSERT_EQ(Caret(), Cell(2 + 2 * 3, 6));
    Type("a");
    Type("b");
    EXPECT_EQ(Byte(99), 0xAB);
    // After the low digit of the last byte, the caret stays on that digit instead of moving past
    // the end.
    EXPECT_EQ(Caret(), Cell(2 + 2 * 3 + 1, 6));

    Key(Qt::Key_Tab);
    ASSERT_EQ(Caret(), Cell(FirstChar() + 3, 6));
    Type("x");
    EXPECT_EQ(Byte(99), 'x');
    // In the character area too, typing on the last byte keeps the caret there and the file stays
    // at 100 bytes.
    EXPECT_EQ(Caret(), Cell(FirstChar() + 3, 6));
    EXPECT_EQ(Doc().DataSize(), 100);
}

TEST_F(HexEditorTest, InsertClearsTheChangedMarksAndKeepsOverwriting)
{
    LoadFixture();
    Type("77");
    ASSERT_TRUE(Doc().IsChanged(0));

    // Pending events are flushed before the spy is created, so only the notice caused by Insert is
    // counted.
    QApplication::processEvents();
    QSignalSpy notices(Editor.get(), &THexEditor::StateChanged);
    Key(Qt::Key_Insert);
    EXPECT_TRUE(Editor->InsertMode());
    QApplication::processEvents();
    EXPECT_EQ(notices.count(), 1);
    // Switching mode clears the changed marks, and byte 0 returns to the plain odd-column look.
    EXPECT_FALSE(Doc().IsChanged(0));
    EXPECT_EQ(Editor->CellLook(2, 0).Background, Rgb(Editor->Colors().Background));
    EXPECT_EQ(Editor->CellLook(2, 0).Foreground, Rgb(Editor->Colors().OddColumn));

    // Typing still overwrites in insert mode: byte 1 becomes 0x55, byte 2 keeps its value and the
    // size stays 100.
    Type("55");
    EXPECT_EQ(Byte(1), 0x55);
    EXPECT_EQ(Byte(2), 0x02);
    EXPECT_EQ(Doc().DataSize(), 100);
}

TEST_F(HexEditorTest, BackspaceMovesLeftAndChangesNothing)
{
    LoadFixture();
    Key(Qt::Key_Down);
    ASSERT_EQ(Caret(), Cell(2, 1));
    // From the start of row 1 (byte 16), Backspace steps back one nibble at a time: to byte 15's
    // low digit at 33, then its high digit at 32. Nothing is deleted and no undo step is added.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Caret(), Cell(33, 0)); // the previous byte's low nibble
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Caret(), Cell(32, 0));
    EXPECT_EQ(Byte(15), 0x0F);
    EXPECT_EQ(Byte(16), 0x10);
    EXPECT_FALSE(Doc().Modified());
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(HexEditorTest, MarkersRememberRowsAndShowTheirDigit)
{
    LoadFixture();
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    // Ctrl+Shift+3 sets marker 3 to the caret's row, 5. After moving up, the # variant moves it to
    // row 4, and pressing again from row 5 moves it back. Only row 5 then shows the digit in the
    // marker column.
    Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc().MarkerRow(3), 5);
    // Shift turns 3 into # on most keyboards.
    Key(Qt::Key_Up);
    Key(Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc().MarkerRow(3), 4);
    Key(Qt::Key_Down);
    Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);

    const THexCellLook marker = Editor->CellLook(1, 5);
    EXPECT_EQ(marker.Text, QStringLiteral("3"));
    EXPECT_TRUE(marker.MarkerFont);
    EXPECT_EQ(marker.Foreground, Rgb(Editor->Colors().PositionText));
    EXPECT_EQ(marker.Background, Rgb(Editor->Colors().PositionBackground));
    EXPECT_EQ(Editor->CellText(1, 4), QString());

    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Caret(), Cell(2, 0));
    // Ctrl+3 jumps from the top to the marker's row, landing on (2,5), without modifying the
    // document.
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Cell(2, 5));
    EXPECT_FALSE(Doc().Modified());
}

TEST_F(HexEditorTest, TheControlTakesItsKeysBeforeTheWindowsShortcuts)
{
    LoadFixture();
    QMainWindow window;
    THexEditor* editor = Editor.get();
    // The editor is placed in a main window whose actions own Ctrl+3, Ctrl+Shift+3 and Ctrl+Q, as
    // an application's menus would.
    window.setCentralWidget(editor);
    // The fixture owns the editor: take it back before the window goes.
    const auto giveBack = qScopeGuard([&] {
        window.takeCentralWidget();
        // Clearing the parent stops the window's destruction from deleting an editor that the
        // fixture's unique_ptr still owns.
        editor->setParent(nullptr);
    });
    int gotoBookmark = 0;
    int toggleBookmark = 0;
    int quit = 0;
    auto* actGoto = window.addAction(QStringLiteral("Go to bookmark 3"));
    actGoto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    QObject::connect(actGoto, &QAction::triggered, [&] { ++gotoBookmark; });
    auto* actToggle = window.addAction(QStringLiteral("Toggle bookmark 3"));
    actToggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3));
    QObject::connect(actToggle, &QAction::triggered, [&] { ++toggleBookmark; });
    auto* actQuit = window.addAction(QStringLiteral("Quit"));
    actQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(actQuit, &QAction::triggered, [&] { ++quit; });
    window.resize(700, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(editor->hasFocus());

    // Keys go to the window handle rather than to the widget, so Qt's shortcut matching runs as it
    // does for real key presses.
    QWindow* handle = window.windowHandle();
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(handle, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_Tab);
    QTest::keyClick(handle, Qt::Key_Q, Qt::ControlModifier);

    // The editor takes the marker keys and Tab first: neither action fires, marker 3 lands on row
    // 2, and the caret ends in that row's character cell. Ctrl+Q, which the editor does not
    // handle, still triggers Quit.
    EXPECT_EQ(toggleBookmark, 0);
    EXPECT_EQ(gotoBookmark, 0);
    EXPECT_EQ(Doc().MarkerRow(3), 2);
    EXPECT_EQ(Caret(), Cell(FirstChar(), 2));
    EXPECT_EQ(quit, 1) << "keys the control does not use stay the window's";
}

TEST_F(HexEditorTest, ClicksPastTheEndGoToTheLastByte)
{
    LoadFixture();
    // Row 6 only holds bytes 96..99, so a click at byte 10's column goes to byte 99's high digit,
    // column 8, at offset 99.
    Click(2 + 2 * 10, 6);
    EXPECT_EQ(Caret(), Cell(2 + 2 * 3, 6));
    EXPECT_EQ(Doc().CaretPosition(), 99);
    // Past the end in the character area from the hex area: the last byte, still in hex.
    Click(FirstChar() + 12, 6);
    EXPECT_EQ(Caret(), Cell(2 + 2 * 3, 6));

    Click(FirstChar() + 2, 1);
    EXPECT_EQ(Caret(), Cell(FirstChar() + 2, 1));
    // The separator gives its left neighbour, the row's last low nibble.
    Click(2 * 16 + 2, 1);
    EXPECT_EQ(Caret(), Cell(33, 1));
    // The fixed columns cannot take the caret.
    Click(0, 3);
    EXPECT_EQ(Caret(), Cell(33, 1));
    // None of these clicks starts a selection.
    EXPECT_FALSE(Doc().HasSelection());
}

TEST_F(HexEditorTest, AnEmptyDocumentTakesNoTypingAndKeepsTheCaretOnTheFirstCell)
{
    // With no bytes, the offset column still shows 0x0: for row 0.
    ASSERT_EQ(Doc().DataSize(), 0);
    EXPECT_EQ(Editor->CellText(0, 0), QStringLiteral("0x0:"));
    Type("41");
    Key(Qt::Key_Tab);
    Type("x");
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    // Every key and click leaves the caret on the first hex cell, and the document stays empty and
    // unmodified.
    EXPECT_EQ(Caret(), Cell(2, 0));
    Click(9, 0);
    Click(FirstChar() + 3, 0);
    EXPECT_EQ(Caret(), Cell(2, 0));
    EXPECT_EQ(Doc().DataSize(), 0);
    EXPECT_FALSE(Doc().Modified());
}

TEST_F(HexEditorTest, PagesMoveTheCaretAndTheViewTogether)
{
    // 4096 bytes make 256 rows of 16. The i*7 pattern varies the bytes without any meaning in the
    // values.
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    Load(Doc(), bytes);
    const int visible = Editor->VisibleRows();
    ASSERT_GE(visible, 5);
    ASSERT_EQ(Editor->TopRow(), 0);

    Key(Qt::Key_Right); // low nibble: columns are kept
    // Page Down moves the caret and the top row by visible-1 rows, so one row of the old page
    // stays in view; the low-nibble column 3 is kept.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Caret(), Cell(3, visible - 1));
    EXPECT_EQ(Editor->TopRow(), visible - 1);
    // Ctrl+Page Down and Ctrl+Page Up move the caret by the same visible-1 step, down and back.
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Cell(3, 2 * visible - 2));
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Cell(3, visible - 1));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Caret(), Cell(3, 0));
    EXPECT_EQ(Editor->TopRow(), 0);

    // Ctrl+End lands on byte 4095's high digit, 2+2*15 = 32 on row 255. The view is scrolled so
    // that row is the bottom visible one, and the scroll bar value equals the top row.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Doc().CaretPosition(), 4095);
    EXPECT_EQ(Caret(), Cell(32, 255));
    EXPECT_EQ(Editor->TopRow(), 256 - visible);
    EXPECT_EQ(Editor->verticalScrollBar()->value(), 256 - visible);
    // At the end, Page Down changes neither the caret nor the view.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Caret(), Cell(32, 255));
    EXPECT_EQ(Editor->TopRow(), 256 - visible);

    // The wheel scrolls three rows and leaves the caret.
    Key(Qt::Key_Home, Qt::ControlModifier);
    // An angle delta of -120 on the y axis is one wheel notch toward the end of the file.
    QWheelEvent wheel(QPointF(50, 50), Editor->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor->viewport(), &wheel);
    EXPECT_EQ(Editor->TopRow(), 3);
    EXPECT_EQ(Caret(), Cell(2, 0));
    // Ctrl+Down scrolls one row; the next caret move brings the caret's row back into view.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Editor->TopRow(), 4);
    Key(Qt::Key_Right);
    // Moving the caret on row 0 while the view starts at row 4 scrolls the view back to 0.
    EXPECT_EQ(Editor->TopRow(), 0);
}

// Three thousand million rows of one byte: more rows than the scroll bar's int holds. The file is
// sparse and read where it lies, so it costs no disk space and no time.
TEST_F(HexEditorTest, AHugeDocumentScrollsToItsLastRow)
{
    const QString path = TestFolder() + QStringLiteral("/huge.bin");
    // 3 << 30 is 3*2^30 bytes. At one byte per row that exceeds the 2^31-1 an int holds, so rows
    // and scroll bar values cannot be the same numbers.
    const qint64 size = qint64(3) << 30;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize extends the file without writing its bytes; only the final byte is written.
        ASSERT_TRUE(file.resize(size));
        file.seek(size - 1);
        file.putChar('Z');
    }
    ASSERT_TRUE(Doc().LoadFromFile(path));
    ASSERT_EQ(Doc().DataSize(), size);
    // One byte per line makes each byte a row, so the row count equals the size.
    ASSERT_TRUE(Editor->SetBytesPerLine(1));
    const int visible = Editor->VisibleRows();

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Cell(2, size - 1));
    EXPECT_EQ(Editor->TopRow(), size - visible);
    QScrollBar* bar = Editor->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // The last row's offset is size-1, 0xBFFFFFFF, printed with all its digits.
    EXPECT_EQ(Editor->CellText(0, size - 1), QStringLiteral("0xBFFFFFFF:"));
    EXPECT_EQ(Editor->CellText(FirstChar(), size - 1), QStringLiteral("Z"));

    // The bar maps proportionally to rows: half its maximum must land within a thousandth of the
    // size around the middle row, and 0 must land exactly on the first row.
    bar->setValue(bar->maximum() / 2);
    EXPECT_NEAR(double(Editor->TopRow()), double(size) / 2, double(size) / 1000);
    bar->setValue(0);
    EXPECT_EQ(Editor->TopRow(), 0);
}

TEST_F(HexEditorTest, ShiftAndTheMouseSelect)
{
    LoadFixture();
    // Three Shift+Right nibble steps from byte 0's high digit reach byte 1's low digit at column 5
    // and select bytes 0..1. Shift+Down then extends the selection to byte 17.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Caret(), Cell(5, 0));
    EXPECT_EQ(Doc().SelLower(), 0);
    EXPECT_EQ(Doc().SelUpper(), 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Doc().SelUpper(), 17);

    // Selected digits show the complement of their group's colour on that colour.
    const QColor odd = Rgb(Editor->Colors().OddColumn);
    EXPECT_EQ(Editor->CellLook(2, 0).Background, odd);
    EXPECT_EQ(Editor->CellLook(2, 0).Foreground, Complement(odd));
    const QColor even = Rgb(Editor->Colors().EvenColumn);
    EXPECT_EQ(Editor->CellLook(6, 0).Background, even);
    EXPECT_EQ(Editor->CellLook(6, 0).Foreground, Complement(even));
    // Selected characters swap text and background.
    EXPECT_EQ(Editor->CellLook(FirstChar(), 0).Background, Rgb(clWindowText));
    EXPECT_EQ(Editor->CellLook(FirstChar(), 0).Foreground, Rgb(Editor->Colors().Background));
    // Byte 18's character cell is past the selection's end at 17, so it keeps the plain
    // background.
    EXPECT_EQ(Editor->CellLook(FirstChar() + 2, 1).Background, Rgb(Editor->Colors().Background));

    // A move without Shift ends the selection.
    Key(Qt::Key_Right);
    EXPECT_FALSE(Doc().HasSelection());

    // Dragging selects from the pressed byte to the byte under the pointer.
    QWidget* viewport = Editor->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, Editor->CellRect(2 + 2 * 2, 1).center());
    // The pointer passes through the character area on the way; only where it ends counts, byte
    // 21's high digit at 2+2*5 = 12. The anchor stays on the pressed byte 18.
    QTest::mouseMove(viewport, Editor->CellRect(FirstChar() + 5, 1).center());
    QTest::mouseMove(viewport, Editor->CellRect(2 + 2 * 5, 1).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, Editor->CellRect(2 + 2 * 5, 1).center());
    EXPECT_EQ(Doc().SelLower(), 18);
    EXPECT_EQ(Doc().SelUpper(), 21);
    EXPECT_EQ(Doc().SelAnchor(), 18);
    EXPECT_EQ(Caret(), Cell(12, 1));

    // A double click only places the caret.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, Editor->CellRect(4, 2).center());
    EXPECT_FALSE(Doc().Selecting());
    EXPECT_FALSE(Doc().HasSelection());
    EXPECT_EQ(Caret(), Cell(4, 2));
}

TEST_F(HexEditorTest, ChangingBytesPerLineKeepsTheCaretByteAndTheSelection)
{
    LoadFixture();
    // The click puts the caret on byte 18. Two Shift+Right moves select 18..19 with the caret on
    // byte 19, and Shift+Tab moves to its character cell while keeping the selection.
    Click(2 + 2 * 2, 1);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Doc().SelLower(), 18);
    ASSERT_EQ(Doc().SelUpper(), 19);
    ASSERT_EQ(Doc().CaretPosition(), 19);

    // 0 and 257 are refused and leave 16 bytes per line in place.
    EXPECT_FALSE(Editor->SetBytesPerLine(0));
    EXPECT_FALSE(Editor->SetBytesPerLine(257));
    EXPECT_EQ(Editor->BytesPerLine(), 16);
    // With 8 per line, byte 19 is on row 2 at position 3, and FirstChar is now 2*8+3 = 19, so the
    // caret is at column 22. Row 12 starts at byte 96, shown as 0x60:.
    ASSERT_TRUE(Editor->SetBytesPerLine(8));
    EXPECT_EQ(Editor->BytesPerLine(), 8);
    EXPECT_EQ(Doc().CaretPosition(), 19);
    EXPECT_EQ(Caret(), Cell(FirstChar() + 3, 2));
    EXPECT_EQ(Doc().SelLower(), 18);
    EXPECT_EQ(Doc().SelUpper(), 19);
    EXPECT_EQ(Editor->CellText(0, 12), QStringLiteral("0x60:"));
    EXPECT_EQ(Editor->CellText(2, 12), QStringLiteral("D"));

    // Groups of three bytes: the third byte's low digit is the double-width one.
    ASSERT_TRUE(Editor->SetBytesPerColumn(3));
    EXPECT_FALSE(Editor->SetBytesPerColumn(0));
    // Column 7 is byte 2's low digit, the last of the first group. Column 8, byte 3, opens the
    // second group and takes the even colour.
    EXPECT_EQ(Editor->CellRect(7, 0).width(), 2 * Editor->CellWidth());
    EXPECT_EQ(Editor->CellRect(6, 0).width(), Editor->CellWidth());
    EXPECT_EQ(Editor->CellLook(8, 0).Foreground, Rgb(Editor->Colors().EvenColumn));
}

TEST_F(HexEditorTest, CtrlDeleteRemovesTheSelectionUnlessTheViewIsReadOnly)
{
    LoadFixture();
    // The two Shift moves leave bytes 0 and 1 selected.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Delete); // plain Delete belongs to the window's commands
    EXPECT_EQ(Doc().DataSize(), 100);

    // With the view read-only, neither Ctrl+Delete nor typing changes a byte.
    Editor->SetReadOnlyView(true);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    Type("ff");
    EXPECT_EQ(Doc().DataSize(), 100);
    EXPECT_EQ(Byte(0), 0x00);

    Editor->SetReadOnlyView(false);
    // Once writable, Ctrl+Delete removes the two selected bytes, and the old byte 2 (0x02) moves
    // to offset 0.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Doc().DataSize(), 98);
    EXPECT_EQ(Byte(0), 0x02);
}

TEST_F(HexEditorTest, OffsetStylesAndTheFontSetTheGrid)
{
    LoadFixture();
    // Row 6 starts at byte 96. Hex offsets carry 0x and a colon; decimal offsets are right-aligned
    // to the column width, three cells here, giving " 0:" and "96:".
    EXPECT_EQ(Editor->CellText(0, 6), QStringLiteral("0x60:"));
    Editor->SetOffsetDisplay(TOffsetDisplayStyle::odDec);
    EXPECT_EQ(Editor->CellText(0, 0), QStringLiteral(" 0:"));
    EXPECT_EQ(Editor->CellText(0, 6), QStringLiteral("96:"));
    EXPECT_EQ(Editor->CellRect(0, 0).width(), 3 * Editor->CellWidth());
    // With no offset style the offset column has zero width, so the hex digits start one cell in,
    // after the marker column.
    Editor->SetOffsetDisplay(TOffsetDisplayStyle::odNone);
    EXPECT_EQ(Editor->CellRect(0, 0).width(), 0);
    EXPECT_EQ(Editor->CellRect(2, 0).left(), Editor->CellWidth()); // the marker column only

    // The default face is Courier New at size 10, bold. A larger size makes rows taller and keeps
    // the face.
    const TFontSpec font = Editor->HexFont();
    EXPECT_EQ(font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(font.Size, 10);
    EXPECT_TRUE(font.Bold);
    const int rowHeight = Editor->RowHeight();
    Editor->SetFontSize(20);
    EXPECT_EQ(Editor->FontSize(), 20);
    EXPECT_GT(Editor->RowHeight(), rowHeight);
    EXPECT_EQ(Editor->HexFont().Name, QStringLiteral("Courier New"));
}

// What is painted is what CellLook says, and the caret inverts its cell. The face is pinned to
// one the test machine has (fonts-dejavu-core), so that no glyph of a fallback face reaches the
// corners the colours are read at.
TEST_F(HexEditorTest, ThePaintedGridShowsTheCellsAndTheCaret)
{
    const QString face = QStringLiteral("DejaVu Sans Mono");
    // The test stops here if the pinned face is not installed, rather than comparing pixels drawn
    // in another face.
    ASSERT_EQ(QFontInfo(QFont(face)).family(), face) << "the font package is missing";
    TFontSpec font = Editor->HexFont();
    font.Name = face;
    Editor->SetHexFont(font);
    const QByteArray fixture = ReadFile(FixturePath(QStringLiteral("documents/binary100.bin")));
    ASSERT_EQ(fixture.size(), 100);
    // 41 copies of the 100-byte fixture, cut to 4096 bytes, give a document larger than the window
    // with known bytes at every offset.
    Load(Doc(), fixture.repeated(41).left(4096));
    Editor->resize(900, 500);
    QApplication::processEvents();
    // The marker on row 3 paints the marker column of that row with the position background.
    Doc().SetMarker(2, 3);
    // The click lands on byte 36 (2*16+4 on row 2), and typing a5 changes it and moves on to byte
    // 37. Shift+Down reaches byte 53 = 37+16, and Shift+Right ends on its low digit, giving a
    // selection of 37..53.
    Click(2 + 2 * 4, 2);
    Type("a5");
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(Editor->hasFocus());
    ASSERT_EQ(Doc().SelLower(), 37);
    ASSERT_EQ(Doc().SelUpper(), 53);

    const QImage image = Screenshot(*Editor, QStringLiteral("hex-grid"));
    const auto pixel = [&](int column, qint64 row, int dx, int dy) {
        const QRect cell = Editor->CellRect(column, row);
        return image.pixelColor(Editor->viewport()->mapTo(Editor.get(), cell.topLeft()) +
                                QPoint(dx, dy));
    };
    const THexColors colors = Editor->Colors();
    // Backgrounds, near the cells' bottom right where no glyph reaches.
    const int right = Editor->CellWidth() - 1;
    const int bottom = Editor->RowHeight() - 1;
    EXPECT_EQ(pixel(1, 3, right, bottom), Rgb(colors.PositionBackground));
    EXPECT_EQ(pixel(10, 2, right, bottom), Rgb(colors.ChangedBackground));
    EXPECT_EQ(pixel(6, 3, right, bottom), Rgb(colors.EvenColumn)); // selected, 2nd group
    // Byte 52's character cell is selected, so its background is the window text colour.
    EXPECT_EQ(pixel(FirstChar() + 4, 3, right, bottom), Rgb(clWindowText));
    EXPECT_EQ(pixel(2, 0, right, bottom), Rgb(colors.Background));
    // The caret (on byte 53's low digit) inverts with the complement of CursorFrame: over the
    // selected cell's background, its group's colour, that gives the colour XOR the complement.
    ASSERT_EQ(Caret(), Cell(13, 3));
    const QColor ground = Rgb(colors.OddColumn);
    const QColor frame = Complement(Rgb(colors.CursorFrame));
    const QColor inverted(ground.red() ^ frame.red(), ground.green() ^ frame.green(),
                          ground.blue() ^ frame.blue());
    // The caret's low digit is read at its top-right corner, inside the inverted area.
    EXPECT_EQ(pixel(13, 3, right, 0), inverted);
}
} // namespace
