// Charsets, line breaks and the byte order mark through the real main window, as a user meets
// them: files opened through the page collection, the Format menu's Charset (with its More
// submenu) and Line break items, typing, Undo, Save, and the bytes on disk.

#include "shell/MainCommandTestSupport.h"

#include "documents/CharsetTestSupport.h"
#include "options/uApplicationOptions.h"

#include <QKeyEvent>
#include <QMenu>

namespace
{

class MainCharsetTest : public TMainCommandTest
{
protected:
    QMenu* Menu(const char* name) const
    {
        return Window->findChild<QMenu*>(QString::fromLatin1(name));
    }
    // The items of a run-time menu and its submenus, after it was shown (and so filled).
    QList<QAction*> Items(const char* menuName) const
    {
        QList<QAction*> items;
        QList<QMenu*> menus{Menu(menuName)};
        while (!menus.isEmpty() && menus.constFirst()) {
            QMenu* menu = menus.takeFirst();
            emit menu->aboutToShow();
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    menus.append(item->menu());
                else if (!item->isSeparator())
                    items.append(item);
            }
        }
        return items;
    }
    // Chooses an item of a run-time menu as a user does.
    void Choose(const char* menuName, const QString& caption) const
    {
        for (QAction* item : Items(menuName)) {
            if (item->text() == caption) {
                ASSERT_TRUE(item->isEnabled()) << qPrintable(caption);
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << qPrintable(caption) << " in " << menuName;
    }
    TPageEditor* Open(const QString& name, const QByteArray& bytes)
    {
        TPageEditor* page = Window->OpenFile(WriteFile(name, bytes));
        EXPECT_NE(page, nullptr) << qPrintable(name);
        return page;
    }
    QString Shown(const TPageEditor* page) const
    {
        return QString::fromUtf8(EditorOf(page).Utf8Text().toByteArray());
    }
    // Types at the end of the text, one key a character; QTest's own typing knows ASCII only.
    void TypeAtEnd(const TPageEditor* page, const QString& text) const
    {
        TSourceEditor& editor = EditorOf(page);
        QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&editor, &release);
        }
        Idle();
    }
};

// A UTF-8 system: the locale says UTF-8 and the working code page is not forced.
class MainCharsetUtf8Test : public MainCharsetTest
{
protected:
    TLocaleCodeset m_codeset{true};
};

TEST_F(MainCharsetUtf8Test, FilesOpenAsAUserOfAUTF8SystemExpectsAndTypedTextSavesAsUTF8)
{
    ASSERT_TRUE(m_codeset.Ok());
    const struct {
        const char* name;
        QByteArray file;
        const char* charset;   // the status bar's charset panel
        const char* shown;     // a piece of the text shown
        QByteArray savedTyped; // the file after typing "é" at its end and saving
    } cases[] = {
        {"copyright.py", "# \xC2\xA9 2024 Tessary\nprint('hi')\n", "UTF-8", "# © 2024",
         "# \xC2\xA9 2024 Tessary\nprint('hi')\n\xC3\xA9"},
        {"ascii.txt", "plain ASCII\n", "UTF-8", "plain ASCII\n", "plain ASCII\n\xC3\xA9"},
        {"cafe.txt", "caf\xE9\n", "Windows", "café\n", "caf\xE9\n\xE9"},
    };
    ShowWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPageEditor* page = Open(QLatin1String(c.name), c.file);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Window->ShownStatusPanels().Charset, QLatin1String(c.charset));
        EXPECT_TRUE(Shown(page).contains(QString::fromUtf8(c.shown))) << qPrintable(Shown(page));
        Run("actFileSave");
        EXPECT_EQ(ReadFile(page->GetFileName()), c.file) << "an unedited file saves unchanged";

        TypeAtEnd(page, QString::fromUtf8("é"));
        Run("actFileSave");
        EXPECT_EQ(ReadFile(page->GetFileName()), c.savedTyped);
        EXPECT_FALSE(page->GetModified());
    }
}

// "UTF8 without BOM" is on by default here, and the size panel counts what a save writes.
TEST_F(MainCharsetUtf8Test, ChoosingUTF8WritesNoByteOrderMarkAndTheSizeCountsOneThatIsThere)
{
    ASSERT_TRUE(m_codeset.Ok());
    ShowWindow();
    Idle();
    EXPECT_TRUE(Command("actFormatUT8BOM").isChecked());
    TPageEditor* page = Open(QStringLiteral("latin.txt"), "caf\xE9 cr\xE8me\n");
    ASSERT_NE(page, nullptr);
    Choose("subMenuCharset", QStringLiteral("UTF-8"));
    Run("actFileSave");
    EXPECT_EQ(ReadFile(page->GetFileName()), "caf\xE9 cr\xE8me\n")
        << "the bytes read as UTF-8, written back without a mark";

    // 32 bytes of text after a byte order mark: 35 bytes on disk.
    const QByteArray text = "#!/bin/sh\necho \xC3\xA9t\xC3\xA9 done!\n\n\n\n\n\n";
    ASSERT_EQ(text.size(), 32);
    Open(QStringLiteral("bom.sh"), "\xEF\xBB\xBF" + text);
    EXPECT_EQ(Window->ShownStatusPanels().Size, QStringLiteral("  35 bytes"));
}

TEST_F(MainCharsetTest, ChoosingDOSConvertsEveryBreakAndUndoBringsTheOldOnesBack)
{
    const QByteArray file = "one\ntwo\nthree\n";
    ShowWindow();
    TPageEditor* page = Open(QStringLiteral("breaks.txt"), file);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Window->ShownStatusPanels().LineBreak, QStringLiteral("Unix"));

    Choose("subMenuLine", QStringLiteral("DOS"));
    EXPECT_EQ(Window->ShownStatusPanels().LineBreak, QStringLiteral("DOS"));
    EXPECT_TRUE(page->GetModified());
    TypeAtEnd(page, QStringLiteral("four"));
    QTest::keyClick(&EditorOf(page), Qt::Key_Return);
    Idle();
    Run("actFileSave");
    EXPECT_EQ(ReadFile(page->GetFileName()), "one\r\ntwo\r\nthree\r\nfour\r\n")
        << "CR LF everywhere, the typed break too";

    // Back past the typing and the choice of DOS.
    while (page->CanUndo())
        Run("actEditUndo");
    Idle();
    EXPECT_EQ(EditorOf(page).Utf8Text(), file);
    EXPECT_EQ(Window->ShownStatusPanels().LineBreak, QStringLiteral("Unix"));
    Run("actFileSave");
    EXPECT_EQ(ReadFile(page->GetFileName()), file);
}

TEST_F(MainCharsetTest, AWindows1251FileReadsAsRussianUnderMoreAndIsRememberedForTheFile)
{
    TCodePages western{1252, 850};
    const QByteArray russian = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n";
    ShowWindow();
    TPageEditor* page = Open(QStringLiteral("ru.txt"), russian);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("Windows"));

    Choose("subMenuCharsetMore", QStringLiteral("Windows-1251"));
    EXPECT_EQ(Shown(page), QString::fromUtf8("Привет, мир!\r\n"));
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("Windows-1251"));
    const QList<QAction*> more = Items("subMenuCharsetMore");
    EXPECT_GE(more.size(), 40);
    for (QAction* item : more)
        EXPECT_EQ(item->isChecked(), item->text() == QLatin1String("Windows-1251"))
            << qPrintable(item->text());
    for (QAction* item : Items("subMenuCharset"))
        EXPECT_FALSE(item->isChecked() && item->text() == QLatin1String("Windows"));
    Run("actFileSave");
    EXPECT_EQ(ReadFile(page->GetFileName()), russian);

    // Undo brings "Windows" back with its reading; redo the Russian one.
    TypeAtEnd(page, QString::fromUtf8("ж"));
    Run("actEditUndo");
    Run("actEditUndo");
    Idle();
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("Windows"));
    EXPECT_FALSE(Shown(page).contains(QString::fromUtf8("Привет")));
    Run("actEditRedo");
    Idle();
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("Windows-1251"));
    EXPECT_EQ(Shown(page), QString::fromUtf8("Привет, мир!\r\n"));

    // Closed and opened again: read as Windows-1251 at once.
    const QString name = page->GetFileName();
    Run("actFileSave");
    Run("actFileClose");
    ASSERT_EQ(OpenWindows(), 0);
    TPageEditor* again = Window->OpenFile(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Window->ShownStatusPanels().Charset, QStringLiteral("Windows-1251"));
    EXPECT_EQ(Shown(again), QString::fromUtf8("Привет, мир!\r\n"));
    EXPECT_FALSE(again->GetModified());
}

} // namespace
