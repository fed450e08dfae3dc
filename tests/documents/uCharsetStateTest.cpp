#include "documents/uCharsetState.h"

#include "CharsetTestSupport.h"
#include "documents/uCharsetCodec.h"
#include "documents/uCharsetStream.h"
#include "support/TestSupport.h"

namespace
{

class CharsetStateTest : public ::testing::Test
{
protected:
    // 1251 letters that are letters in 866 too, and the DOS-table trap F2 (Cyrillic te in 1251,
    // Ukrainian Ye in 866).
    const QByteArray m_loadedBytes = "\xE2\xE5\xE4\xE8 \xEC\xE8\xEA! \xF2\xE0\r\n";
    TCodePages m_pages{1251, 866};
    TCharsetState m_state;
    QByteArray m_text;

    void Load()
    {
        m_text = DecodeText(m_loadedBytes, teAnsi, 0).text;
        m_state.SetLoaded(teAnsi, cCharsetWindows, false);
    }
    void Switch(int charset)
    {
        const TCharsetSwitch result = m_state.SetCharset(charset, m_text);
        EXPECT_FALSE(result.Refused) << charset;
        if (result.Text)
            m_text = *result.Text;
    }
};

TEST_F(CharsetStateTest, KoiThenDosThenWindowsShowsTheTextAsLoaded)
{
    Load();
    const QByteArray loaded = m_text;
    Switch(2);
    EXPECT_EQ(m_text, DecodeText(m_loadedBytes, teAnsi, 2).text);
    Switch(1);
    Switch(0);
    EXPECT_EQ(m_text, loaded);
    EXPECT_EQ(m_state.Encoding(), teAnsi);
    EXPECT_EQ(m_state.Charset(), 0);
}

TEST_F(CharsetStateTest, DosReadsTheLoadedBytesInTheOemCodePage)
{
    Load();
    Switch(1);
    // The OEM-to-ANSI conversion of the bytes as loaded, shown in the working code page ...
    EXPECT_EQ(m_text, DecodeText(Recode(m_loadedBytes, 1, 0), teAnsi, 0).text);
    // ... so 866 F2 is Ye, where the DOS table would give 1251 F2, te.
    EXPECT_TRUE(QString::fromUtf8(m_text).contains(QChar(0x0404)));
}

TEST_F(CharsetStateTest, AnEditStartsTheNextSwitchFromTheEditedText)
{
    Load();
    Switch(2);
    m_text += "\xD0\xB6"; // the user types zhe, which KOI8-R holds
    m_state.ClearSnapshot();
    const QByteArray edited = m_text;
    Switch(0);
    EXPECT_EQ(m_text, DecodeText(EncodeText(edited, teAnsi, 2).bytes, teAnsi, 0).text);
    Switch(2);
    EXPECT_EQ(m_text, edited);
}

TEST_F(CharsetStateTest, TextTheCharsetCannotHoldIsKeptAsUTF8)
{
    Load();
    m_text += "\xE4\xB8\xAD"; // a character 1251 lacks
    m_state.ClearSnapshot();
    const QByteArray edited = m_text;
    Switch(2);
    EXPECT_EQ(m_state.SnapshotCharset(), cCharsetUTF8);
    EXPECT_EQ(m_state.CharsetSnapshot(), edited);
    Switch(9);
    EXPECT_EQ(m_text, edited);
}

TEST_F(CharsetStateTest, BackInTheFirstCharsetTextTheCharsetCannotHoldIsAsItWas)
{
    struct TCase {
        const char* name;
        TTextEncoding encoding;
        int charset;
    };
    const TCase cases[] = {
        {"8-bit page with an added character 1251 lacks", teAnsi, cCharsetWindows},
        {"UTF-16 page", teUTF16LE, cCharsetUTF16},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_text = "\xD0\xB6 \xE4\xB8\xAD\r\n"; // zhe, and a character no 8-bit charset holds
        m_state.SetLoaded(c.encoding, c.charset, true);
        const QByteArray before = m_text;
        Switch(2);
        Switch(1);
        Switch(c.charset);
        EXPECT_EQ(m_text, before);
        EXPECT_EQ(m_state.Encoding(), c.encoding);
    }
}

TEST_F(CharsetStateTest, BackInTheFirstCharsetTheFileIsWrittenAsItWasRead)
{
    struct TCase {
        const char* name;
        TTextEncoding encoding;
        int charset;
        bool bom;
        bool utf8WithoutBom; // the general option "UTF8BOM"
    };
    const TCase cases[] = {
        {"UTF-8 without BOM, option off", teUTF8, cCharsetUTF8, false, false},
        {"UTF-8 with BOM, option on", teUTF8, cCharsetUTF8, true, true},
        {"UTF-16 big-endian", teUTF16BE, cCharsetUTF16, true, false},
        {"UTF-16 little-endian without BOM", teUTF16LE, cCharsetUTF16, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_text = "\xD0\xB6 ok\n";
        m_state.SetLoaded(c.encoding, c.charset, c.bom);
        for (const int charset : {0, 2, c.charset}) {
            if (const auto text = m_state.SetCharset(charset, m_text, c.utf8WithoutBom).Text)
                m_text = *text;
        }
        EXPECT_EQ(m_text, "\xD0\xB6 ok\n");
        EXPECT_EQ(m_state.Encoding(), c.encoding);
        EXPECT_EQ(m_state.Bom(), c.bom);
    }
}

TEST_F(CharsetStateTest, EncodingFollowsTheCharsetsThatNameOne)
{
    Load();
    Switch(9);
    EXPECT_EQ(m_state.Encoding(), teUTF8);
    EXPECT_TRUE(m_state.Bom()) << "UTF8BOM off: a page newly made UTF-8 gets a BOM";
    Switch(3);
    EXPECT_EQ(m_state.Encoding(), teUTF8) << "charsets 1 to 8 leave the encoding";
    Switch(10);
    EXPECT_EQ(m_state.Encoding(), teUTF16LE);
    Switch(0);
    EXPECT_EQ(m_state.Encoding(), teAnsi);
    EXPECT_FALSE(m_state.Bom());
    Switch(3);
    m_state.SetCharset(9, m_text, true);
    EXPECT_EQ(m_state.Encoding(), teUTF8);
    EXPECT_FALSE(m_state.Bom()) << "UTF8BOM on: no BOM";

    // A UTF-16 big-endian file whose history restores "UTF-16" stays big-endian, and an unedited
    // UTF-8 file without BOM keeps having none.
    m_state.SetLoaded(teUTF16BE, cCharsetUTF16, true);
    EXPECT_FALSE(m_state.SetCharset(10, m_text).Text.has_value());
    EXPECT_EQ(m_state.Encoding(), teUTF16BE);
    m_state.SetLoaded(teUTF8, cCharsetUTF8, false);
    EXPECT_FALSE(m_state.SetCharset(9, m_text).Text.has_value());
    EXPECT_FALSE(m_state.Bom());
}

TEST_F(CharsetStateTest, UTF8PageReadAsWindowsAndBack)
{
    m_text = "\xD0\xB6 ok";
    m_state.SetLoaded(teUTF8, cCharsetUTF8, false);
    Switch(0);
    EXPECT_EQ(m_text, DecodeText("\xD0\xB6 ok", teAnsi, 0).text) << "the UTF-8 bytes in 1251";
    Switch(9);
    EXPECT_EQ(m_text, "\xD0\xB6 ok");
}

TEST_F(CharsetStateTest, EmptyTextOnlyChangesTheCharset)
{
    m_text.clear();
    EXPECT_FALSE(m_state.SetCharset(2, m_text).Text.has_value());
    EXPECT_EQ(m_state.Charset(), 2);
    EXPECT_FALSE(m_state.SetCharset(2, "x").Text.has_value()) << "same charset: nothing to do";
    const TCharsetSwitch outside = m_state.SetCharset(CharsetIndexEnd(), "x");
    EXPECT_TRUE(outside.Refused) << "a number outside the index names no charset";
    EXPECT_FALSE(outside.Text.has_value());
    EXPECT_EQ(m_state.Charset(), 2);
}

// The More charsets are code pages of their own: choosing one makes the page 8-bit in it, and
// the bytes it reads are the page's bytes, whatever they were read as before.
TEST_F(CharsetStateTest, AMoreCharsetMakesThePage8BitAndReadsTheSameBytes)
{
    constexpr int cWindows1251 = 12;
    ASSERT_EQ(CharsetCaption(cWindows1251), "Windows-1251");
    TCodePages western{1252, 850};
    const QByteArray russian = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n"; // "Privet" in 1251
    m_text = DecodeText(russian, teAnsi, 0).text;
    m_state.SetLoaded(teAnsi, cCharsetWindows, false);
    Switch(cWindows1251);
    EXPECT_EQ(QString::fromUtf8(m_text), QString::fromUtf8("Привет\r\n"));
    EXPECT_EQ(m_state.Writing(), (TCharsetWriting{teAnsi, cWindows1251, false}));
    EXPECT_EQ(EncodeText(m_text, teAnsi, cWindows1251).bytes, russian);

    m_text = "\xD0\xB6 ok\n"; // UTF-8 read as 1251 and back
    m_state.SetLoaded(teUTF8, cCharsetUTF8, true);
    Switch(cWindows1251);
    EXPECT_EQ(m_state.Writing(), (TCharsetWriting{teAnsi, cWindows1251, false}));
    EXPECT_EQ(EncodeText(m_text, teAnsi, cWindows1251).bytes, "\xD0\xB6 ok\n");
    Switch(cCharsetUTF8);
    EXPECT_EQ(m_text, "\xD0\xB6 ok\n");
    EXPECT_EQ(m_state.Writing(), (TCharsetWriting{teUTF8, cCharsetUTF8, true}));
}

// A reading that would not give the bytes back is refused and changes nothing: here a GB18030
// sequence of the very private character that stands for a lone byte in that charset.
TEST_F(CharsetStateTest, AReadingThatCannotGiveTheBytesBackIsRefused)
{
    int gb18030 = -1;
    for (int charset = cCharsetMoreFirst; charset < CharsetIndexEnd(); ++charset)
        if (CharsetCaption(charset) == "GB18030")
            gb18030 = charset;
    ASSERT_TRUE(IsCharsetAvailable(gb18030));
    const TDecodedText lone = DecodeText("\xFF", teAnsi, gb18030);
    ASSERT_TRUE(lone.lossless);
    const QByteArray sequence = EncodeAs(QString::fromUtf8(lone.text), "GB18030");
    ASSERT_EQ(sequence.size(), 4) << "the private character has a four-byte sequence";

    const QByteArray bytes = "ok " + sequence + "\xFF";
    m_text = DecodeText(bytes, teAnsi, 0).text;
    m_state.SetLoaded(teAnsi, cCharsetWindows, false);
    const TCharsetSwitch result = m_state.SetCharset(gb18030, m_text);
    EXPECT_TRUE(result.Refused);
    EXPECT_FALSE(result.Text.has_value());
    EXPECT_EQ(m_state.Writing(), (TCharsetWriting{teAnsi, cCharsetWindows, false}));
    EXPECT_TRUE(m_state.CharsetSnapshot().isEmpty());
}

} // namespace
