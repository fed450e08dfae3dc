#pragma once

// Helpers of the hex document tests: a fixture with a private temporary folder (the working
// copies and private base copies go there) and the 1252/437 code pages, and a reader of the
// document's whole content.

#include "hex/uHexDocument.h"

#include "documents/CharsetTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>

inline QByteArray DocumentBytes(const THexDocument& doc)
{
    QByteArray bytes(doc.DataSize(), Qt::Uninitialized);
    bytes.resize(doc.ReadBuffer(bytes.data(), 0, bytes.size()));
    return bytes;
}

class THexDocumentTestBase : public TIsolatedTest
{
protected:
    void SetUp() override
    {
        TIsolatedTest::SetUp();
        QDir().mkpath(TempFolder());
        m_tmp = std::make_unique<TEnvOverride>("TMPDIR", TempFolder().toLocal8Bit());
    }
    void TearDown() override
    {
        THexDocument::SetCopyLimit(THexDocument::cCopyLimit);
        m_tmp.reset();
        TIsolatedTest::TearDown();
    }

    QString TempFolder() const { return TestFolder() + QStringLiteral("/tmp"); }

    // A document holding bytes, loaded from a file (the bytes of a loaded file are unchanged
    // bytes: not marked, not modified).
    void Load(THexDocument& doc, const QByteArray& bytes, const QString& name = "doc.bin")
    {
        const QString path = WriteFile(name, bytes);
        QString error;
        ASSERT_TRUE(doc.LoadFromFile(path, &error)) << error;
        ASSERT_EQ(doc.DataSize(), bytes.size());
    }

private:
    TEnvOverride m_ansi{"TESSARY_CODEPAGE", "1252"};
    TEnvOverride m_oem{"TESSARY_OEMCODEPAGE", "437"};
    std::unique_ptr<TEnvOverride> m_tmp;
};
