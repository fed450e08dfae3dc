// The hex settings dialog: filled from the hex editor group, written back on OK, and input the
// hex control cannot show refused with the dialog left open and the group untouched.

#include "hex/dlgHexOptions.h"
#include "options/uHexEditorOptions.h"
#include "options/wdgColorPicker.h"
#include "platform/uDesktop.h"
#include "support/TestScreenshot.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{
// Records one message box the dialog tried to show: caption, text and flags.
struct TShownBox {
    QString Caption;
    QString Text;
    int Flags;
};

// The fields, as the asserts use them, are name, size, bold, italic, underline, strikeout, colour
// and character set.
const TFontSpec cFont{QStringLiteral("Courier New"), 11, true, false, true, false, clMaroon, 204};
// The order is Background, Offset, PositionText, PositionBackground, ChangedText,
// ChangedBackground, CursorFrame, OddColumn, EvenColumn, as the asserts of the page and of OK
// show.
const THexColors cColors{clWindow, clBtnShadow, clWhite,  clMaroon, clRed,
                         0xA8FFFF, clNavy,      0xFF9859, 0xFF6000};

class HexOptionsDialogTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        // Message boxes are recorded instead of shown, and the default button for the flags is
        // returned so no box waits for input. The previous handler is kept so TearDown can restore
        // it.
        m_previous =
            SetMessageBoxHandler([this](const QString& caption, const QString& text, int flags) {
                Boxes.append({caption, text, flags});
                return MessageBoxDefaultButton(flags);
            });
        // Known values go into the group so that ExpectGroupUntouched can prove a refused or
        // cancelled dialog wrote nothing.
        Options.SetFont(cFont);
        Options.SetBytesPerLine(24);
        Options.SetBytesPerColumn(3);
        Options.SetCaretStyle(TCaretStyle::csLeftLine);
        Options.SetColors(cColors);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        TIsolatedTest::TearDown();
    }
    void ExpectGroupUntouched(const char* what) const
    {
        // Checks each value that SetUp put into the group.
        EXPECT_EQ(Options.Font(), cFont) << what;
        EXPECT_EQ(Options.Colors(), cColors) << what;
        EXPECT_EQ(Options.BytesPerLine(), 24) << what;
        EXPECT_EQ(Options.BytesPerColumn(), 3) << what;
        EXPECT_EQ(Options.CaretStyle(), TCaretStyle::csLeftLine) << what;
    }

    THexEditorOptions Options;
    QList<TShownBox> Boxes;

private:
    TMessageBoxHandler m_previous;
};

QString Label(const QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    // An absent label yields "(missing)", which shows up in the failure output instead of
    // dereferencing null.
    return label ? label->text() : QStringLiteral("(missing)");
}

// The text of the label whose buddy is control.
QString LabelOf(const QWidget& dialog, const QWidget* control)
{
    // Walks every child label and returns the first one whose buddy is the control; "(none)" means
    // no label is tied to it.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    return QStringLiteral("(none)");
}

TEST_F(HexOptionsDialogTest, ThePageShowsTheGroupUnderItsLabels)
{
    TDialogHexOptions dialog(Options);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tessary - Hex Editor"));
    EXPECT_EQ(Label(dialog, "lblHeading"), QStringLiteral("Editor Options"));
    EXPECT_EQ(Label(dialog, "lblDescription"),
              QStringLiteral("Allows to configure Brennsholt Tessary as you wish."));

    const TFrameHexEditorSettings& page = *dialog.HexSettings();
    const struct {
        QWidget* Control;
        const char* Label;
    } labels[] = {
        {page.cbFontColor, "Font:"},
        {page.cbBackgroundColor, "Background:"},
        {page.cbFontSize, "Size:"},
        {page.cbFontType, "Font Name:"},
        {page.cbFontStyleB, "Style:"},
        {page.cbCaretStyle, "Caret Style:"},
        {page.cbChangedText, "Changed Text"},
        {page.cbChangedBackground, "Changed Background"},
        {page.cbCursorFrame, "Cursor Frame"},
        {page.cbOffset, "Gutter"},
        {page.cbOddColumn, "Odd Column"},
        {page.cbEvenColumn, "Even Column"},
        {page.eBytesPerLine, "Bytes per line "},
        {page.eBytesPerColumn, "Bytes per column "},
    };
    // Each control must be the buddy of the label with the given text; on failure the control's
    // object name is printed.
    for (const auto& l : labels)
        EXPECT_EQ(LabelOf(dialog, l.Control), QLatin1String(l.Label))
            << l.Control->objectName().toStdString();

    EXPECT_EQ(page.cbFontColor->Color(), clMaroon);
    EXPECT_EQ(page.cbBackgroundColor->Color(), clWindow);
    EXPECT_EQ(page.cbFontSize->currentText(), QStringLiteral("11"));
    // The size list has 24 entries and starts at "7".
    EXPECT_EQ(page.cbFontSize->count(), 24);
    EXPECT_EQ(page.cbFontSize->itemText(0), QStringLiteral("7"));
    EXPECT_EQ(page.cbFontType->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(page.cbChar->count(), 19);
    // The character set from cFont is shown by name in cbChar.
    EXPECT_EQ(page.cbChar->currentText(), QStringLiteral("Cyrillic characters"));
    EXPECT_EQ(page.cbCaretStyle->currentText(), QStringLiteral("Left Line"));
    EXPECT_EQ(page.cbChangedText->Color(), cColors.ChangedText);
    EXPECT_EQ(page.cbChangedBackground->Color(), cColors.ChangedBackground);
    EXPECT_EQ(page.cbCursorFrame->Color(), cColors.CursorFrame);
    EXPECT_EQ(page.cbOffset->Color(), cColors.Offset);
    EXPECT_EQ(page.cbOddColumn->Color(), cColors.OddColumn);
    EXPECT_EQ(page.cbEvenColumn->Color(), cColors.EvenColumn);
    EXPECT_TRUE(page.cbFontStyleB->isChecked());
    EXPECT_FALSE(page.cbFontStyleI->isChecked());
    EXPECT_TRUE(page.cbFontStyleU->isChecked());
    EXPECT_FALSE(page.cbFontStyleS->isChecked());
    EXPECT_EQ(page.eBytesPerLine->text(), QStringLiteral("24"));
    EXPECT_EQ(page.eBytesPerColumn->text(), QStringLiteral("3"));

    // The dialog is opened before the screenshot is taken.
    dialog.open();
    Screenshot(dialog, QStringLiteral("hexoptions-settings"));
}

TEST_F(HexOptionsDialogTest, OkWritesEveryControlIntoTheGroup)
{
    TDialogHexOptions dialog(Options);
    TFrameHexEditorSettings& page = *dialog.HexSettings();
    dialog.open();
    page.cbFontColor->SetColor(clNavy);
    page.cbBackgroundColor->SetColor(0x123456);
    // Blanks around the size are accepted, and " 14 " is stored as 14.
    page.cbFontSize->setEditText(QStringLiteral(" 14 "));
    page.cbFontType->setEditText(QStringLiteral("DejaVu Sans Mono"));
    page.cbChar->setCurrentIndex(9); // Greek
    // Caret style entry 2 is stored as csBottomLine.
    page.cbCaretStyle->setCurrentIndex(2);
    page.cbChangedText->SetColor(clLime);
    page.cbChangedBackground->SetColor(clNone);
    page.cbCursorFrame->SetColor(clHighlight);
    page.cbOffset->SetColor(clGray);
    page.cbOddColumn->SetColor(clSilver);
    page.cbEvenColumn->SetColor(clBlack);
    // Each click toggles its box: bold goes true to false, italic false to true, strikeout false
    // to true, and underline stays true.
    QTest::mouseClick(page.cbFontStyleB, Qt::LeftButton);
    QTest::mouseClick(page.cbFontStyleI, Qt::LeftButton);
    QTest::mouseClick(page.cbFontStyleS, Qt::LeftButton);
    // 256 is the largest value the bytes-per-line check accepts.
    page.eBytesPerLine->setText(QStringLiteral("256"));
    page.eBytesPerColumn->setText(QStringLiteral("1"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);

    // A valid page shows no box and closes as Accepted.
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Character set entry 9 ends up as 161 in the group.
    EXPECT_EQ(Options.Font(), (TFontSpec{QStringLiteral("DejaVu Sans Mono"), 14, false, true, true,
                                         true, clNavy, 161}));
    EXPECT_EQ(Options.Colors(), (THexColors{0x123456, clGray, clWhite, clMaroon, clLime, clNone,
                                            clHighlight, clSilver, clBlack}))
        << "PositionText and PositionBackground have no control and stay";
    EXPECT_EQ(Options.CaretStyle(), TCaretStyle::csBottomLine);
    EXPECT_EQ(Options.BytesPerLine(), 256);
    EXPECT_EQ(Options.BytesPerColumn(), 1);
}

TEST_F(HexOptionsDialogTest, ACharacterSetOutsideTheListSelectsNothingAndIsKept)
{
    TFontSpec font = cFont;
    // 100 matches no entry in cbChar, so nothing is selected there, and OK writes the font back
    // with 100 unchanged.
    font.Charset = 100;
    Options.SetFont(font);
    TDialogHexOptions dialog(Options);
    EXPECT_EQ(dialog.HexSettings()->cbChar->currentIndex(), -1);
    dialog.open();
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Options.Font(), font);
}

TEST_F(HexOptionsDialogTest, InputTheControlCannotShowIsRefusedAndTheDialogStaysOpen)
{
    using P = TFrameHexEditorSettings;
    // Enter puts bad input into one control and returns that control, so the test can check that
    // focus was moved to it.
    struct TCase {
        const char* What;
        std::function<QWidget*(P&)> Enter; // enters the input, returns the control at fault
        const char* Message;
    };
    // These builders capture the text and return an Enter for the size combo, the bytes-per-line
    // edit or the bytes-per-column edit.
    const auto size = [](const char* text) {
        return [text](P& p) -> QWidget* {
            p.cbFontSize->setEditText(QLatin1String(text));
            return p.cbFontSize;
        };
    };
    const auto line = [](const char* text) {
        return [text](P& p) -> QWidget* {
            p.eBytesPerLine->setText(QLatin1String(text));
            return p.eBytesPerLine;
        };
    };
    const auto column = [](const char* text) {
        return [text](P& p) -> QWidget* {
            p.eBytesPerColumn->setText(QLatin1String(text));
            return p.eBytesPerColumn;
        };
    };
    const char* sizeMessage = "The font size must be a whole number from 1 to 1000.";
    const char* lineMessage = "Bytes per line must be a whole number from 1 to 256.";
    const char* columnMessage = "Bytes per column must be a whole number of 1 or more.";
    // Boundary cases: 0 and 1001 just outside 1 to 1000, 0 and 257 outside 1 to 256, and 0 or
    // below for columns; "12.5", "0x10", words and empty text are not whole numbers.
    const TCase cases[] = {
        {"font size 12.5", size("12.5"), sizeMessage},
        {"font size big", size("big"), sizeMessage},
        {"font size empty", size(""), sizeMessage},
        {"font size 0", size("0"), sizeMessage},
        {"font size 1001", size("1001"), sizeMessage},
        {"bytes per line 0", line("0"), lineMessage},
        {"bytes per line 257", line("257"), lineMessage},
        {"bytes per line 0x10", line("0x10"), lineMessage},
        {"bytes per column 0", column("0"), columnMessage},
        {"bytes per column -2", column("-2"), columnMessage},
        {"bytes per column empty", column(""), columnMessage},
    };
    for (const TCase& c : cases) {
        // Each case starts with no recorded boxes and a new dialog over the same unchanged group.
        Boxes.clear();
        TDialogHexOptions dialog(Options);
        dialog.open();
        // Values the page takes before the faulty one must not reach the group either.
        dialog.HexSettings()->cbFontColor->SetColor(clLime);
        dialog.HexSettings()->cbBackgroundColor->SetColor(clRed);
        QWidget* faulty = c.Enter(*dialog.HexSettings());
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);

        // The dialog is still visible after OK, which means it refused to close.
        EXPECT_TRUE(dialog.isVisible()) << c.What;
        ASSERT_EQ(Boxes.size(), 1) << c.What;
        EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Error")) << c.What;
        EXPECT_EQ(Boxes[0].Text, QLatin1String(c.Message)) << c.What;
        // Only the icon bits of the flags are compared.
        EXPECT_EQ(Boxes[0].Flags & MB_ICONMASK, MB_ICONERROR) << c.What;
        // Focus must be on the control that holds the bad input, or on its focus proxy when it has
        // one.
        EXPECT_EQ(dialog.focusWidget(), faulty->focusProxy() ? faulty->focusProxy() : faulty)
            << c.What;
        ExpectGroupUntouched(c.What);
        // The dialog is closed before the next case.
        dialog.reject();
    }
}

TEST_F(HexOptionsDialogTest, CancelLeavesTheGroupAsItWas)
{
    TDialogHexOptions dialog(Options);
    TFrameHexEditorSettings& page = *dialog.HexSettings();
    dialog.open();
    page.cbFontColor->SetColor(clLime);
    page.cbFontSize->setEditText(QStringLiteral("20"));
    page.eBytesPerLine->setText(QStringLiteral("8"));
    QTest::mouseClick(page.cbFontStyleB, Qt::LeftButton);
    // Cancel after several edits closes as Rejected with no box shown, and the group keeps every
    // value.
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(Boxes.isEmpty());
    ExpectGroupUntouched("cancel");
}
} // namespace
