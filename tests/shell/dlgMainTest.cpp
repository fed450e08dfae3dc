#include "shell/dlgMain.h"
#include "options/uApplicationOptions.h"
#include "platform/uSettingsStore.h"
#include "shell/uConfig.h"
#include "shell/uHistory.h"
#include "shell/uLanguage.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

class MainDialogTest : public TIsolatedTest
{
protected:
    static void StoreRootValue(const QString& name, bool value)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
        reg.WriteBool(name, value);
        reg.CloseKey();
    }
};

} // namespace

TEST_F(MainDialogTest, FirstShowingLoadsTheShippedLanguageAndStoresItsPath)
{
    TMainDialog window;
    window.show();
    const QString lang = GetApplicationOptions().General().Lang();
    EXPECT_TRUE(lang.endsWith(QStringLiteral("language/english.lng"))) << lang;
    EXPECT_TRUE(QFileInfo::exists(lang));
    EXPECT_EQ(GetLanguage().Entry(192), QStringLiteral("Untitled"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tessary"));
    EXPECT_EQ(window.OpenedFiles().size(), 0) << "no start-up command line given";
}

TEST_F(MainDialogTest, ExitWritesTheOpenFilesToTheLastOpenListWhenAsked)
{
    StoreRootValue(QStringLiteral("OpenLastFile"), true);
    QDir().mkpath(UserDataFolder());
    const QString a = WriteFile(QStringLiteral("a.txt"), "a");
    const QString b = WriteFile(QStringLiteral("dir with blank/b.c"), "b");
    {
        TMainDialog window;
        window.show();
        window.NewUntitledPage();
        window.OpenFile(a);
        window.OpenFile(b);
        window.close();
    }
    EXPECT_EQ(ReadLastOpenFiles(), (QStringList{a, b})) << "untitled pages are not listed";

    ResetApplicationOptions();
    TMainDialog next;
    next.SetStartupCommandLine(TCommandLine{});
    next.show();
    EXPECT_EQ(next.OpenedFileNames(), (QStringList{a, b})) << "reopened at the next start";
}

TEST_F(MainDialogTest, ExitLeavesTheLastOpenListAloneWhenNotAsked)
{
    QDir().mkpath(UserDataFolder());
    ASSERT_TRUE(WriteLastOpenFiles({QStringLiteral("/earlier/file.txt")}));
    {
        TMainDialog window;
        window.show();
        window.OpenFile(WriteFile(QStringLiteral("a.txt"), "a"));
        window.close();
    }
    EXPECT_EQ(ReadLastOpenFiles(), QStringList{QStringLiteral("/earlier/file.txt")});
}

TEST_F(MainDialogTest, RecentFilesLoadAtCreationAndSaveAtExit)
{
    {
        TRecentFiles stored;
        stored.Add(QStringLiteral("/x/old.txt"));
        ASSERT_TRUE(stored.Save());
    }
    {
        TMainDialog window;
        EXPECT_EQ(window.RecentFiles().Items(), QStringList{QStringLiteral("/x/old.txt")});
        window.RecentFiles().Add(QStringLiteral("/x/new.txt"));
        window.show();
        window.close();
    }
    TSettingsStore reread(SettingsFilePath());
    TRegistry reg(reread);
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot() + QStringLiteral("Files")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRU1")), QStringLiteral("/x/new.txt"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRU2")), QStringLiteral("/x/old.txt"));
}

TEST_F(MainDialogTest, CreationWritesTheRunningCopyAndHonoursAToolbarReset)
{
    TRegistry reg;
    ASSERT_TRUE(
        reg.OpenKey(SettingsRoot() + QStringLiteral("MainToolbar\\Buttons\\Button00"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(SettingsRoot(), true));
    reg.WriteInteger(QStringLiteral("Reset"), 1);
    reg.CloseKey();

    TMainDialog window;
    EXPECT_FALSE(reg.KeyExists(SettingsRoot() + QStringLiteral("MainToolbar")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(SettingsRoot()));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Reset")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("hwnd")), qint32(QCoreApplication::applicationPid()));
}
