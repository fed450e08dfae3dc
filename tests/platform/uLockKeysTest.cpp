// The lock keys of a real X server: a private Xvfb started for the test, read and switched
// through the keyboard extension.

#include "support/TestSupport.h"

#include "platform/uLockKeys.h"

#include <QProcess>
#include <QStandardPaths>

namespace
{

class X11LockKeysTest : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is installed by scripts/install-deps";
        // The server picks a free display and writes its number to standard output.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("320x200x24")});
        ASSERT_TRUE(m_server.waitForStarted(30000));
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(30000))
            number += m_server.readAllStandardOutput();
        ASSERT_TRUE(number.contains('\n')) << "no display number from Xvfb";
        Display = ':' + number.trimmed();
    }
    void TearDown() override
    {
        m_server.terminate();
        m_server.waitForFinished(30000);
        TIsolatedTest::TearDown();
    }

    QByteArray Display;

private:
    QProcess m_server;
};

TEST_F(X11LockKeysTest, ReadsAndSwitchesNumLockAndCapsLock)
{
    std::unique_ptr<TLockKeys> keys = OpenX11LockKeys(Display);
    ASSERT_NE(keys, nullptr);
    for (const TLockKey key : {TLockKey::lkNumLock, TLockKey::lkCapsLock}) {
        const std::optional<bool> before = keys->IsOn(key);
        ASSERT_TRUE(before.has_value()) << int(key);
        EXPECT_TRUE(keys->Toggle(key)) << int(key);
        EXPECT_EQ(keys->IsOn(key), !*before) << int(key);
        // A second connection, as another program would see the server.
        const std::unique_ptr<TLockKeys> other = OpenX11LockKeys(Display);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->IsOn(key), !*before) << int(key);
        EXPECT_TRUE(keys->Toggle(key));
        EXPECT_EQ(keys->IsOn(key), *before) << int(key);
    }
}

TEST(X11LockKeysAbsentTest, NoServerNoLockKeys)
{
    EXPECT_EQ(OpenX11LockKeys(":97531"), nullptr);
}

} // namespace
