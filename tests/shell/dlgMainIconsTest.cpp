// The commands' pictures on a desktop without an icon theme of its own (the offscreen platform
// here, a bare X session for a user): every toolbar command shows one, all from one complete
// theme, dark on a dark palette; a desktop theme that has them all is kept.

#include "shell/MainCommandTestSupport.h"

#include "shell/wdgCommandIcons.h"
#include "support/TestScreenshot.h"

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

namespace
{

class MainIconsTest : public TMainCommandTest
{
protected:
    void TearDown() override
    {
        QApplication::setPalette(QPalette());
        QIcon::setThemeSearchPaths(m_searchPaths);
        TMainCommandTest::TearDown();
    }
    // The toolbars' commands, the tab strip's bar left out.
    QList<QAction*> ToolbarCommands() const
    {
        QList<QAction*> commands;
        for (QToolBar* bar : Window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            if (bar->objectName() == QLatin1String("tbTabStrip"))
                continue;
            for (QAction* action : bar->actions())
                if (!action->isSeparator() &&
                    qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    commands.append(action);
        }
        return commands;
    }
    const QStringList m_searchPaths = QIcon::themeSearchPaths();
};

TEST_F(MainIconsTest, EveryToolbarCommandShowsAPictureOfOneCompleteTheme)
{
    ShowWindow();
    Window->OpenFile(WriteFile(QStringLiteral("a.cpp"), "int main() {}\n"));
    ASSERT_EQ(QIcon::themeName(), QStringLiteral("breeze"))
        << "no desktop theme here: the complete theme from the install scripts";
    const QList<QAction*> commands = ToolbarCommands();
    ASSERT_GT(commands.size(), 20);
    for (QAction* action : commands) {
        EXPECT_FALSE(action->icon().isNull()) << action->objectName();
        EXPECT_FALSE(action->icon().pixmap(22).isNull()) << action->objectName();
    }
    // The commands that showed their captions before, and others of the main toolbar.
    for (const char* name : {"actFileSaveAll", "actEditCut", "actEditCopy", "actEditPaste",
                             "actEditReplace", "actFormatOptionsEditor", "actViewIncFont",
                             "actViewDecFont", "actViewAsHexText", "actFileNew", "actEditUndo"}) {
        const QIcon icon = Command(name).icon();
        EXPECT_FALSE(icon.name().isEmpty()) << name << ": a picture of the theme";
        EXPECT_FALSE(icon.name().endsWith(QLatin1String("-symbolic"))) << name;
    }
    Screenshot(*Window, QStringLiteral("toolbars"));
}

TEST_F(MainIconsTest, ADarkPaletteTakesTheDarkTheme)
{
    ShowWindow();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze-dark"));
    EXPECT_EQ(Command("actEditCut").icon().name(), QStringLiteral("edit-cut"));
    // The dark theme draws its pictures light: the cut picture's darkest opaque pixel is lighter
    // than the light theme's lightest one would allow on a dark bar.
    const QImage picture = Command("actEditCut").icon().pixmap(22).toImage();
    int lightest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 200)
                lightest = std::max(lightest, qGray(picture.pixel(x, y)));
    EXPECT_GT(lightest, 150);
    Window->OpenFile(WriteFile(QStringLiteral("a.cpp"), "int main() {}\n"));
    Screenshot(*Window, QStringLiteral("toolbars-dark"));

    QApplication::setPalette(QPalette());
    QCoreApplication::processEvents();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze"));
}

// A desktop theme is kept when it pictures every command; one that lacks any gives way to the
// complete fallback, for every command alike.
TEST_F(MainIconsTest, TheDesktopThemeIsUsedWhenItHasEveryPicture)
{
    const QString root = TestFolder() + QStringLiteral("/icons");
    const auto makeTheme = [&root](const QString& name, int leaveOut) {
        const QString folder = root + QLatin1Char('/') + name;
        QDir().mkpath(folder + QStringLiteral("/actions/22"));
        QFile index(folder + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + name.toUtf8() +
                    "\nDirectories=actions/22\n\n[actions/22]\nSize=22\nType=Fixed\n");
        QImage image(22, 22, QImage::Format_ARGB32);
        image.fill(Qt::red);
        int i = 0;
        for (const TCommandIcon& icon : CommandIcons()) {
            if (i++ == leaveOut)
                continue;
            ASSERT_TRUE(image.save(folder + QStringLiteral("/actions/22/") +
                                   QLatin1String(icon.Names[0]) + QStringLiteral(".png")));
        }
    };
    makeTheme(QStringLiteral("complete"), -1);
    makeTheme(QStringLiteral("partial"), 4);
    AddDataFolderIconPaths();
    QIcon::setThemeSearchPaths(QStringList{root} + QIcon::themeSearchPaths());

    const std::span<const TCommandIcon> icons = CommandIcons();
    struct TRow {
        const char* Desktop;
        bool Dark;
        const char* Chosen;
    };
    for (const TRow& row : {TRow{"complete", false, "complete"}, TRow{"complete", true, "complete"},
                            TRow{"partial", false, "breeze"}, TRow{"partial", true, "breeze-dark"},
                            TRow{"", false, "breeze"}, TRow{"no-such-theme", true, "breeze-dark"}})
        EXPECT_EQ(ChooseCommandIconTheme(QLatin1String(row.Desktop), row.Dark, icons),
                  QLatin1String(row.Chosen))
            << row.Desktop << (row.Dark ? " dark" : " light");
    EXPECT_TRUE(IconThemeHasAll(QStringLiteral("breeze"), icons));
    EXPECT_FALSE(IconThemeHasAll(QStringLiteral("partial"), icons));
}

} // namespace
