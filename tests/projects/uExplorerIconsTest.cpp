// The Explorer's pictures come from file names: the type a name gives decides the picture even
// when the bytes inside say otherwise, and a pipe or a folder is never opened to find out.

#include "projects/uExplorerIcons.h"

#include "platform/uFileTypeIcons.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class ExplorerIconsTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        m_theme = QIcon::themeName();
        m_paths = QIcon::themeSearchPaths();
        // The complete theme the program falls back to, from the system's data folders as the
        // main window sets them (the offscreen platform names none).
        QIcon::setThemeSearchPaths(m_paths +
                                   QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                             QStringLiteral("icons"),
                                                             QStandardPaths::LocateDirectory));
        QIcon::setThemeName(QStringLiteral("breeze"));
    }
    void TearDown() override
    {
        QIcon::setThemeName(m_theme);
        QIcon::setThemeSearchPaths(m_paths);
        TIsolatedTest::TearDown();
    }

private:
    QString m_theme;
    QStringList m_paths;
};

TEST_F(ExplorerIconsTest, TheNameChoosesThePictureWhateverTheBytesSay)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Picture;
    } rows[] = {
        {"main.cpp", "int main() {}\n", "text-x-c++src"},
        {"index.html", "<p>home</p>\n", "text-html"},
        {"style.css", "p { color: red }\n", "text-css"},
        {"CMakeLists.txt", "project(x)\n", "text-x-cmake"},
        {"Makefile", "all:\n", "text-x-makefile"},
        // The bytes of a PDF and of a shell script in files whose names say text.
        {"notes.txt", "%PDF-1.4\n", "text-plain"},
        {"README", "#!/bin/sh\necho\n", "text-x-readme"},
        {"build", "#!/bin/sh\necho\n", "text-x-generic"},
        {"data.unknownext",
         "\x7f"
         "ELF\x02\x01",
         "text-x-generic"},
    };
    TExplorerIcons icons;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString path = WriteFile(QString::fromLatin1(row.Name), row.Bytes);
        const QString picture = QString::fromLatin1(row.Picture);
        EXPECT_EQ(FileTypeIconNames(path).first(), picture);
        EXPECT_EQ(icons.icon(QFileInfo(path)).name(), picture);
    }
}

TEST_F(ExplorerIconsTest, FoldersAndPipesAreNeverOpened)
{
    const QString folder = TestFolder() + QStringLiteral("/src.c");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening a pipe for reading waits for a writer: reading it would hang this test.
    const QString pipe = TestFolder() + QStringLiteral("/events.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    TExplorerIcons icons;
    EXPECT_EQ(icons.icon(QFileInfo(folder)).name(), QStringLiteral("folder"));
    EXPECT_EQ(icons.icon(QFileInfo(pipe)).name(), QStringLiteral("text-x-log"));
    EXPECT_EQ(icons.icon(QAbstractFileIconProvider::File).name(), QStringLiteral("text-x-generic"));
}

TEST_F(ExplorerIconsTest, TheTypeTextComesFromTheNameAndNoFileIsRead)
{
    // The bytes of a PDF behind a text name, and a page this process may not read.
    const QString notes = WriteFile(QStringLiteral("notes.txt"), "%PDF-1.4\n");
    const QString page = WriteFile(QStringLiteral("secret.html"), "<p>x</p>\n");
    ASSERT_TRUE(QFile::setPermissions(page, QFileDevice::Permissions()));
    const QString make = WriteFile(QStringLiteral("Makefile"), "all:\n");
    const QString folder = TestFolder() + QStringLiteral("/lib.d");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString Path;
        const char* Type;
    } rows[] = {{notes, "TXT File"}, {page, "HTML File"}, {make, "File"}, {folder, "Folder"}};
    TExplorerIcons icons;
    for (const auto& row : rows)
        EXPECT_EQ(icons.type(QFileInfo(row.Path)), QLatin1String(row.Type)) << row.Path;
}

} // namespace
