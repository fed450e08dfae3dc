/*
 * Tests for a settings store that keeps registry-style keys and typed values in a text file.
 * Values are reached either directly through TSettingsStore or through a TRegistry that opens a
 * key path and then reads or writes named values under it. Each test works on its own file in the
 * isolated test folder. Values are written, then read back by the same store, by a second store on
 * the same file, or by ParseStoreText. Failures are checked as thrown ERegistryError, a false
 * return, LastError text or a one-time startup warning.
 */
#include "platform/uSettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace
{

// Every store in these tests points at the same file below a "store" subfolder of the test's own
// folder, so two stores built from StorePath share one file.
class SettingsStoreTest : public TIsolatedTest
{
protected:
    // The broken-file test creates this folder with mkpath before writing the file by hand.
    QString StorePath() const { return TestFolder() + QStringLiteral("/store/settings.reg"); }
};

// Compares doubles by bit pattern, because EXPECT_EQ on doubles treats -0.0 and 0.0 as equal; here
// -0.0 gives 0x8000000000000000 and 0.0 gives zero, so a lost sign shows.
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
    // "Two" holds the integer 2, and ReadBool still gives true.
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Two"))) << "any non-zero integer reads as true";
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("Margin")), 25.5);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString()) << "a missing string is empty";

    // A typed read of a value stored as another type throws rather than converting it.
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Name")), ERegistryError);
    EXPECT_THROW(reg.ReadString(QStringLiteral("Count")), ERegistryError);
    EXPECT_THROW(reg.ReadBool(QStringLiteral("Margin")), ERegistryError);
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Count")), ERegistryError);
    // "Short" holds 4 binary bytes, and ReadFloat accepts only exactly 8.
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Short")), ERegistryError) << "not 8 bytes";
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), ERegistryError);
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Missing")), ERegistryError);
}

TEST_F(SettingsStoreTest, EveryValueRoundTripsThroughTheFileExactly)
{
    // Used as both a value name and its data: quotes, backslashes and control characters all need
    // escaping in the file, the non-ASCII letters test the encoding, and ']' is the character that
    // closes a key header such as "[\K]".
    const QString awkward =
        QStringLiteral("quote \" backslash \\ tab\t cr\r lf\n bell\a äß€ 日本 ]");
    // Values whose text form is hard to round-trip: 0.1 is inexact, -0.0 has a sign, 1e308 is near
    // the largest double, and 5e-324 is the smallest subnormal.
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
        // The inner block destroys this store before "again" opens the file, so everything read
        // below comes from the file alone.
        reg.CloseKey();
        EXPECT_TRUE(store.LastError().isEmpty()) << store.LastError().toStdString();
    }
    TSettingsStore again(StorePath());
    TRegistry reg(again);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\T\\Key with \"quotes\"")));
    EXPECT_EQ(reg.ReadString(awkward), awkward);
    // An empty string must still exist as a string value, not vanish as nothing.
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Empty")));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Empty")), TRegDataType::rdString);
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default value"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Min")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Max")), std::numeric_limits<qint32>::max());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Automatic")), -9999);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Bits(reg.ReadFloat(QStringLiteral("F%1").arg(i))), Bits(doubles[i])) << i;
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Nothing")), QByteArray());
    // Mask 0x0077 holds every group and other permission bit of QFileDevice::Permissions, so the
    // file may carry owner bits only.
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

    // The lower-case path with a trailing backslash still finds the key written as
    // "\Software\T\Color\HTML".
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\software\\t\\color\\html\\")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("foreground")), 2);
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("FOREGROUND")});
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\T")));
    // Only direct children are listed: "Color" and not "Color\HTML".
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Color")});
}

TEST_F(SettingsStoreTest, KeysDeleteWithTheirSubkeysAndRelativePathsResolve)
{
    TSettingsStore store(StorePath());
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Root"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Child\\Grandchild"), true)) << "relative to \\Root";
    reg.WriteInteger(QStringLiteral("V"), 1);
    // A relative open appends to the current key; the path it reports has no leading backslash.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Root\\Child\\Grandchild"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Root\\Other"), true));
    reg.CloseKey();

    // Deleting "Child" also removes "Grandchild" below it, but not its sibling "Other".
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
    // A key opened read-only rejects writes by throwing.
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("V"), 1), ERegistryError);

    // The classes root is a tree of its own: it has no keys, refuses to create one, and does not
    // see \K of the user's tree.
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
    // The store does not fail; it starts empty instead.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software"))) << "starts with defaults";
    const QString warning = store.TakeStartupWarning();
    EXPECT_TRUE(warning.contains(QStringLiteral("line 3"))) << warning.toStdString();
    // TakeStartupWarning clears the warning, so it is reported only once.
    EXPECT_TRUE(store.TakeStartupWarning().isEmpty()) << "said once";

    // The broken file is renamed to settings.reg.broken-* with its bytes unchanged, and exactly
    // one copy is made.
    const QStringList aside = QDir(QFileInfo(StorePath()).absolutePath())
                                  .entryList({QStringLiteral("settings.reg.broken-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadFile(QFileInfo(StorePath()).absolutePath() + QLatin1Char('/') + aside[0]),
              broken);

    // A later save writes a fresh settings.reg and leaves the aside copy untouched.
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
        // A fresh tree and error for each case, so nothing from a previous case is carried over.
        TStoreTree tree;
        QString error;
        // Each case needs a false return and also a non-empty error message.
        EXPECT_FALSE(ParseStoreText(QString::fromUtf8(text), tree, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST_F(SettingsStoreTest, TwoWritersOnOneFileKeepEachOthersValues)
{
    // Two stores on one file stand for two running copies: each writes its own values and
    // flushes often; at the end the file holds both sets.
    const auto writer = [this](const QString& prefix) {
        // Each thread has its own store, as a separate running copy would.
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
    // 100 names from each writer, "a0".."a99" and "b0".."b99"; 200 means no save dropped the other
    // writer's values.
    EXPECT_EQ(reg.GetValueNames().size(), 200);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("a99")), 99);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("b42")), 42);
}

TEST_F(SettingsStoreTest, AStoreSeesWhatAnotherCopyWroteAndKeepsItsPendingChanges)
{
    TSettingsStore mine(StorePath());
    TSettingsStore theirs(StorePath());
    EXPECT_FALSE(mine.KeyExists(QStringLiteral("Theirs")));
    // Mine's write is pending, not yet flushed, when theirs saves.
    mine.WriteValue(QStringLiteral("Mine"), QStringLiteral("V"), TRegValue::FromInteger(1));

    theirs.WriteValue(QStringLiteral("Theirs"), QStringLiteral("V"), TRegValue::FromInteger(2));
    ASSERT_TRUE(theirs.Flush());

    TRegValue value;
    // Mine picks up what theirs saved to the file, while still showing its own pending value.
    ASSERT_TRUE(mine.ReadValue(QStringLiteral("Theirs"), QStringLiteral("V"), value));
    EXPECT_EQ(value.Int, 2);
    ASSERT_TRUE(mine.ReadValue(QStringLiteral("Mine"), QStringLiteral("V"), value))
        << "not yet flushed, still there";
    // Mine's flush merges into the file, so a third store sees both values.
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
    // Leading and trailing backslashes are ignored. The export holds HTML and its subkey Sub, but
    // not HTMLX, which only shares the start of its name.
    const QString text = store.ExportKey(QStringLiteral("\\Root\\Color\\HTML\\"));
    TStoreTree tree;
    ASSERT_TRUE(ParseStoreText(text, tree, nullptr)) << text.toStdString();
    // The parsed tree stores its key paths in lower case.
    EXPECT_TRUE(tree.Keys.contains(QStringLiteral("root\\color\\html")));
    EXPECT_TRUE(tree.Keys.contains(QStringLiteral("root\\color\\html\\sub")));
    EXPECT_FALSE(tree.Keys.contains(QStringLiteral("root\\color\\htmlx")));
    // A dword is written as 8 lower-case hex digits: 10 becomes 0000000a.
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

TEST_F(SettingsStoreTest, SubkeysAreTheKeysBelowAndNotTheSiblingsThatShareTheirStart)
{
    TSettingsStore store(StorePath());
    // Sorted among the keys below "A" would be names beginning with characters on either side
    // of "\".
    for (const char* path : {"A", "A B", "A!", "A0", "A_x", "Ab", "A\\B", "A\\b\\C", "A\\Z"})
        store.CreateKey(QLatin1String(path));
    // The lookup ignores case, and the children are only the names after "A\": "A B", "A!" and
    // others are siblings.
    EXPECT_EQ(store.KeyNames(QStringLiteral("a")),
              (QStringList{QStringLiteral("B"), QStringLiteral("Z")}));
    // Six top-level keys: A, "A B", "A!", A0, A_x and Ab.
    EXPECT_EQ(store.KeyNames(QString()).size(), 6);
    EXPECT_EQ(store.KeyNames(QStringLiteral("A\\B")), QStringList{QStringLiteral("C")});

    const QString exported = store.ExportKey(QStringLiteral("A\\B"));
    EXPECT_TRUE(exported.contains(QStringLiteral("[\\A\\B]\n")));
    // The subkey header keeps the case its path was created with, "A\b\C", although "A\B" was
    // created first.
    EXPECT_TRUE(exported.contains(QStringLiteral("[\\A\\b\\C]\n")));
    EXPECT_FALSE(exported.contains(QStringLiteral("[\\A\\Z]")));

    // Deleting in lower case removes "A\B" together with "C" below it.
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_EQ(store.KeyNames(QStringLiteral("A")), QStringList{QStringLiteral("Z")});
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("A")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("A\\Z")));
    // Deleting "A" must not take keys whose names merely start with "A".
    for (const char* sibling : {"A B", "A!", "A0", "A_x", "Ab"})
        EXPECT_TRUE(store.KeyExists(QLatin1String(sibling))) << sibling;
}

TEST_F(SettingsStoreTest, AKeyOfManyValuesKeepsTheirOrderThroughDeletesAndRenames)
{
    TSettingsStore store(StorePath());
    const QString key = QStringLiteral("Storage");
    for (int i = 0; i < 1000; ++i)
        store.WriteValue(key, QStringLiteral("V%1").arg(i), TRegValue::FromInteger(i));
    // Deletion ignores case; a second delete of V0 returns false because the value is gone.
    EXPECT_TRUE(store.DeleteValue(key, QStringLiteral("v500")));
    EXPECT_TRUE(store.DeleteValue(key, QStringLiteral("V0")));
    EXPECT_FALSE(store.DeleteValue(key, QStringLiteral("V0")));
    store.WriteValue(key, QStringLiteral("v1"), TRegValue::FromInteger(-1));
    // Text enough for the file to be written in several blocks.
    for (int i = 0; i < 2000; ++i)
        store.WriteValue(QStringLiteral("Long"), QStringLiteral("L%1").arg(i),
                         TRegValue::FromString(QString(600, QChar(u'\u00e9'))));
    ASSERT_TRUE(store.Flush());
    // After a flush, the file holds exactly the export of the whole tree.
    EXPECT_EQ(QString::fromUtf8(ReadFile(StorePath())), store.ExportKey(QString()));

    TSettingsStore reader(StorePath());
    const QStringList names = reader.ValueNames(key);
    // 1000 values minus the two deleted, V500 and V0.
    ASSERT_EQ(names.size(), 998);
    EXPECT_EQ(names.first(), QStringLiteral("v1")) << "a write keeps the value's place";
    EXPECT_EQ(names.last(), QStringLiteral("V999"));
    EXPECT_FALSE(names.contains(QStringLiteral("V500")));
    TRegValue value;
    ASSERT_TRUE(reader.ReadValue(key, QStringLiteral("V501"), value));
    EXPECT_EQ(value.Int, 501);
    ASSERT_TRUE(reader.ReadValue(key, QStringLiteral("V1"), value));
    EXPECT_EQ(value.Int, -1);
}

TEST_F(SettingsStoreTest, WritingBackWhatIsStoredLeavesTheFileAlone)
{
    // Identifies the file by inode and the nanoseconds of its change time, or zero when there is
    // no file; any rewrite changes one of them.
    const auto fileId = [this] {
        struct stat info {
        };
        return ::stat(QFile::encodeName(StorePath()).constData(), &info) == 0
                   ? std::pair(quint64(info.st_ino), qint64(info.st_mtim.tv_nsec))
                   : std::pair(quint64(0), qint64(0));
    };
    TSettingsStore mine(StorePath());
    const auto write = [&](TSettingsStore& store, const char* name, qint32 number) {
        TRegistry reg(store);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Group"), true));
        reg.WriteInteger(QLatin1String(name), number);
        reg.CloseKey();
    };
    write(mine, "A", 1);
    const auto written = fileId();
    ASSERT_NE(written.first, 0u);
    write(mine, "A", 1);
    // Writing the value already stored leaves the file untouched.
    EXPECT_EQ(fileId(), written) << "nothing changed, nothing written";
    write(mine, "a", 1);
    // Same number under "a" instead of "A" is a change, because the name's case is stored.
    EXPECT_NE(fileId(), written) << "the name's letter case is part of what is stored";

    // Another copy changes the value: writing back the one this copy had is a change again.
    TSettingsStore theirs(StorePath());
    write(theirs, "a", 2);
    // Mine last wrote 1, but the file now holds 2 from theirs, so this write must save; the reader
    // gets 1 under "A".
    write(mine, "a", 1);
    TSettingsStore reader(StorePath());
    TRegValue value;
    ASSERT_TRUE(reader.ReadValue(QStringLiteral("Group"), QStringLiteral("A"), value));
    EXPECT_EQ(value.Int, 1);
}
