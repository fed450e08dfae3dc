/*
 * Tests where the user's config folder, data folder and settings file lie relative to the config
 * folder, and how the install folder is chosen from a stored location or from beside the program.
 */
#include "base/uConfig.h"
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
    // The first checks use the fixture's environment; this relative value must then give way to
    // the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(UserConfigFolder(), QDir::homePath() + QStringLiteral("/.config"))
        << "a relative XDG_CONFIG_HOME is ignored, as the XDG rules ask";
}

TEST_F(ConfigTest, InstallFolderComesFromLocationOrBesideTheProgram)
{
    // Only prefix/bin exists at first, so no share/tessary is found beside it and the program
    // folder itself, with a trailing slash, is the result.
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
