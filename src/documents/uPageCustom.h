#pragma once

// The base of every page. A page is one open document, the object behind one child window of the
// main window; commands reach the document only through the page's operations. The window is
// created with its page and owns it: the page lives exactly as long as its window.
//
// The logic layer reaches the window through TPageWindow, which the window layer implements (and
// tests fake).

#include <QByteArrayView>
#include <QString>
#include <functional>

class TPageCustom;

class TPageWindow
{
public:
    virtual ~TPageWindow() = default;

    virtual void SetWindowCaption(const QString& caption) = 0;
    // Brings the window to the front and activates it.
    virtual void ShowWindow() = 0;
    // Shows the window maximised, with repainting suspended meanwhile.
    virtual void ShowWindowMaximized() = 0;
    // Closes the window: runs the page's close query and, when it allows, destroys window and page.
    // Returns whether the window is gone.
    virtual bool CloseWindow() = 0;
    // A line the status bar shows for this page (why it is read-only, say); empty for none.
    virtual void SetStatusNote(const QString& note) = 0;
};

// The kind of page a file opens in: text unless the file-kind tests call it binary (UTF-16 text
// and files starting with the UTF-8 byte order mark are always text).
enum class TFileKind { fkText, fkHex };
TFileKind FileKindOf(const QString& fileName);
// The same from the file's first bytes (at least 1024 when the file has them) and its size.
TFileKind FileKindOf(QByteArrayView head, qint64 fileSize);

class TPageCustom
{
public:
    // Called with the page when it is destroyed, from the base destructor: only the page's
    // address may be used then.
    using TDestroyWindowHandler = std::function<void(TPageCustom* page)>;
    // Called whenever the caption changes, so views can follow.
    using TCaptionHandler = std::function<void(TPageCustom* page)>;

    explicit TPageCustom(TPageWindow* window = nullptr);
    virtual ~TPageCustom();
    TPageCustom(const TPageCustom&) = delete;
    TPageCustom& operator=(const TPageCustom&) = delete;

    TPageWindow* Window() const { return m_window; }
    void SetWindow(TPageWindow* window) { m_window = window; }

    QString Caption() const { return m_caption; }
    // Sets the caption on the window too.
    void SetCaption(const QString& caption);

    // The page's entry in the window list: an id the page collection gives; 0 for none.
    int ListItem() const { return m_listItem; }
    void SetListItem(int item) { m_listItem = item; }

    void SetOnDestroyWindow(TDestroyWindowHandler handler)
    {
        m_onDestroyWindow = std::move(handler);
    }
    void SetOnCaptionChanged(TCaptionHandler handler) { m_onCaptionChanged = std::move(handler); }

    // Brings the page's window to the front and activates it.
    void Show();

private:
    TPageWindow* m_window = nullptr;
    QString m_caption;
    int m_listItem = 0;
    TDestroyWindowHandler m_onDestroyWindow;
    TCaptionHandler m_onCaptionChanged;
};
