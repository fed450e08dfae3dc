#pragma once

// Helpers shared by the charset tests: code page overrides and sample texts.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class TEnvOverride
{
public:
    TEnvOverride(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TEnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    TEnvOverride(const TEnvOverride&) = delete;
    TEnvOverride& operator=(const TEnvOverride&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The locale's character encoding for one test, with the working code page left to the locale
// (not forced): UTF-8 ("C.UTF-8", which every system has) or not ("C", plain ASCII).
class TLocaleCodeset
{
public:
    explicit TLocaleCodeset(bool utf8)
        : m_codePage("TESSARY_CODEPAGE", QByteArray())
        , m_old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_ok = std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C") != nullptr;
    }
    ~TLocaleCodeset() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    TLocaleCodeset(const TLocaleCodeset&) = delete;
    TLocaleCodeset& operator=(const TLocaleCodeset&) = delete;
    // False when the system does not have the locale asked for.
    bool Ok() const { return m_ok; }

private:
    TEnvOverride m_codePage;
    std::string m_old;
    bool m_ok = false;
};

// The working code page and the OEM code page for one test.
struct TCodePages {
    TCodePages(int ansi, int oem)
        : m_ansi("TESSARY_CODEPAGE", QByteArray::number(ansi))
        , m_oem("TESSARY_OEMCODEPAGE", oem ? QByteArray::number(oem) : QByteArray())
    {
    }
    TEnvOverride m_ansi;
    TEnvOverride m_oem;
};

inline QByteArray Utf8(const char* text)
{
    return QByteArray(text);
}

// Text in an encoding the system converter knows ("UTF-16LE", "windows-1251", ...). A converter
// the system lacks, or a character the encoding cannot hold, fails the test instead of giving
// bytes that only look like a sample.
inline QByteArray EncodeAs(const QString& text, const char* name)
{
    QStringEncoder encoder(name);
    if (!encoder.isValid()) {
        ADD_FAILURE() << "the system has no converter for " << name;
        return {};
    }
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        ADD_FAILURE() << name << " cannot hold the sample text";
    return bytes;
}

inline const QString& EnglishSample()
{
    static const QString text =
        QStringLiteral("The editor keeps every byte of a file it did not change.\r\n"
                       "Line breaks stay as they were, and so does the final one.\r\n"
                       "Open a file, save it, and compare: nothing moved.\r\n");
    return text;
}

inline const QString& RussianSample()
{
    static const QString text =
        QString::fromUtf8("Редактор сохраняет каждый байт файла, который пользователь не менял.\r\n"
                          "Переводы строк остаются такими, какими были.\r\n"
                          "Откройте файл, сохраните его и сравните: ничего не изменилось.\r\n");
    return text;
}

inline const QString& ChineseSample()
{
    static const QString text = QString::fromUtf8(
        "编辑器保存用户没有修改过的文件中的每一个字节。换行符保持原样，文件末尾的换行也不会改变。"
        "打开一个文件，保存它，然后比较：什么都没有变化。程序员的文本编辑器支持多种编码，"
        "包括统一码和各种八位字符集，并且能够识别没有字节顺序标记的文本。"
        "在这里输入的每一个汉字都会被原封不动地写回磁盘，不会丢失任何信息。");
    return text;
}
