// The ruler and the caret after the font size changes: Increase Font and the editor's zoom move
// the ruler's columns with the text, and the caret's line stays in view.

#include "shell/MainCommandTestSupport.h"

#include "documents/wdgRuler.h"
#include "options/uApplicationOptions.h"

namespace
{

class MainRulerTest : public TMainCommandTest
{
protected:
    // The x of the left edge of a 1-based column of the caret's line, in the ruler's pixels, as
    // the editor draws the caret there.
    static int TextColumnX(TFormSource& form, int column)
    {
        TSourceEditor& editor = form.Editor();
        editor.SetCaretColumn(column);
        QCoreApplication::processEvents();
        const QRect caret =
            static_cast<QWidget&>(editor).inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return form.Ruler().mapFrom(&form, editor.mapTo(&form, caret.topLeft())).x();
    }
    static bool CaretLineShown(TSourceEditor& editor)
    {
        const int line = editor.CaretLine() - 1;
        return line >= editor.TopLine() - 1 && line < editor.LastShownLine();
    }
};

TEST_F(MainRulerTest, TheRulerFollowsFontSizeAndZoomAndTheCaretLineStaysInView)
{
    GetApplicationOptions().Editor().SetShowRuler(true);
    ShowWindow();
    QByteArray text;
    for (int i = 1; i <= 300; ++i)
        text += QByteArray(100, char('a' + i % 26)) + '\n';
    TPageEditor* page = Window->OpenFile(WriteFile(QStringLiteral("long.txt"), text));
    ASSERT_NE(page, nullptr);
    auto& form = static_cast<TFormSource&>(*TMainDialog::FormOfPage(page));
    TSourceEditor& editor = form.Editor();
    TRuler& ruler = form.Ruler();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_FALSE(ruler.isHidden());
    const int rightEdge = editor.RightEdge();
    ASSERT_GT(rightEdge, 10);

    // The caret on a line in the lower part of the window.
    editor.SetCaretLine(1);
    QCoreApplication::processEvents();
    const int lastShown = editor.LastShownLine();
    ASSERT_GT(lastShown, 10);
    editor.SetCaretLine(lastShown - 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(CaretLineShown(editor));

    const auto expectAligned = [&](const char* when) {
        // Column n + 1 starts where the ruler's mark n stands: the right edge and "80" included.
        for (int column : {10, rightEdge}) {
            const int shown = TextColumnX(form, column + 1);
            EXPECT_NEAR(ruler.ColumnX(column), shown, 1) << when << ", column " << column;
        }
        EXPECT_TRUE(CaretLineShown(editor)) << when;
    };
    expectAligned("at first");
    const double width = ruler.ColumnWidth();

    Run("actViewIncFont");
    Run("actViewIncFont");
    QCoreApplication::processEvents();
    EXPECT_GT(ruler.ColumnWidth(), width);
    expectAligned("after Increase Font twice");

    editor.zoomIn(3);
    QCoreApplication::processEvents();
    expectAligned("zoomed in");
    editor.zoomOut(6);
    QCoreApplication::processEvents();
    expectAligned("zoomed out");
}

} // namespace
