#pragma once

// The page collection: the one place that knows the open documents. It creates text and hex
// pages, opens files into them, finds a page by file name, answers which page is active, keeps the
// tab strip and the window list in step with the pages, and hands out the numbers of untitled
// pages.
//
// Its order is the main window's child order, most recently activated first. The window layer
// reports activations (PageActivated) and closings (PageClosing); pages report their destruction
// and caption changes through the handlers the collection gives them. The tab strip and the
// window list are kept here as models (TViewEntry lists) and mirrored into the widgets through
// TPageViews; windows are made through TPageWindowFactory. Both are the main window's.
//
// One page a file: a file is found by what it is, not by the name it was opened under (see
// TFileIdentity), and a page keeps the name the user opened it by. Letter case counts:
// /tmp/A.txt and /tmp/a.txt are two files.

#include "documents/uPageCustom.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>

class TPageCustom;
class TPageEditor;
class TPageSource;
class TRecentFiles;

// A tab of the tab strip, or an entry of the window list.
struct TViewEntry {
    TPageCustom* Page = nullptr; // the page whose window the entry brings up
    QString Caption;
    // The file whose type chooses the icon; empty for none (untitled and non-editor pages).
    QString IconFile;
    // Window list only: the folder of the page's file, without a trailing "/"; empty if untitled.
    QString Folder;
    int Id = 0; // window list only: the page's ListItem

    bool operator==(const TViewEntry& other) const = default;
};

// The widgets of the two views. Indexes are those of the collection's models.
class TPageViews
{
public:
    virtual ~TPageViews() = default;
    virtual void InsertTab(int index, const TViewEntry& entry) = 0;
    virtual void UpdateTab(int index, const TViewEntry& entry) = 0;
    virtual void RemoveTab(int index) = 0;
    virtual void ScrollToTab(int index) = 0;
    virtual void MoveTab(int from, int to) = 0;
    virtual void InsertListEntry(int index, const TViewEntry& entry) = 0;
    virtual void UpdateListEntry(int index, const TViewEntry& entry) = 0;
    virtual void RemoveListEntry(int index) = 0;
    virtual void SelectListEntry(int index) = 0;
    // The strip shows while there is no child window or the active one is maximised.
    virtual void UpdateTabStripVisibility() = 0;
    // The last window closed: the status bar's document panels are emptied.
    virtual void ClearDocumentPanels() = 0;
};

// Makes child windows of the main window. A window owns its page and destroys it with itself.
class TPageWindowFactory
{
public:
    virtual ~TPageWindowFactory() = default;
    // A text window with its page; nullptr when no window could be made.
    virtual TPageSource* CreateSourceWindow() = 0;
    // A hex window with its page (a TPageHex); nullptr when no window could be made.
    virtual TPageEditor* CreateHexWindow() { return nullptr; }
};

class TPageCollector
{
public:
    TPageCollector() = default;
    ~TPageCollector();
    TPageCollector(const TPageCollector&) = delete;
    TPageCollector& operator=(const TPageCollector&) = delete;

    // Set once by the main window at its creation; until then there are no pages (count -1).
    void SetWindowFactory(TPageWindowFactory* factory) { m_factory = factory; }
    void SetViews(TPageViews* views) { m_views = views; }
    // The main window's recent-files list, which closing pages add their files to.
    void SetRecentFiles(TRecentFiles* recentFiles) { m_recentFiles = recentFiles; }

    TPageCustom* ActivePage() const;
    TPageEditor* ActiveEditorPage() const;
    TPageSource* ActiveTextPage() const;
    int PageCount() const;
    TPageCustom* PageAt(int index) const;
    TPageEditor* EditorPageAt(int index) const;
    // The first editor page, in child order, that shows the file the name reaches: the same
    // name, or another name of the same file (a symbolic or hard link, another spelling of the
    // path). except, when given, is passed over.
    TPageEditor* FindPage(const QString& fileName, const TPageEditor* except = nullptr) const;

    // An empty page of the kind (a text page with untitled number 0, or a hex page), shown
    // maximised and added to the views; nullptr when the factory makes no window of the kind.
    TPageEditor* NewPage(TFileKind kind);
    // The New command: a text page with the lowest free untitled number.
    TPageSource* NewUntitledPage();

    // Opens a file (or brings up the page that shows it) and applies the requested caret
    // position: a column other than -1 sets the caret column, then a line other than -1 the line.
    // created tells whether a new page was made. nullptr for an empty name or when no window
    // can be made.
    TPageEditor* OpenFile(const QString& fileName, int column = -1, int line = -1,
                          bool* created = nullptr);
    // Opens a file in a page of the given kind, whatever the file-kind tests say (Text <-> Hex).
    // A page that shows the file already is brought up instead. A hex page falls back to a text
    // page when the factory makes no hex windows.
    TPageEditor* OpenFileAs(const QString& fileName, TFileKind kind, bool* created = nullptr);
    // The absolute form of a name as OpenFile uses it: joined to the current folder when
    // relative, "." and ".." taken out, a trailing "/" kept.
    static QString NormalizeFileName(const QString& fileName);

    void AddToViews(TPageCustom* page, const QString& fileName);
    // Moves the page's tab to index (clamped to the strip); the page whose window took the place
    // of another keeps that one's place so.
    void MoveTab(TPageCustom* page, int index);
    // The position of the page's tab on the strip; -1 for none.
    int TabIndex(const TPageCustom* page) const;
    // After the page's file name changed: icon, caption and folder follow it.
    void RefreshViews(TPageCustom* page);
    void ShowPage(TPageCustom* page);

    int AllocateUntitledNumber();
    void ReleaseUntitledNumber(int number);

    // Closes a page's window through the main window (Close command, tab close button): the
    // close query runs, and when windows remain, the one of the window-list entry before the
    // closed one (or the first) comes up. Returns whether the page closed.
    bool ClosePage(TPageCustom* page);

    // The window layer's reports.
    void PageActivated(TPageCustom* page);
    // The close query allowed the window to close: recent files, history, untitled number, tab.
    void PageClosing(TPageCustom* page);

    // The other files of the page's folder with the page's name and any extension, sorted;
    // empty when the page has no existing file.
    QStringList RelatedFiles(const TPageEditor* page) const;

    const QList<TViewEntry>& Tabs() const { return m_tabs; }
    const QList<TViewEntry>& ListEntries() const { return m_listEntries; }

private:
    // A window of the kind from the factory, its page registered; nullptr when none was made.
    TPageEditor* CreatePage(TFileKind kind);
    void Register(TPageCustom* page);
    void PageDestroyed(TPageCustom* page);
    void CaptionChanged(TPageCustom* page);
    int ListIndex(const TPageCustom* page) const;
    static void ApplyCaret(TPageEditor* page, int column, int line);
    TPageEditor* OpenNormalized(const QString& name, TFileKind kind, int column, int line,
                                bool* created);

    TPageWindowFactory* m_factory = nullptr;
    TPageViews* m_views = nullptr;
    TRecentFiles* m_recentFiles = nullptr;
    QList<TPageCustom*> m_pages; // most recently activated first
    QList<TViewEntry> m_tabs;
    QList<TViewEntry> m_listEntries;
    QBitArray m_untitled; // bit n set: number n + 1 is taken
    int m_nextListId = 1;
};

// The collection of the program, created on first use.
TPageCollector& GetPageCollector();
