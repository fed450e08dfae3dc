#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{

class SettingsStoreTest : public TIsolatedTest
{
protected:
    QString StorePath() const { return TestFolder() + QStringLiteral("/store/settings.reg"); }
};

quint64 Bits(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST_F(SettingsStoreTest, TypedReadsFailOnAnotherTypeAndMissingValues)
{
    TSettingsStore store(StorePath());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\T\\Editor\\"), true));
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("text"));
    reg.WriteInteger(QStringLiteral("Count"), -7);
    reg.WriteBool(QStringLiteral("Flag"), true);
    reg.WriteInteger(QStringLiteral("Two"), 2);
    reg.WriteFloat(QStringLiteral("Margin"), 25.5);
    reg.WriteBinaryData(QStringLiteral("Short"), QByteArray(4, 'x'));

    EXPECT_EQ(reg.ReadString(QStringLiteral("Name")), QStringLiteral("text"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Count")), -7);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag")));
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Two"))) << "any non-zero integer reads as true";
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("Margin")), 25.5);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString()) << "a missing string is empty";

    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Name")), ERegistryError);
    EXPECT_THROW(reg.ReadString(QStringLiteral("Count")), ERegistryError);
    EXPECT_THROW(reg.ReadBool(QStringLiteral("Margin")), ERegistryError);
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Count")), ERegistryError);
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Short")), ERegistryError) << "not 8 bytes";
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), ERegistryError);
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Missing")), ERegistryError);
}

TEST_F(SettingsStoreTest, EveryValueRoundTripsThroughTheFileExactly)
{
    const QString awkward =
        QStringLiteral("quote \" backslash \\ tab\t cr\r lf\n bell\a äß€ 日本 ]");
    const double doubles[] = {0.1, -0.0, 1e308, 5e-324, 25.0, -1.0 / 3.0};
    {
        TSettingsStore store(StorePath());
        TRegistry reg(store);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\T\\Key with \"quotes\""), true));
        reg.WriteString(awkward, awkward);
        reg.WriteString(QStringLiteral("Empty"), QString());
        reg.WriteString(QString(), QStringLiteral("default value"));
        reg.WriteInteger(QStringLiteral("Min"), std::numeric_limits<qint32>::min());
        reg.WriteInteger(QStringLiteral("Max"), std::numeric_limits<qint32>::max());
        reg.WriteInteger(QStringLiteral("Automatic"), -9999);
        for (int i = 0; i < 6; ++i)
            reg.WriteFloat(QStringLiteral("F%1").arg(i), doubles[i]);
        reg.WriteBinaryData(QStringLiteral("Nothing"), QByteArray());
        reg.CloseKey();
        EXPECT_TRUE(store.LastError().isEmpty()) << store.LastError().toStdString();
    }
    TSettingsStore again(StorePath());
    TRegistry reg(again);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\T\\Key with \"quotes\"")));
    EXPECT_EQ(reg.ReadString(awkward), awkward);
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Empty")));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Empty")), TRegDataType::rdString);
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default value"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Min")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Max")), std::numeric_limits<qint32>::max());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Automatic")), -9999);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Bits(reg.ReadFloat(QStringLiteral("F%1").arg(i))), Bits(doubles[i])) << i;
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Nothing")), QByteArray());
    EXPECT_EQ(QFileInfo(StorePath()).permissions() & 0x0077, 0) << "only the user may read it";
}

TEST_F(SettingsStoreTest, NamesCompareIgnoringCaseAndKeepTheirCase)
{
    TSettingsStore store(StorePath());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\T\\Color\\HTML"), true));
    reg.WriteInteger(QStringLiteral("Foreground"), 1);
    reg.WriteInteger(QStringLiteral("FOREGROUND"), 2);
    reg.CloseKey();

    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\software\\t\\color\\html\\")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("foreground")), 2);
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("FOREGROUND")});
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\T")));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Color")});
}

TEST_F(SettingsStoreTest, KeysDeleteWithTheirSubkeysAndRelativePathsResolve)
{
    TSettingsStore store(StorePath());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Root"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Child\\Grandchild"), true)) << "relative to \\Root";
    reg.WriteInteger(QStringLiteral("V"), 1);
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Root\\Child\\Grandchild"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Root\\Other"), true));
    reg.CloseKey();

    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\Root\\Child")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Root\\Child\\Grandchild")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Root\\Other")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Root\\Child"))) << "already gone";
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("\\Nowhere")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Nowhere"))) << "a failed open creates nothing";
}

TEST_F(SettingsStoreTest, ReadOnlyKeysAndTheClassesTreeRefuseWrites)
{
    TSettingsStore store(StorePath());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\K"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\K")));
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("V"), 1), ERegistryError);

    reg.SetRootKey(TRegistry::rkClassesRoot);
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("\\svn\\DefaultIcon")));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\K"), true));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\K"))) << "the user's keys are not in it";
}

TEST_F(SettingsStoreTest, AFileThatCannotBeParsedIsMovedAsideOnceAndNeverOverwritten)
{
    const QByteArray broken = "; Tessary settings\n[\\Software]\n\"A\"=dword:zz\n";
    QDir().mkpath(QFileInfo(StorePath()).absolutePath());
    QFile file(StorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();

    TSettingsStore store(StorePath());
    TRegistry reg(store);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software"))) << "starts with defaults";
    const QString warning = store.TakeStartupWarning();
    EXPECT_TRUE(warning.contains(QStringLiteral("line 3"))) << warning.toStdString();
    EXPECT_TRUE(store.TakeStartupWarning().isEmpty()) << "said once";

    const QStringList aside = QDir(QFileInfo(StorePath()).absolutePath())
                                  .entryList({QStringLiteral("settings.reg.broken-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFile(QFileInfo(StorePath()).absolutePath() + QLatin1Char('/') + aside[0]),
              broken);

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), true));
    reg.WriteInteger(QStringLiteral("A"), 1);
    reg.CloseKey();
    EXPECT_EQ(ReadFile(QFileInfo(StorePath()).absolutePath() + QLatin1Char('/') + aside[0]), broken)
        << "the dated copy survives later saves";
}

TEST_F(SettingsStoreTest, MalformedLinesAreRejectedByTheParser)
{
    const char* cases[] = {
        "\"A\"=dword:00000001\n",            // value outside a key
        "[\\K\n",                            // unterminated header
        "[\\K]\n\"A\"=dword:1\n",            // short dword
        "[\\K]\n\"A\"=hex:1,2\n",            // one-digit bytes
        "[\\K]\n\"A=\"x\"\n",                // unterminated name
        "[\\K]\n\"A\"=\"bad \\q escape\"\n", // unknown escape
        "[\\K]\n\"A\" \"x\"\n",              // missing '='
        "[\\K]\n\"A\"=qword:1\n",            // unknown type
    };
    for (const char* text : cases) {
        TStoreTree tree;
        QString error;
        EXPECT_FALSE(ParseStoreText(QString::fromUtf8(text), tree, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST_F(SettingsStoreTest, TwoWritersOnOneFileKeepEachOthersValues)
{
    // Two stores on one file stand for two running copies: each writes its own values and
    // flushes often; at the end the file holds both sets.
    const auto writer = [this](const QString& prefix) {
        TSettingsStore store(StorePath());
        for (int i = 0; i < 100; ++i) {
            TRegistry reg(store);
            if (!reg.OpenKey(QStringLiteral("\\Shared"), true))
                return;
            reg.WriteInteger(prefix + QString::number(i), i);
            reg.CloseKey();
        }
    };
    std::thread first(writer, QStringLiteral("a"));
    std::thread second(writer, QStringLiteral("b"));
    first.join();
    second.join();

    TSettingsStore reader(StorePath());
    TRegistry reg(reader);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Shared")));
    EXPECT_EQ(reg.GetValueNames().size(), 200);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("a99")), 99);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("b42")), 42);
}

TEST_F(SettingsStoreTest, AStoreSeesWhatAnotherCopyWroteAndKeepsItsPendingChanges)
{
    TSettingsStore mine(StorePath());
    TSettingsStore theirs(StorePath());
    EXPECT_FALSE(mine.KeyExists(QStringLiteral("Theirs")));
    mine.WriteValue(QStringLiteral("Mine"), QStringLiteral("V"), TRegValue::FromInteger(1));

    theirs.WriteValue(QStringLiteral("Theirs"), QStringLiteral("V"), TRegValue::FromInteger(2));
    ASSERT_TRUE(theirs.Flush());

    TRegValue value;
    ASSERT_TRUE(mine.ReadValue(QStringLiteral("Theirs"), QStringLiteral("V"), value));
    EXPECT_EQ(value.Int, 2);
    ASSERT_TRUE(mine.ReadValue(QStringLiteral("Mine"), QStringLiteral("V"), value))
        << "not yet flushed, still there";
    ASSERT_TRUE(mine.Flush());
    TSettingsStore third(StorePath());
    EXPECT_TRUE(third.ReadValue(QStringLiteral("Mine"), QStringLiteral("V"), value));
    EXPECT_TRUE(third.ReadValue(QStringLiteral("Theirs"), QStringLiteral("V"), value));
}

TEST_F(SettingsStoreTest, ExportOfAKeyHoldsItsSubtreeOnly)
{
    TSettingsStore store(StorePath());
    store.WriteValue(QStringLiteral("Root\\Color\\HTML"), QStringLiteral("A"),
                     TRegValue::FromInteger(10));
    store.WriteValue(QStringLiteral("Root\\Color\\HTML\\Sub"), QStringLiteral("B"),
                     TRegValue::FromString(QStringLiteral("x")));
    store.WriteValue(QStringLiteral("Root\\Color\\HTMLX"), QStringLiteral("C"),
                     TRegValue::FromInteger(1));
    const QString text = store.ExportKey(QStringLiteral("\\Root\\Color\\HTML\\"));
    TStoreTree tree;
    ASSERT_TRUE(ParseStoreText(text, tree, nullptr)) << text.toStdString();
    EXPECT_TRUE(tree.Keys.contains(QStringLiteral("root\\color\\html")));
    EXPECT_TRUE(tree.Keys.contains(QStringLiteral("root\\color\\html\\sub")));
    EXPECT_FALSE(tree.Keys.contains(QStringLiteral("root\\color\\htmlx")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"A\"=dword:0000000a")));
}

TEST_F(SettingsStoreTest, AnUnwritableFolderKeepsChangesPendingAndSaysWhy)
{
    // A plain file where the folder should be: no right of the process can write below it.
    const QString blocker = WriteFile(QStringLiteral("blocker"), "not a folder");
    TSettingsStore store(blocker + QStringLiteral("/settings.reg"));
    store.WriteValue(QStringLiteral("K"), QStringLiteral("V"), TRegValue::FromInteger(1));
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.LastError().isEmpty());
    TRegValue value;
    EXPECT_TRUE(store.ReadValue(QStringLiteral("K"), QStringLiteral("V"), value));
    EXPECT_EQ(ReadFile(blocker), QByteArray("not a folder"));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverTakenForAnEmptyOne)
{
    // A folder where the file should be cannot be read as a store (a file locked away from us
    // would behave the same, but these tests may run with rights that read anything).
    QDir().mkpath(StorePath());
    WriteFile(QStringLiteral("store/settings.reg/keep"), "user data");
    TSettingsStore store(StorePath());
    store.WriteValue(QStringLiteral("K"), QStringLiteral("V"), TRegValue::FromInteger(1));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.LastError().contains(QStringLiteral("cannot read"))) << store.LastError();
    EXPECT_EQ(ReadFile(StorePath() + QStringLiteral("/keep")), QByteArray("user data"));
    TRegValue value;
    EXPECT_TRUE(store.ReadValue(QStringLiteral("K"), QStringLiteral("V"), value))
        << "the change stays pending";
}
