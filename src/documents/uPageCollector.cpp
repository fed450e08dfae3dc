/*
 * Implements the page collection. Pages come in through CreatePage, which asks the factory for a
 * window and gives the page its destroy and caption handlers. AddToViews then appends a tab and a
 * window-list entry, mirroring both into the views when they are set. OpenFile and OpenFileAs
 * normalise the name and meet in OpenNormalized, which brings up the page already showing the
 * file, reuses an empty untitled text page, or makes a new one. m_pages keeps activation order
 * with the active page first, while m_tabs and m_listEntries are looked up by page pointer.
 * Closing takes two steps: PageClosing drops the page from the order and the strip, and
 * PageDestroyed removes whatever is left.
 */
#include "documents/uPageCollector.h"

#include "documents/uPageSource.h"
#include "platform/uFileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace
{

// Bits added to the untitled-number set whenever all are taken: with numbers 1 to 32 in use, the
// next allocation grows it to 64 bits and returns 33.
constexpr int cUntitledGrowth = 32;

// The folder of a file, without a trailing "/" (but "/" itself for a file in the root).
QString FolderOf(const QString& fileName)
{
    // QFileInfo::path gives "/tmp" for "/tmp/a.txt" and "/" for "/a.txt".
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).path();
}

} // namespace

// A closed page has already left m_pages but can still be listed until it is destroyed, so the
// list entries' pages are added too; clearing a page's handlers twice does no harm.
TPageCollector::~TPageCollector()
{
    // Pages that outlive the collection must not call back into it.
    QList<TPageCustom*> pages = m_pages;
    for (const TViewEntry& entry : std::as_const(m_listEntries))
        pages.append(entry.Page);
    for (TPageCustom* page : std::as_const(pages)) {
        page->SetOnDestroyWindow({});
        page->SetOnCaptionChanged({});
    }
}

TPageCustom* TPageCollector::ActivePage() const
{
    // The active page is the head of the activation order; value(0) yields nullptr for an empty
    // list, and without a factory there are no pages at all.
    return m_factory ? m_pages.value(0) : nullptr;
}

TPageEditor* TPageCollector::ActiveEditorPage() const
{
    return dynamic_cast<TPageEditor*>(ActivePage());
}

TPageSource* TPageCollector::ActiveTextPage() const
{
    return dynamic_cast<TPageSource*>(ActivePage());
}

int TPageCollector::PageCount() const
{
    // -1 before the factory is set tells "no main window yet" apart from zero open pages.
    return m_factory ? int(m_pages.size()) : -1;
}

TPageCustom* TPageCollector::PageAt(int index) const
{
    return m_factory ? m_pages.value(index) : nullptr;
}

TPageEditor* TPageCollector::EditorPageAt(int index) const
{
    return dynamic_cast<TPageEditor*>(PageAt(index));
}

TPageEditor* TPageCollector::FindPage(const QString& fileName, const TPageEditor* except) const
{
    if (fileName.isEmpty())
        return nullptr;
    // The asked name's identity is computed once; each page is first compared by its name string,
    // and its identity is queried only when the spelling differs.
    const TFileIdentity identity = FileIdentityOf(fileName);
    for (TPageCustom* page : m_pages) {
        auto* editor = dynamic_cast<TPageEditor*>(page);
        // Untitled pages are passed over however their name compares, and so is the excepted page.
        if (!editor || editor == except || editor->IsUntitled())
            continue;
        // Asked afresh each time: a page's file may have been replaced or removed meanwhile.
        if (editor->GetFileName() == fileName || FileIdentityOf(editor->GetFileName()) == identity)
            return editor;
    }
    return nullptr;
}

void TPageCollector::Register(TPageCustom* page)
{
    // The handlers capture this; the destructor clears them, so no page calls into a collection
    // that is gone.
    page->SetOnDestroyWindow([this](TPageCustom* gone) { PageDestroyed(gone); });
    page->SetOnCaptionChanged([this](TPageCustom* changed) { CaptionChanged(changed); });
    // Prepending makes a new page the active one at once, ahead of any PageActivated report.
    m_pages.prepend(page);
}

TPageEditor* TPageCollector::CreatePage(TFileKind kind)
{
    if (!m_factory)
        return nullptr;
    // Any kind other than fkHex gets a text window.
    TPageEditor* page =
        kind == TFileKind::fkHex ? m_factory->CreateHexWindow() : m_factory->CreateSourceWindow();
    if (page)
        Register(page);
    return page;
}

TPageEditor* TPageCollector::NewPage(TFileKind kind)
{
    TPageEditor* page = CreatePage(kind);
    if (!page)
        return nullptr;
    page->ShowMaximized();
    AddToViews(page, page->GetFileName());
    return page;
}

TPageSource* TPageCollector::NewUntitledPage()
{
    auto* page = dynamic_cast<TPageSource*>(NewPage(TFileKind::fkText));
    // The number is set after the page is already in the views; a caption change made through
    // SetCaption reaches the entries through the caption handler.
    if (page)
        page->SetUntitledNumber(AllocateUntitledNumber());
    return page;
}

QString TPageCollector::NormalizeFileName(const QString& fileName)
{
    return CleanAbsolutePath(fileName);
}

// Hex pages have no caret here and are left untouched; the column is applied before the line, and
// -1 leaves that part as it is.
void TPageCollector::ApplyCaret(TPageEditor* page, int column, int line)
{
    auto* text = dynamic_cast<TPageSource*>(page);
    if (!text)
        return;
    if (column != -1)
        text->SetCaretColumn(column);
    if (line != -1)
        text->SetCaretLine(line);
}

TPageEditor* TPageCollector::OpenFile(const QString& fileName, int column, int line, bool* created)
{
    // Cleared first so that every early return reports no new page.
    if (created)
        *created = false;
    const QString name = NormalizeFileName(fileName);
    if (name.isEmpty() || !m_factory)
        return nullptr;
    return OpenNormalized(name, FileKindOf(name), column, line, created);
}

TPageEditor* TPageCollector::OpenFileAs(const QString& fileName, TFileKind kind, bool* created)
{
    if (created)
        *created = false;
    const QString name = NormalizeFileName(fileName);
    if (name.isEmpty() || !m_factory)
        return nullptr;
    return OpenNormalized(name, kind, -1, -1, created);
}

TPageEditor* TPageCollector::OpenNormalized(const QString& name, TFileKind kind, int column,
                                            int line, bool* created)
{
    // An open page wins over the requested kind: OpenFileAs with fkHex on a file already shown as
    // text brings up the text page.
    if (TPageEditor* open = FindPage(name)) {
        ShowPage(open);
        ApplyCaret(open, column, line);
        return open;
    }
    if (kind == TFileKind::fkHex) {
        if (TPageEditor* hex = CreatePage(TFileKind::fkHex)) {
            hex->ShowMaximized();
            hex->LoadFromFile(name, false);
            AddToViews(hex, name);
            if (created)
                *created = true;
            return hex;
        }
        // Without hex windows a binary file opens as a read-only text page.
    }

    TPageSource* page = ActiveTextPage();
    // An untitled, empty, unmodified active text page takes the file instead of a new window, so
    // opening a file right after New leaves no empty page behind.
    const bool reuse = page && page->IsUntitled() && page->IsEmpty() && !page->GetModified();
    if (!reuse) {
        page = dynamic_cast<TPageSource*>(CreatePage(TFileKind::fkText));
        if (!page)
            return nullptr;
        AddToViews(page, name);
    }
    page->ShowMaximized();
    // The views are refreshed for a new page too: it was added before its file name was known.
    if (page->LoadFromFile(name, false))
        RefreshViews(page);
    ApplyCaret(page, column, line);
    // A reused untitled page counts as not created.
    if (created)
        *created = !reuse;
    return page;
}

int TPageCollector::TabIndex(const TPageCustom* page) const
{
    // Linear search in strip order, which MoveTab can change independently of the window list.
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].Page == page)
            return i;
    return -1;
}

int TPageCollector::ListIndex(const TPageCustom* page) const
{
    for (int i = 0; i < m_listEntries.size(); ++i)
        if (m_listEntries[i].Page == page)
            return i;
    return -1;
}

void TPageCollector::AddToViews(TPageCustom* page, const QString& fileName)
{
    auto* editor = dynamic_cast<TPageEditor*>(page);
    TViewEntry tab;
    tab.Page = page;
    tab.Caption = page->Caption();
    // The tab's icon comes from the name passed in, not the page's own name, so OpenNormalized can
    // show the icon before the page has loaded the file.
    tab.IconFile = editor ? fileName : QString();
    m_tabs.append(tab);
    const int tabIndex = int(m_tabs.size()) - 1;

    TViewEntry entry = tab;
    entry.Folder = editor ? FolderOf(editor->GetFileName()) : QString();
    // Ids start at 1 and grow with each entry; they are not reused while the collection lives.
    entry.Id = m_nextListId++;
    page->SetListItem(entry.Id);
    m_listEntries.append(entry);
    const int listIndex = int(m_listEntries.size()) - 1;
    // The models change whether or not views are set; views set later are not given the existing
    // entries.
    if (m_views) {
        m_views->InsertTab(tabIndex, tab);
        m_views->ScrollToTab(tabIndex);
        m_views->InsertListEntry(listIndex, entry);
        m_views->SelectListEntry(listIndex);
    }
}

void TPageCollector::MoveTab(TPageCustom* page, int index)
{
    const int from = TabIndex(page);
    if (from < 0)
        return;
    // With 3 tabs, index 7 becomes 2 and -1 becomes 0; a page with no tab has already returned, so
    // the strip is not empty here.
    index = std::clamp(index, 0, int(m_tabs.size()) - 1);
    if (index == from)
        return;
    m_tabs.move(from, index);
    if (m_views)
        m_views->MoveTab(from, index);
}

void TPageCollector::RefreshViews(TPageCustom* page)
{
    auto* editor = dynamic_cast<TPageEditor*>(page);
    const QString fileName = editor ? editor->GetFileName() : QString();
    if (const int index = TabIndex(page); index >= 0) {
        // Unlike CaptionChanged, this always tells the views, even when nothing changed.
        m_tabs[index].IconFile = fileName;
        m_tabs[index].Caption = page->Caption();
        if (m_views)
            m_views->UpdateTab(index, m_tabs[index]);
    }
    if (const int index = ListIndex(page); index >= 0) {
        m_listEntries[index].IconFile = fileName;
        m_listEntries[index].Caption = page->Caption();
        m_listEntries[index].Folder = FolderOf(fileName);
        if (m_views)
            m_views->UpdateListEntry(index, m_listEntries[index]);
    }
}

void TPageCollector::CaptionChanged(TPageCustom* page)
{
    // Only a real change reaches the views; a page without a tab or entry, such as one already
    // closed, is ignored.
    if (const int index = TabIndex(page); index >= 0 && m_tabs[index].Caption != page->Caption()) {
        m_tabs[index].Caption = page->Caption();
        if (m_views)
            m_views->UpdateTab(index, m_tabs[index]);
    }
    if (const int index = ListIndex(page);
        index >= 0 && m_listEntries[index].Caption != page->Caption()) {
        m_listEntries[index].Caption = page->Caption();
        if (m_views)
            m_views->UpdateListEntry(index, m_listEntries[index]);
    }
}

void TPageCollector::ShowPage(TPageCustom* page)
{
    if (!page)
        return;
    // The page moves to the front at once instead of waiting for the window layer's activation
    // report.
    page->Show();
    PageActivated(page);
}

void TPageCollector::PageActivated(TPageCustom* page)
{
    const qsizetype index = m_pages.indexOf(page);
    // Index 0 is already in front, and -1, a page not in the order, is ignored.
    if (index > 0)
        m_pages.move(index, 0);
}

int TPageCollector::AllocateUntitledNumber()
{
    // Lowest free number first: with 1 and 3 taken, bit 1 is clear and 2 is returned.
    for (int bit = 0; bit < m_untitled.size(); ++bit) {
        if (!m_untitled.testBit(bit)) {
            m_untitled.setBit(bit);
            return bit + 1;
        }
    }
    const int bit = int(m_untitled.size());
    // QBitArray::resize clears the added bits, so only the new number is marked taken.
    m_untitled.resize(bit + cUntitledGrowth);
    m_untitled.setBit(bit);
    return bit + 1;
}

void TPageCollector::ReleaseUntitledNumber(int number)
{
    // Numbers out of range, including 0 for a page that never was untitled, are ignored.
    if (number >= 1 && number <= m_untitled.size())
        m_untitled.clearBit(number - 1);
}

void TPageCollector::PageClosing(TPageCustom* page)
{
    if (auto* editor = dynamic_cast<TPageEditor*>(page)) {
        // Receives m_recentFiles, which stays nullptr if SetRecentFiles was never called.
        editor->Closing(m_recentFiles);
        ReleaseUntitledNumber(editor->GetUntitledNumber());
    }
    // The window may be destroyed later: from now on the page is neither active nor counted.
    m_pages.removeAll(page);
    if (m_views) {
        m_views->UpdateTabStripVisibility();
        if (m_pages.isEmpty())
            m_views->ClearDocumentPanels();
    }
    // Only the tab goes now; the window-list entry stays until the page is destroyed, which
    // ClosePage and the destructor allow for.
    if (const int index = TabIndex(page); index >= 0) {
        m_tabs.removeAt(index);
        if (m_views)
            m_views->RemoveTab(index);
    }
}

void TPageCollector::PageDestroyed(TPageCustom* page)
{
    // Each removal does nothing when PageClosing already did it, so a page destroyed without a
    // close query still leaves all three lists.
    m_pages.removeAll(page);
    if (const int index = TabIndex(page); index >= 0) {
        m_tabs.removeAt(index);
        if (m_views)
            m_views->RemoveTab(index);
    }
    if (const int index = ListIndex(page); index >= 0) {
        m_listEntries.removeAt(index);
        if (m_views)
            m_views->RemoveListEntry(index);
    }
}

bool TPageCollector::ClosePage(TPageCustom* page)
{
    if (!page || !page->Window())
        return false;
    const int index = ListIndex(page);
    // Taken before the close, which can remove the entry. With entries A, B, C, D, closing C
    // (index 2) gives 1, and in the remaining A, B, D that is B; closing A, or a page without an
    // entry, gives 0.
    const int remembered = index > 0 ? index - 1 : 0;
    if (!page->Window()->CloseWindow())
        return false;
    // The window may go later than now: skip its entry if it is still listed.
    QList<TPageCustom*> remaining;
    for (const TViewEntry& entry : std::as_const(m_listEntries))
        if (entry.Page != page)
            remaining.append(entry.Page);
    if (!remaining.isEmpty())
        ShowPage(remaining[std::min<qsizetype>(remembered, remaining.size() - 1)]);
    return true;
}

QStringList TPageCollector::RelatedFiles(const TPageEditor* page) const
{
    if (!page || page->IsUntitled())
        return {};
    const QFileInfo info(page->GetFileName());
    // Untitled pages, missing files and folders have no related files.
    if (!info.isFile())
        return {};
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "notes.txt" gives "notes.", "a.tar.gz" gives "a.tar.", and ".bashrc", whose only dot is at
    // 0, gives ".bashrc.".
    const QString prefix = (dot > 0 ? name.left(dot) : name) + QLatin1Char('.');
    const QDir folder = info.dir();
    QStringList related;
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.startsWith(prefix) && entry != name)
            related.append(folder.filePath(entry));
    return related;
}

TPageCollector& GetPageCollector()
{
    // A function-local static, made on the first call; its destructor at program exit detaches the
    // pages still alive.
    static TPageCollector collector;
    return collector;
}
