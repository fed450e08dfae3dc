// Drives THexDocument through random edits and checks it against a plain string after every
// step: inserts, removals of random selections and of the caret's byte, byte changes, undo (the
// model keeps a snapshot per undoable change, at most cUndoLimit), search (a naive scan of the
// model, with and without case folding) and a save followed by a load of the saved file.
//
// Input: byte 0 bit 0 chooses whether loaded files are copied (the default) or read where they
// are; then a stream of operations, each an operation byte followed by its arguments.

#include "hex/uHexDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

namespace
{

class TInput
{
public:
    TInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool AtEnd() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    std::string Bytes(size_t count)
    {
        std::string bytes;
        while (count-- > 0 && !AtEnd())
            bytes.push_back(char(Byte()));
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void Check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "mismatch: %s\n", what);
        abort();
    }
}

std::string Content(const THexDocument& doc)
{
    std::string bytes(size_t(doc.DataSize()), '\0');
    const qint64 got = doc.ReadBuffer(bytes.data(), 0, doc.DataSize());
    Check(got == doc.DataSize(), "ReadBuffer read fewer bytes");
    return bytes;
}

// The leftmost match wholly inside first..last, the slow way.
qint64 NaiveFind(const std::string& text, std::string pattern, const unsigned char* fold,
                 qint64 last, qint64 first)
{
    const qint64 size = qint64(text.size());
    const qint64 count = qint64(pattern.size());
    last = std::min(last, size - 1);
    first = std::max<qint64>(first, 0);
    auto same = [&](char a, char b) {
        return fold ? fold[uint8_t(a)] == fold[uint8_t(b)] : a == b;
    };
    for (qint64 at = first; count > 0 && at + count - 1 <= last; ++at) {
        qint64 i = 0;
        while (i < count && same(text[size_t(at + i)], pattern[size_t(i)]))
            ++i;
        if (i == count)
            return at;
    }
    return -1;
}

QTemporaryDir* g_folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TInput in(data, size);
    THexDocument::SetCopyLimit((in.Byte() & 1) ? 0 : THexDocument::cCopyLimit);
    const QString path = g_folder->path() + QStringLiteral("/doc.bin");
    const auto fold = HexFoldTable(TTranslationType::ttAnsi);

    THexDocument doc;
    std::string model;
    std::deque<std::string> undo; // the model before each undoable change, oldest first
    auto record = [&] {
        undo.push_back(model);
        if (undo.size() > size_t(THexDocument::cUndoLimit))
            undo.pop_front();
    };
    auto randomOffset = [&](qint64 range) { return range > 0 ? qint64(in.Word()) % range : 0; };

    for (int steps = 0; !in.AtEnd() && steps < 2000; ++steps) {
        const qint64 length = qint64(model.size());
        switch (in.Byte() % 16) {
        case 0:
        case 1:
        case 2: { // insert
            const std::string bytes = in.Bytes(in.Byte() % 40 + 1);
            const qint64 offset = randomOffset(length + 1);
            if (bytes.empty()) {
                Check(!doc.InsertBuffer("", 0, offset), "an empty insert");
                break;
            }
            record();
            Check(doc.InsertBuffer(bytes.data(), qint64(bytes.size()), offset), "InsertBuffer");
            model.insert(size_t(offset), bytes);
            break;
        }
        case 3:
        case 4: { // remove a selection
            const qint64 a = randomOffset(length);
            const qint64 b = randomOffset(length);
            Check(doc.SetSelStart(a) == (length > 0), "SetSelStart");
            Check(doc.SetSelEnd(b) == (length > 0), "SetSelEnd");
            doc.DeleteSelection();
            if (length > 0) {
                record();
                model.erase(size_t(std::min(a, b)), size_t(std::abs(a - b) + 1));
            }
            break;
        }
        case 5:
        case 6: { // remove the caret's byte
            const qint64 a = randomOffset(length);
            doc.Seek(a);
            doc.DeleteSelection();
            if (length > 0) {
                record();
                model.erase(size_t(a), 1);
            }
            break;
        }
        case 7:
        case 8:
        case 9: { // overwrite a byte
            const qint64 offset = randomOffset(length);
            const uint8_t value = in.Byte();
            if (length == 0) {
                Check(!doc.ChangeByte(0, 1, 0), "ChangeByte on an empty document");
                break;
            }
            const uint8_t old = doc.ByteAt(offset);
            Check(old == uint8_t(model[size_t(offset)]), "ByteAt");
            Check(doc.ChangeByte(old, value, offset), "ChangeByte");
            if (old != value) {
                record();
                model[size_t(offset)] = char(value);
                Check(doc.IsChanged(offset), "changed mark");
            }
            break;
        }
        case 10:
        case 11: // undo
            Check(doc.CanUndo() == !undo.empty(), "CanUndo");
            doc.Undo();
            if (!undo.empty()) {
                model = undo.back();
                undo.pop_back();
            }
            break;
        case 12:
        case 13:
        case 14: { // find a piece of the document, or arbitrary bytes
            std::string pattern;
            if (length > 0 && in.Byte() % 2 == 0)
                pattern = model.substr(size_t(randomOffset(length)), in.Byte() % 6 + 1);
            else
                pattern = in.Bytes(in.Byte() % 4);
            const bool ignoreCase = in.Byte() % 2;
            const qint64 first = randomOffset(length + 2) - 1;
            const qint64 last = randomOffset(length + 2);
            const qint64 found = doc.FindBytes(
                QByteArray(pattern.data(), qsizetype(pattern.size())), ignoreCase, last, first);
            Check(found ==
                      NaiveFind(model, pattern, ignoreCase ? fold.data() : nullptr, last, first),
                  "Find");
            break;
        }
        case 15: { // save, then load what was saved (rarer: a save waits for the disk)
            QString error;
            Check(doc.SaveToFile(path, &error), "SaveToFile");
            Check(!doc.Modified() && !doc.CanUndo(), "state after a save");
            undo.clear();
            QFile file(path);
            Check(file.open(QIODevice::ReadOnly), "open the saved file");
            Check(file.readAll().toStdString() == model, "saved bytes");
            file.close();
            Check(doc.LoadFromFile(path, &error), "LoadFromFile");
            break;
        }
        }
        Check(doc.DataSize() == qint64(model.size()), "DataSize");
        Check(Content(doc) == model, "content");
        if (!model.empty()) {
            const qint64 probe = randomOffset(qint64(model.size()));
            Check(doc.ByteAt(probe) == uint8_t(model[size_t(probe)]), "ByteAt through the window");
        }
    }
    QCoreApplication::sendPostedEvents();
    return 0;
}
