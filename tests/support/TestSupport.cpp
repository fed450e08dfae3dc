/*
 * Keeps tests apart from the user's files and from each other. TIsolatedTest gives each test a new
 * temporary folder with config, runtime and state folders, points the XDG variables and the
 * settings store at them, and resets options and highlighters on both SetUp and TearDown.
 * ProgramEnvironment hands the same folders to a child process. IsolateTestProgram sets the
 * process-wide locale, code pages and home folders and must run before the application object
 * exists. RunIsolatedTests then points the settings store at its file and runs the tests.
 * TNoFileAccessOverride clears the calling thread's file-access override capabilities while it
 * lives.
 */
#include "support/TestSupport.h"

#include "base/uConfig.h"
#include "base/uLanguage.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

void TIsolatedTest::SetUp()
{
    // Opening a file makes its folder the current one: every test starts and ends where it began.
    m_startFolder = QDir::currentPath();
    // The built-in texts are reloaded so that a test which loaded another language file cannot
    // change what the next test sees.
    GetLanguage().LoadBuiltIn();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    QDir(m_dir->path()).mkpath(QStringLiteral("config"));
    QDir(m_dir->path()).mkpath(QStringLiteral("runtime"));
    // Owner-only access (0700), which the XDG base directory rules expect of a runtime folder.
    QFile::setPermissions(m_dir->path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (m_dir->path() + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", StateFolder().toLocal8Bit());
    // This comes after the XDG variables are set, so the store is pointed at SettingsFilePath()
    // while this test's folders are in the environment.
    TSettingsStore::Instance().SetFilePath(SettingsFilePath());
    ResetApplicationOptions();
    ResetHighlighters();
}

QProcessEnvironment TIsolatedTest::ProgramEnvironment() const
{
    // Starts from the test program's own environment and overrides only the display platform and
    // the XDG folders. XDG_DATA_HOME names a folder that SetUp does not create.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       m_dir->path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), StateFolder());
    return environment;
}

void TIsolatedTest::TearDown()
{
    ResetApplicationOptions();
    ResetHighlighters();
    // The current folder is restored before the temporary folder is deleted. Otherwise the process
    // would be left inside a removed folder.
    TSettingsStore::Instance().SetFilePath(SettingsFilePath());
    QDir::setCurrent(m_startFolder);
    m_dir.reset();
}

QString TIsolatedTest::TestFolder() const
{
    return m_dir->path();
}

QString TIsolatedTest::StateFolder() const
{
    return m_dir->path() + QStringLiteral("/state");
}

QString TIsolatedTest::ConfigFolder() const
{
    return m_dir->path() + QStringLiteral("/config");
}

QString TIsolatedTest::WriteFile(const QString& relativeName, const QByteArray& bytes) const
{
    // relativeName may contain subfolders; their parent folders are created first.
    const QString path = m_dir->path() + QLatin1Char('/') + relativeName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. The path is returned either way, so the caller still
    // has a name to use.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray TIsolatedTest::ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which looks the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(TESSARY_FIXTURES_DIR) + QLatin1Char('/') + name;
}

namespace
{

bool Capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    // Version 3 splits each 64-bit capability set over two 32-bit structs, which is why data has
    // two elements.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0}; // 0: the calling thread
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

// Both capability numbers are below 32, so their bits lie only in data[0].
constexpr quint32 cFileAccessOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

TNoFileAccessOverride::TNoFileAccessOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!Capabilities(data, false))
        return;
    // The effective sets are saved before any change so the destructor can put them back.
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    // If neither override is effective, there is nothing to drop. The guard counts as active and
    // leaves m_restore false, so nothing is restored later.
    if ((data[0].effective & cFileAccessOverrides) == 0) {
        m_active = true;
        return;
    }
    data[0].effective &= ~cFileAccessOverrides;
    // Active and due for restoring only when capset succeeded; on failure both flags stay false.
    m_active = m_restore = Capabilities(data, true);
}

TNoFileAccessOverride::~TNoFileAccessOverride()
{
    // The sets are restored only if the constructor changed them. The current sets are read first,
    // so only the effective masks are overwritten.
    if (!m_restore)
        return;
    __user_cap_data_struct data[2] = {};
    if (!Capabilities(data, false))
        return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    Capabilities(data, true);
}

bool IsolateTestProgram(const QString& home)
{
    // Before the application object: it takes the C library's locale from the environment.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // Fixed code pages, so tests that convert text do not depend on the machine they run on.
    qputenv("TESSARY_CODEPAGE", "1252");
    qputenv("TESSARY_OEMCODEPAGE", "850");
    const QDir folder(home);
    if (!folder.mkpath(QStringLiteral("config")) || !folder.mkpath(QStringLiteral("runtime")))
        return false;
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // HOME and every XDG folder point inside the given temporary folder, so nothing the program
    // writes reaches the real home.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/state")).toLocal8Bit());
    return true;
}

int RunIsolatedTests(int argc, char** argv)
{
    // The store is pointed at the settings file before any test runs; each fixture's SetUp repeats
    // this after changing the XDG variables.
    TSettingsStore::Instance().SetFilePath(SettingsFilePath());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
