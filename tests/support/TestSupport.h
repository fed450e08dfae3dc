#pragma once

// Test isolation: every test program runs with its own configuration, runtime and temporary
// folders, never the user's own. TIsolatedTest gives each test a fresh set of them and points the
// settings store at a new, empty file and the option groups at a fresh container.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

// Readable QString and QByteArray values in assertion messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

class TIsolatedTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder of this test; XDG_CONFIG_HOME, XDG_RUNTIME_DIR and XDG_STATE_HOME point below it.
    QString TestFolder() const;
    QString ConfigFolder() const;
    // XDG_STATE_HOME of this test (not created): the snapshots of unsaved pages go below it.
    QString StateFolder() const;
    // Writes a file below TestFolder() (relative name) and returns its absolute path.
    QString WriteFile(const QString& relativeName, const QByteArray& bytes) const;
    static QByteArray ReadFile(const QString& path);
    // The environment for a run of the real program from this test: offscreen, with this test's
    // configuration, runtime and data folders, so what it sets up at start (the desktop entry and
    // MIME package of project files among it) stays out of the other tests' way.
    QProcessEnvironment ProgramEnvironment() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startFolder;
};

// The folder of the fixture files (tests/fixtures).
QString FixturePath(const QString& name);

// The system's message for an errno value, as the C library words it in the running locale.
inline QString SystemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// How long a test waits for what the event loop, another thread or another process brings about.
// Only a failing test waits this long: a passing one goes on as soon as its condition holds,
// however slow or loaded the machine is.
inline constexpr int cWaitDeadlineMs = 30000;

// Runs the event loop until condition holds or the deadline has passed; true when it holds.
template<class TCondition>
bool WaitFor(TCondition condition, int deadlineMs = cWaitDeadlineMs)
{
    return QTest::qWaitFor(condition, deadlineMs);
}

// The object a test cannot go on without, for helpers that return a reference (where ASSERT_
// cannot stand): a missing one ends the test at once, as a failed ASSERT_ would, instead of
// crashing the whole test program on the next line. Not for code that Qt calls back.
template<class T>
T& Required(T* object, const std::string& what)
{
    if (!object)
        throw std::runtime_error(what + " is missing");
    return *object;
}

// While it lives, the calling thread has no capability to read, write or search files whatever
// their permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so a test running as root meets
// permission errors as any user does. Capabilities are per thread: other threads, and programs
// started meanwhile, keep theirs. Active() is false when the thread could not give them up; a
// test of permission errors then skips.
class TNoFileAccessOverride
{
public:
    TNoFileAccessOverride();
    ~TNoFileAccessOverride();
    TNoFileAccessOverride(const TNoFileAccessOverride&) = delete;
    TNoFileAccessOverride& operator=(const TNoFileAccessOverride&) = delete;
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    bool m_restore = false;
    quint32 m_effective[2] = {0, 0};
};

// The start of a test program's main: HOME and the XDG folders point at new folders below home,
// so that no test touches the user's own files, and every machine gives the same locale and code
// pages: C.UTF-8 (English system messages, no thousands separators), the working code page 1252
// and the OEM code page 850. A test that needs another locale or code page sets it itself. False
// when the folders cannot be made.
bool IsolateTestProgram(const QString& home);
// The rest of main, once the application object exists: the settings store follows the isolated
// folders, then every test runs. Returns the program's exit code.
int RunIsolatedTests(int argc, char** argv);
