// Hex pages in the real main window, as a user meets them: a binary file opens as bytes, typed hex
// digits overwrite them, Undo, Save, Text <-> Hex, the clipboard, Find and Replace with their
// dialogs answered in place of the user, the charset items, the close query, the settings dialog,
// the font size and Esc.

#include "hex/uPageHex.h"
#include "shell/MainCommandTestSupport.h"

#include "documents/CharsetTestSupport.h"
#include "documents/uChecksum.h"
#include "documents/uPageTestWindow.h"
#include "hex/dlgHexCommands.h"
#include "hex/dlgHexOptions.h"
#include "hex/dlgHexSearch.h"
#include "hex/frmHex.h"
#include "hex/wdgHexEditor.h"
#include "options/uApplicationOptions.h"
#include "search/dlgFindRegular.h"
#include "support/TestScreenshot.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace
{

// 100 control bytes (0 to 31 over and over): the file-kind test calls it binary, and no letter
// in it can match a search.
QByteArray BinaryBytes()
{
    // Byte i holds i % 32, so offset 9 is 0x09, offset 10 is 0x0A and offset 31 is 0x1F, values
    // the tests below rely on.
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i % 32));
    return bytes;
}

class MainHexTest : public TMainCommandTest
{
protected:
    // The file is written into the test folder and opened through the window; the opened page must
    // be the active hex page, and Required fails the test if the page is null.
    TFormHex& OpenHex(const QByteArray& bytes, const QString& name = QStringLiteral("data.bin"))
    {
        ShowWindow();
        TPageEditor* page = Window->OpenFile(WriteFile(name, bytes));
        EXPECT_EQ(page, ActiveHexPage(Window->Pages()));
        return FormOf(Required(page, "the page of " + name.toStdString()));
    }
    static TFormHex& FormOf(const TPageEditor& page)
    {
        // The cast assumes the page's form is a hex form, so it is only used on pages opened as
        // hex.
        return *static_cast<TFormHex*>(TMainDialog::FormOfPage(&page));
    }
    static THexDocument& DocumentOf(TFormHex& form) { return form.Hex().Document(); }
    static QByteArray BytesOf(TFormHex& form)
    {
        THexDocument& document = DocumentOf(form);
        // Uninitialized is enough because ReadBuffer fills all DataSize bytes from offset 0.
        QByteArray bytes(document.DataSize(), Qt::Uninitialized);
        document.ReadBuffer(bytes.data(), 0, bytes.size());
        return bytes;
    }
    // The state notices are queued: let them arrive.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // tag is the item's position in the submenu; value returns null for a tag out of range, which
    // Required reports by name.
    QAction& CharsetItem(int tag) const
    {
        auto& menu = Required(Window->findChild<QMenu*>(QStringLiteral("submenuHexChar")),
                              "the hex charset menu");
        return Required(menu.actions().value(tag), "hex charset item " + std::to_string(tag));
    }
    // Every dialog of the hex commands is answered by answer.
    void AnswerDialogs(std::function<int(QDialog&)> answer) const
    {
        // The runner takes the place of running each dialog: the callback sets fields and returns
        // the result code the command acts on.
        Window->HexCommands().SetDialogRunner(std::move(answer));
    }

    // Sets the codepage variable to 1252 for each test, which gives the Ansi charset panel and the
    // Ansi replacement bytes expected below.
    TEnvOverride m_ansi{"TESSARY_CODEPAGE", "1252"};
};

TEST_F(MainHexTest, ABinaryFileOpensAsBytesThatTypingOverwritesUndoRestoresAndSaveWrites)
{
    const QByteArray original = BinaryBytes();
    TFormHex& form = OpenHex(original);
    const QString path = form.Page().GetFileName();
    // Settle lets the queued state notices reach the status panels before they are read.
    Settle();
    EXPECT_EQ(BytesOf(form), original);
    EXPECT_EQ(form.Page().Caption(), QStringLiteral("data.bin"));
    const TStatusPanels panels = Window->ShownStatusPanels();
    EXPECT_EQ(panels.Caret, QStringLiteral("0x0 (0)"));
    EXPECT_EQ(panels.Scheme, QStringLiteral("Binary"));
    EXPECT_EQ(panels.Charset, QStringLiteral("Ansi"));
    EXPECT_EQ(panels.LineBreak, QString());
    EXPECT_EQ(panels.Size, QStringLiteral("  100 bytes"));

    form.Hex().setFocus();
    // Four hex digits overwrite two bytes, 0x41 'A' and 0x42 'B', and leave the caret at offset 2,
    // which the panel shows as "0x2 (0)".
    QTest::keyClicks(&form.Hex(), QStringLiteral("4142"));
    Settle();
    QByteArray edited = original;
    edited[0] = 'A';
    edited[1] = 'B';
    EXPECT_EQ(BytesOf(form), edited);
    EXPECT_TRUE(DocumentOf(form).IsChanged(0));
    EXPECT_TRUE(DocumentOf(form).IsChanged(1));
    EXPECT_FALSE(DocumentOf(form).IsChanged(2));
    EXPECT_EQ(form.Page().Caption(), QStringLiteral("*data.bin"));
    EXPECT_EQ(Window->ShownStatusPanels().Caret, QStringLiteral("0x2 (0)"));
    EXPECT_TRUE(Window->windowTitle().startsWith(QStringLiteral("*data.bin - ")));

    // Each typed digit is one change.
    Run("actEditUndo");
    // Two undos take back only the "4" and "2" that made byte 1, so byte 1 returns to its original
    // value while byte 0 stays 'A'.
    Run("actEditUndo");
    Settle();
    edited[1] = original[1];
    EXPECT_EQ(BytesOf(form), edited);

    // After Save the file holds the edited bytes, the star leaves the caption, and the page's
    // checksum equals the file's.
    Run("actFileSave");
    Settle();
    EXPECT_EQ(ReadFile(path), edited);
    EXPECT_FALSE(form.Page().GetModified());
    EXPECT_EQ(form.Page().Caption(), QStringLiteral("data.bin"));
    EXPECT_EQ(form.Page().GetChecksum(), FileChecksumText(path));

    // What a person sees: the grid filling the window, the panels below.
    Screenshot(*Window, QStringLiteral("hexpage-main"));
}

TEST_F(MainHexTest, TextToHexAndBackShowsTheSameFile)
{
    ShowWindow();
    const QString path = WriteFile(QStringLiteral("note.txt"), "Hi!\n");
    ASSERT_NE(Window->OpenFile(path), nullptr);
    ASSERT_NE(Window->Pages().ActiveTextPage(), nullptr);

    // The same command toggles both ways; one open window before and after shows the page is
    // replaced, not added.
    Run("actViewAsHexText");
    TPageHex* hex = ActiveHexPage(Window->Pages());
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->GetFileName(), path);
    auto* form = static_cast<TFormHex*>(TMainDialog::FormOfPage(hex));
    EXPECT_EQ(BytesOf(*form), QByteArray("Hi!\n"));
    EXPECT_EQ(OpenWindows(), 1);

    Run("actViewAsHexText");
    TPageSource* text = Window->Pages().ActiveTextPage();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFileName(), path);
    EXPECT_TRUE(text->GetText().startsWith(QStringLiteral("Hi!"))) << text->GetText();
    EXPECT_FALSE(text->GetReadOnly());
    EXPECT_EQ(OpenWindows(), 1);

    // A file that is gone cannot be shown another way: nothing happens.
    QFile::remove(path);
    // Once the file is removed, the command leaves the text page active.
    Run("actViewAsHexText");
    EXPECT_EQ(Window->Pages().ActiveTextPage(), text);

    NewPageWithText(QStringLiteral("x"));
    Window->UpdateActions();
    EXPECT_FALSE(Command("actViewAsHexText").isEnabled()) << "an untitled page has no file";
}

TEST_F(MainHexTest, SwitchingAModifiedPageAsksAndCancelKeepsIt)
{
    ShowWindow();
    TPageEditor* page = Window->OpenFile(WriteFile(QStringLiteral("note.txt"), "abc"));
    ASSERT_NE(page, nullptr);
    QTest::keyClicks(&EditorOf(page), QStringLiteral("x"));
    // The recorder answers Cancel to the save question, so the switch is abandoned and the edit
    // stays.
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDCANCEL};
    Run("actViewAsHexText");
    EXPECT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(Window->Pages().ActiveEditorPage(), page);
    EXPECT_TRUE(page->GetModified());
}

TEST_F(MainHexTest, CopyPutsOnlyTheHexTypeAndPasteTakesIt)
{
    TFormHex& form = OpenHex(BinaryBytes());
    Window->UpdateActions();
    EXPECT_FALSE(Command("actEditCopy").isEnabled()) << "nothing is selected";
    EXPECT_FALSE(Command("actEditSelectAll").isEnabled()) << "Select All is for text pages";

    // A selection from 1 to 3 copies three bytes, 01 02 03, so both ends are included.
    DocumentOf(form).SetSelStart(1);
    DocumentOf(form).SetSelEnd(3);
    Run("actEditCopy");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QString::fromLatin1(cHexMimeType)});
    EXPECT_EQ(data->data(QString::fromLatin1(cHexMimeType)), QByteArray("\x01\x02\x03"));

    // Moving the start to 10 leaves the single byte 0x0A selected; the paste replaces it with 01
    // 02 03, giving 100 - 1 + 3 = 102 bytes and 0x0B right after the pasted bytes.
    DocumentOf(form).SetSelStart(10);
    Run("actEditPaste");
    EXPECT_EQ(BytesOf(form).mid(9, 5), QByteArray("\x09\x01\x02\x03\x0B"));
    EXPECT_EQ(DocumentOf(form).DataSize(), 102);

    // Plain text on the clipboard carries no hex type, so Paste turns off.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    Window->UpdateActions();
    EXPECT_FALSE(Command("actEditPaste").isEnabled()) << "text is no hex data";
}

TEST_F(MainHexTest, FindWithoutFromCaretFindsTheFirstOccurrenceAlsoFromFindNext)
{
    // "xyz" sits at offsets 100 to 102 and again at 203 to 205; the control bytes between them
    // match no letter.
    TFormHex& form = OpenHex(BinaryBytes() + "xyz" + BinaryBytes() + "xyz");
    AnswerDialogs([](QDialog& dialog) {
        auto* find = qobject_cast<TDialogHexTextSearch*>(&dialog);
        EXPECT_NE(find, nullptr);
        EXPECT_EQ(qobject_cast<TDialogHexTextReplace*>(&dialog), nullptr);
        if (!find)
            return cResultCancel;
        // With case sensitivity off, "XYZ" matches the lowercase bytes.
        find->cbSearchText->setEditText(QStringLiteral("XYZ"));
        find->cbSearchCaseSensitive->setChecked(false);
        find->cbSearchFromCursor->setChecked(false);
        return cResultOk;
    });
    Run("actEditFind");
    EXPECT_EQ(DocumentOf(form).SelLower(), 100);
    EXPECT_EQ(DocumentOf(form).SelCount(), 3);
    EXPECT_EQ(GetApplicationOptions().Search().Text(), QStringLiteral("XYZ"));

    // With From caret off, Find Next and Find Previous both restart from the file's start, so the
    // selection at 150 is ignored and the match at 100 comes back each time.
    DocumentOf(form).SetSelStart(150);
    Run("actEditFindNext");
    EXPECT_EQ(DocumentOf(form).SelLower(), 100);
    Run("actEditFindPrev");
    EXPECT_EQ(DocumentOf(form).SelLower(), 100);

    // With From caret on, the search starts after the selection at 100 and reaches 203; the next
    // search finds nothing, showing one box and one beep.
    GetApplicationOptions().Search().SetFromCaret(true);
    Run("actEditFindNext");
    EXPECT_EQ(DocumentOf(form).SelLower(), 203);
    TMessageBoxRecorder boxes;
    Run("actEditFindNext");
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Search string \"XYZ\" not found."));
    EXPECT_EQ(boxes.Beeps, 1);
}

TEST_F(MainHexTest, EbcdicItemChecksAloneAndReplaceInsertsAnsiBytes)
{
    // Under EBCDIC the search text is translated, so "AB" matches the bytes C1 C2 at offset 100,
    // while the replacement is written as Ansi bytes 0x43 0x44.
    TFormHex& form = OpenHex(BinaryBytes() + "\xC1\xC2");
    // Item 4 is EBCDIC; the loop checks that every other charset item is unchecked.
    CharsetItem(4).trigger();
    EXPECT_EQ(form.Hex().Translation(), TTranslationType::ttEBCDIC);
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("EBCDIC"));
    for (int tag = 0; tag < cHexCharsetCount; ++tag)
        EXPECT_EQ(CharsetItem(tag).isChecked(), tag == 4) << tag;

    int questions = 0;
    AnswerDialogs([&](QDialog& dialog) {
        if (auto* replace = qobject_cast<TDialogHexTextReplace*>(&dialog)) {
            replace->cbSearchText->setEditText(QStringLiteral("AB"));
            replace->cbReplaceText->setEditText(QStringLiteral("CD"));
            replace->cbSearchFromCursor->setChecked(false);
            return cResultOk;
        }
        // The question sits below the match's row, which is near the window's top.
        EXPECT_NE(qobject_cast<TDialogConfirmReplace*>(&dialog), nullptr);
        const QPoint caret = form.Hex().viewport()->mapToGlobal(form.Hex().CaretRect().topLeft());
        // The question's top is placed 4 pixels below the row holding the caret, in global
        // coordinates.
        EXPECT_EQ(dialog.pos().y(), caret.y() + form.Hex().RowHeight() + 4);
        ++questions;
        // Yes replaces this match; with a single match there is exactly one question.
        return cConfirmYes;
    });
    Run("actEditReplace");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(BytesOf(form).mid(100), QByteArray("\x43\x44"));
    EXPECT_EQ(GetApplicationOptions().Search().ReplaceText(), QStringLiteral("CD"));
}

TEST_F(MainHexTest, ReplaceAllWithTheTextInsideTheReplacementEnds)
{
    // The replacement "[ab]" holds the search text, yet each "ab" is replaced once, so the search
    // goes on after each inserted text and does not loop.
    TFormHex& form = OpenHex(BinaryBytes() + "ab-ab");
    AnswerDialogs([](QDialog& dialog) {
        auto* replace = qobject_cast<TDialogHexTextReplace*>(&dialog);
        EXPECT_NE(replace, nullptr) << "Replace All asks nothing";
        if (!replace)
            return cResultCancel;
        replace->cbSearchText->setEditText(QStringLiteral("ab"));
        replace->cbReplaceText->setEditText(QStringLiteral("[ab]"));
        replace->cbSearchFromCursor->setChecked(false);
        return cResultReplaceAll;
    });
    Run("actEditReplace");
    EXPECT_EQ(BytesOf(form).mid(100), QByteArray("[ab]-[ab]"));
}

TEST_F(MainHexTest, ClosingAModifiedHexWindowCancelKeepsItNoDiscards)
{
    TFormHex& form = OpenHex(BinaryBytes());
    const QString path = form.Page().GetFileName();
    // The byte is changed straight in the document, skipping the keyboard, to make the page
    // modified.
    DocumentOf(form).ChangeByte(0, 0x55, 0);
    TMessageBoxRecorder boxes;
    // The first close is cancelled and the window stays; the second answers No, so the window
    // closes, the file keeps its old bytes, and its path heads the recent files.
    boxes.Answers = {IDCANCEL, IDNO};
    Run("actFileClose");
    EXPECT_EQ(OpenWindows(), 1);
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Do you wish save changes in file data.bin ?"));
    Run("actFileClose");
    EXPECT_EQ(OpenWindows(), 0);
    EXPECT_EQ(ReadFile(path), BinaryBytes());
    EXPECT_EQ(Window->RecentFiles().Items().value(0), path);
}

TEST_F(MainHexTest, SaveAsWritesTheBytesUnderTheNewNameAndTheViewsFollow)
{
    TFormHex& form = OpenHex(BinaryBytes());
    const QString original = form.Page().GetFileName();
    DocumentOf(form).ChangeByte(0, 0x7F, 0);
    const QString target = TestFolder() + QStringLiteral("/copy.bin");
    // The chooser receives the current file name as its proposal and returns the new target in
    // place of the user.
    Window->SetSaveNameChooser([&](const QString& proposed) {
        EXPECT_EQ(proposed, original);
        return target;
    });
    Run("actFileSaveAs");
    QByteArray expected = BinaryBytes();
    expected[0] = 0x7F;
    EXPECT_EQ(ReadFile(target), expected);
    // The original file keeps its bytes; only the target gets the edit.
    EXPECT_EQ(ReadFile(original), BinaryBytes());
    EXPECT_EQ(form.Page().GetFileName(), target);
    EXPECT_EQ(Window->Pages().Tabs().value(0).Caption, QStringLiteral("copy.bin"));
}

TEST_F(MainHexTest, FilesDroppedOnTheHexControlOpen)
{
    TFormHex& form = OpenHex(BinaryBytes());
    const QString other = WriteFile(QStringLiteral("other.txt"), "other\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    const QPoint at = form.Hex().viewport()->rect().center();
    // The drag enter must be accepted before a drop is sent; both events go straight to the
    // viewport.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.Hex().viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.Hex().viewport(), &drop);
    ASSERT_NE(Window->Pages().FindPage(other), nullptr);
    // The dropped file opens in a page of its own, and the hex page's bytes are left unchanged.
    EXPECT_EQ(BytesOf(form), BinaryBytes()) << "the drop is no edit";
}

TEST_F(MainHexTest, CaretPanelReadsTheByteInHex)
{
    TFormHex& form = OpenHex(BinaryBytes());
    DocumentOf(form).SetSelStart(31);
    Settle();
    EXPECT_EQ(Window->ShownStatusPanels().Caret, QStringLiteral("0x1F (0)"));
    DocumentOf(form).SetSelEnd(40);
    Settle();
    EXPECT_EQ(Window->ShownStatusPanels().Caret, QStringLiteral("0x1F (10)"));
}

TEST_F(MainHexTest, EditorOptionsApplyToEveryHexWindowAndAreSaved)
{
    TFormHex& first = OpenHex(BinaryBytes(), QStringLiteral("one.bin"));
    TPageEditor* second = Window->OpenFile(WriteFile(QStringLiteral("two.bin"), BinaryBytes()));
    ASSERT_NE(second, nullptr);
    TFormHex& secondForm = FormOf(*second);
    AnswerDialogs([](QDialog& dialog) {
        auto* options = qobject_cast<TDialogHexOptions*>(&dialog);
        EXPECT_NE(options, nullptr);
        if (!options)
            return int(QDialog::Rejected);
        // Eight bytes per line is set through the settings widget; done(Accepted) makes result()
        // report Accepted to the command.
        options->HexSettings()->eBytesPerLine->setText(QStringLiteral("8"));
        options->done(QDialog::Accepted);
        return options->result();
    });
    Run("actFormatOptionsEditor");
    EXPECT_EQ(first.Hex().BytesPerLine(), 8);
    EXPECT_EQ(secondForm.Hex().BytesPerLine(), 8);
    THexEditorOptions stored;
    // Loading a fresh options object reads the saved settings back, which proves the change was
    // stored.
    stored.Load();
    EXPECT_EQ(stored.BytesPerLine(), 8);

    // With an empty text page active, the editor options command is off.
    NewPageWithText(QString());
    Window->UpdateActions();
    EXPECT_FALSE(Command("actFormatOptionsEditor").isEnabled()) << "no text settings dialog";
}

TEST_F(MainHexTest, FontCommandsChangeTheHexFontWithinLimitsAndSaveIt)
{
    TFormHex& form = OpenHex(BinaryBytes());
    const int size = form.Hex().FontSize();
    // One step raises the size by 1 and stores it; at the minimum and maximum the commands leave
    // the size as it is.
    Run("actViewIncFont");
    EXPECT_EQ(form.Hex().FontSize(), size + 1);
    THexEditorOptions stored;
    stored.Load();
    EXPECT_EQ(stored.Font().Size, size + 1);

    form.Hex().SetFontSize(THexCommands::cMinFontSize);
    Run("actViewDecFont");
    EXPECT_EQ(form.Hex().FontSize(), THexCommands::cMinFontSize);
    form.Hex().SetFontSize(THexCommands::cMaxFontSize);
    Run("actViewIncFont");
    EXPECT_EQ(form.Hex().FontSize(), THexCommands::cMaxFontSize);
}

TEST_F(MainHexTest, HexMenuAndCharsetPanelOfferTheHexItems)
{
    TFormHex& form = OpenHex(BinaryBytes());
    // The context menu event goes to the viewport; separators are listed as "|" and submenus by
    // their object name.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form.Hex().viewport(), &click);
    auto* menu = Window->findChild<QMenu*>(QStringLiteral("popMenuHex"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* item : menu->actions())
        names.append(item->isSeparator()    ? QStringLiteral("|")
                     : item->menu<QMenu*>() ? item->menu<QMenu*>()->objectName()
                                            : item->objectName());
    EXPECT_EQ(names,
              (QStringList{"actEditCut", "actEditCopy", "actEditPaste", "|", "submenuHexChar", "|",
                           "actEditFind", "actEditReplace", "|", "actFormatFullScreen"}));
    menu->close();

    auto* panel = Window->findChild<QLabel*>(QStringLiteral("lblCharset"));
    ASSERT_NE(panel, nullptr);
    // Clicking the charset panel pops up the charset submenu, where item 0 is checked by default.
    QTest::mouseClick(panel, Qt::LeftButton);
    auto* charsets = Window->findChild<QMenu*>(QStringLiteral("submenuHexChar"));
    ASSERT_NE(charsets, nullptr);
    EXPECT_TRUE(charsets->isVisible());
    EXPECT_TRUE(CharsetItem(0).isChecked());
    charsets->close();
}

TEST_F(MainHexTest, EscWithTheOptionOnExits)
{
    TFormHex& form = OpenHex(BinaryBytes());
    // A second page stays open, so closing only the hex page would leave the main window visible;
    // a hidden window shows that Esc ran Exit.
    TPageEditor* text = NewPageWithText(QString());
    form.Page().Show();
    ASSERT_EQ(ActiveHexPage(Window->Pages()), &form.Page());
    ASSERT_NE(text, nullptr);
    QTest::keyClick(&form.Hex(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Window->isVisible()) << "Exit, not only the hex window's close";
}

} // namespace
