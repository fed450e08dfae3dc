#include "base/uConfig.h"
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>

namespace
{

class ConfigTest : public TIsolatedTest
{
};

} // namespace

TEST_F(ConfigTest, UserFoldersFollowXdgConfigHome)
{
    EXPECT_EQ(UserConfigFolder(), ConfigFolder());
    EXPECT_EQ(UserDataFolder(), ConfigFolder() + QStringLiteral("/bht/"));
    EXPECT_EQ(SettingsFilePath(), ConfigFolder() + QStringLiteral("/tessary/settings.reg"));
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(UserConfigFolder(), QDir::homePath() + QStringLiteral("/.config"))
        << "a relative XDG_CONFIG_HOME is ignored, as the XDG rules ask";
}

TEST_F(ConfigTest, InstallFolderComesFromLocationOrBesideTheProgram)
{
    const QString program = TestFolder() + QStringLiteral("/prefix/bin");
    QDir().mkpath(program);
    EXPECT_EQ(InstallFolderFromLocation(QString(), program), program + QLatin1Char('/'))
        << "no share/tessary: the program's own folder";
    QDir().mkpath(TestFolder() + QStringLiteral("/prefix/share/tessary"));
    EXPECT_EQ(InstallFolderFromLocation(QString(), program),
              TestFolder() + QStringLiteral("/prefix/share/tessary/"));
    EXPECT_EQ(InstallFolderFromLocation(QStringLiteral("/opt/tessary"), program),
              QStringLiteral("/opt/tessary/"))
        << "a stored folder gets a trailing delimiter";
    EXPECT_EQ(InstallFolderFromLocation(QStringLiteral("/opt/tessary/"), program),
              QStringLiteral("/opt/tessary/"));
}

TEST_F(ConfigTest, ResetDeletesTheOldToolbarLayoutsOnly)
{
    TRegistry reg;
    const QString root = SettingsRoot();
    const QStringList oldKeys = {
        QStringLiteral("ViewToolbar\\Buttons\\Button00"),
        QStringLiteral("ViewToolbar\\Buttons\\Button01"),
        QStringLiteral("MainToolbar\\Buttons\\Button00"),
        QStringLiteral("MainToolbar\\Options\\Image Style"),
        QStringLiteral("FormatToolbar\\Options\\Show Captions"),
    };
    for (const QString& key : oldKeys) {
        ASSERT_TRUE(reg.OpenKey(root + key, true));
        reg.WriteInteger(QStringLiteral("X"), 1);
        reg.CloseKey();
    }
    ASSERT_TRUE(reg.OpenKey(root + QStringLiteral("Editor"), true));
    reg.WriteInteger(QStringLiteral("TabWidth"), 4);
    reg.CloseKey();

    EXPECT_FALSE(ResetOldToolbarLayout(reg)) << "no \"Reset\" value: nothing happens";
    EXPECT_TRUE(reg.KeyExists(root + oldKeys[0]));

    ASSERT_TRUE(reg.OpenKey(root, true));
    reg.WriteString(QStringLiteral("Reset"), QString());
    reg.CloseKey();
    EXPECT_TRUE(ResetOldToolbarLayout(reg));
    for (const char* bar : {"ViewToolbar", "MainToolbar", "FormatToolbar"})
        EXPECT_FALSE(reg.KeyExists(root + QLatin1String(bar))) << bar;
    ASSERT_TRUE(reg.OpenKeyReadOnly(root));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Reset")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(root + QStringLiteral("Editor")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TabWidth")), 4);

    TSettingsStore reread(SettingsFilePath());
    EXPECT_FALSE(reread.KeyExists(root + QStringLiteral("MainToolbar"))) << "the reset is saved";
}
