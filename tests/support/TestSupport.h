#pragma once

// Test isolation: every test program runs with its own configuration, runtime and temporary
// folders, never the user's own. TIsolatedTest gives each test a fresh set of them and points the
// settings store at a new, empty file and the option groups at a fresh container.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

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

    // The folder of this test; XDG_CONFIG_HOME and XDG_RUNTIME_DIR point below it.
    QString TestFolder() const;
    QString ConfigFolder() const;
    // Writes a file below TestFolder() (relative name) and returns its absolute path.
    QString WriteFile(const QString& relativeName, const QByteArray& bytes) const;
    static QByteArray ReadFile(const QString& path);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startFolder;
};

// The folder of the fixture files (tests/fixtures).
QString FixturePath(const QString& name);

// The start of a test program's main: HOME and the XDG folders point at new folders below home,
// so that no test touches the user's own files. False when they cannot be made.
bool IsolateTestProgram(const QString& home);
// The rest of main, once the application object exists: the settings store follows the isolated
// folders, then every test runs. Returns the program's exit code.
int RunIsolatedTests(int argc, char** argv);
