// The property that matters most: a file opened and saved without an edit is written back byte
// for byte, in every encoding and charset; where it cannot be (UTF-16 with an odd trailing byte
// or an unpaired surrogate), the load says so.

#include "documents/uCharsetFile.h"
#include "documents/uCharsetStream.h"

#include "CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <algorithm>
#include <random>

namespace
{

class TFileMaker
{
public:
    explicit TFileMaker(unsigned seed)
        : m_random(seed)
    {
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }

    // Lines of ASCII words, NUL bytes, every high byte once (shuffled), random bytes, and line
    // breaks of every kind, with or without a final break.
    QByteArray EightBit()
    {
        QByteArray high;
        for (int b = 0x80; b < 0x100; ++b)
            high.append(char(b));
        std::shuffle(high.begin(), high.end(), m_random);
        QByteArray file;
        qsizetype next = 0;
        const int parts = 4 + Pick(40);
        for (int i = 0; i < parts; ++i) {
            switch (Pick(6)) {
            case 0:
                file += "word ";
                break;
            case 1:
                file += Break();
                break;
            case 2:
                file += QByteArray(1 + Pick(3), '\0');
                break;
            case 3:
                file += char(m_random());
                break;
            default: {
                const qsizetype take = qMin<qsizetype>(1 + Pick(40), high.size() - next);
                file += high.mid(next, take);
                next += take;
            }
            }
        }
        file += high.mid(next);
        if (Pick(2))
            file += Break();
        return file;
    }

    // UTF-8 characters of every length, with invalid bytes, NULs and an optional BOM.
    QByteArray UTF8(bool* bom)
    {
        static const char* const pieces[] = {
            "a", "\xC3\xA9", "\xD0\xB6", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\0"};
        static const char* const invalid[] = {"\xFF",     "\xC0\x80", "\xED\xA0\x80",
                                              "\xE4\xB8", "\x80",     "\xF4\x90\x80\x80"};
        QByteArray file;
        *bom = Pick(2);
        if (*bom)
            file += "\xEF\xBB\xBF";
        const int parts = Pick(60);
        for (int i = 0; i < parts; ++i) {
            const int kind = Pick(10);
            if (kind < 6)
                file += QByteArray(pieces[Pick(6)]);
            else if (kind == 6)
                file += '\0';
            else if (kind == 7)
                file += Break();
            else if (Pick(3) == 0)
                file += invalid[Pick(6)];
            else
                file += "text ";
        }
        return file;
    }

    // UTF-16 units, sometimes with a fault (unpaired surrogate or odd trailing byte).
    QByteArray UTF16(bool big, bool bom, bool* faulty)
    {
        QByteArray file;
        auto put = [&](char16_t u) {
            file += big ? char(u >> 8) : char(u & 0xFF);
            file += big ? char(u & 0xFF) : char(u >> 8);
        };
        if (bom)
            put(0xFEFF);
        *faulty = false;
        const int units = 2 + Pick(300);
        for (int i = 0; i < units; ++i) {
            const int kind = Pick(20);
            if (kind < 10) {
                put(char16_t(0x20 + Pick(0x5F)));
            } else if (kind < 13) {
                put(char16_t(0x400 + Pick(0x100)));
            } else if (kind < 15) {
                put(char16_t(0x4E00 + Pick(0x5000)));
            } else if (kind == 15) {
                put(0xD83D);
                put(char16_t(0xDC00 + Pick(0x400)));
            } else if (kind == 16) {
                put(Pick(2) ? 0x000D : 0x000A);
            } else if (kind == 17 && Pick(15) == 0) {
                put(char16_t((Pick(2) ? 0xD800 : 0xDC00) + Pick(0x400)));
                *faulty = true;
            } else {
                put(char16_t(0xA0 + Pick(0x100)));
            }
        }
        if (Pick(20) == 0) {
            file += 'x';
            *faulty = true;
        }
        return file;
    }

private:
    QByteArray Break()
    {
        static const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r"};
        return breaks[Pick(4)];
    }

    std::mt19937 m_random;
};

// Loads the file as the page does and, when the load says it lost nothing, writes it back
// unedited. A load that reports a loss must be UTF-16 (the only encoding that can have one here).
void ExpectOpenAndSaveKeepsTheBytes(const QByteArray& file, const std::string& where)
{
    QByteArray source = file;
    QBuffer in(&source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    TLoadedText loaded;
    ASSERT_TRUE(LoadText(in, loaded));
    if (!loaded.lossless) {
        EXPECT_TRUE(loaded.encoding == teUTF16LE || loaded.encoding == teUTF16BE) << where;
        return;
    }
    QByteArray written;
    QBuffer out(&written);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    qint64 unrepresentable = -1;
    EXPECT_TRUE(
        WriteText(out, loaded.text, loaded.encoding, loaded.charset, loaded.bom, &unrepresentable))
        << where << ": unrepresentable at " << unrepresentable;
    EXPECT_EQ(written, file) << where << ": " << file.toHex().toStdString();
}

TEST(RoundTripPropertyTest, EightBitFilesInEveryCharsetComeBackByteForByte)
{
    const struct {
        int ansi, oem;
    } locales[] = {{1252, 437}, {1252, 850}, {1251, 866}, {1250, 852}, {1253, 737},
                   {1254, 857}, {1255, 862}, {1256, 720}, {1257, 775}, {874, 874}};
    TFileMaker maker(20240601);
    int files = 0;
    for (const auto& locale : locales) {
        const TCodePages pages(locale.ansi, locale.oem);
        for (int i = 0; i < 40; ++i) {
            const QByteArray file = maker.EightBit();
            ExpectOpenAndSaveKeepsTheBytes(file, "code page " + std::to_string(locale.ansi));
            // Reopened from the history in charsets 0 to 8, unedited, it saves back the same.
            for (int charset = 0; charset <= 8; ++charset) {
                const TDecodedText decoded = DecodeText(file, teAnsi, charset);
                ASSERT_TRUE(decoded.lossless);
                EXPECT_EQ(EncodeText(decoded.text, teAnsi, charset).bytes, file)
                    << "code page " << locale.ansi << ", charset " << charset;
                ++files;
            }
        }
    }
    EXPECT_GT(files, 3000);
}

TEST(RoundTripPropertyTest, UTF8FilesComeBackByteForByte)
{
    const TCodePages pages(1252, 850);
    TFileMaker maker(77);
    for (int i = 0; i < 1500; ++i) {
        bool bom = false;
        const QByteArray file = maker.UTF8(&bom);
        ExpectOpenAndSaveKeepsTheBytes(file, "UTF-8");
        if (bom) {
            EXPECT_EQ(DetectEncoding(file), teUTF8);
        }
    }
}

TEST(RoundTripPropertyTest, UTF16FilesComeBackOrSayTheyCannot)
{
    const TCodePages pages(1252, 850);
    TFileMaker maker(4242);
    int reported = 0;
    for (int i = 0; i < 1500; ++i) {
        const bool big = i % 2;
        const bool bom = i % 4 < 2;
        bool faulty = false;
        const QByteArray file = maker.UTF16(big, bom, &faulty);
        TLoadedText loaded;
        QByteArray source = file;
        QBuffer in(&source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(LoadText(in, loaded));
        if (bom) {
            EXPECT_EQ(loaded.encoding, big ? teUTF16BE : teUTF16LE);
            EXPECT_EQ(loaded.lossless, !faulty) << file.toHex().toStdString();
        }
        if (!loaded.lossless)
            ++reported;
        ExpectOpenAndSaveKeepsTheBytes(file, "UTF-16");
    }
    EXPECT_GT(reported, 0);
}

} // namespace
