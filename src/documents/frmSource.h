#pragma once

// The document windows. TFormCustom is the part every document window shares: it owns its page
// (the page lives exactly as long as the window), implements TPageWindow for it and runs the
// page's close query before it closes. TFormSource is the text window: one source editor control
// and its TPageSource.
//
// A document window is usually the widget of a QMdiSubWindow; caption, showing and closing then
// act on that frame, so the page never needs to know it.

#include "documents/uPageEditor.h"

#include <QByteArrayView>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QKeyEvent;
class QTimer;
class TBracketMatcher;
class TFoldScanner;
class TPageSource;
class TRuler;
class TSourceEditor;
struct TFoldLineRange;

class TFormCustom : public QWidget, public TPageWindow
{
    Q_OBJECT

public:
    // The close query allowed the window to close: the close-time work (recent files, history,
    // untitled number, tab) is to be done. Runs once per window.
    using TClosingHandler = std::function<void(TFormCustom& form)>;

    explicit TFormCustom(QWidget* parent = nullptr);
    ~TFormCustom() override;

    TPageEditor* EditorPage() const { return m_page.get(); }
    // The window's frame in the main window's area; nullptr while it has none.
    QMdiSubWindow* SubWindow() const;
    // The frame if there is one, else the window itself.
    QWidget* Frame();

    // How an untitled page is saved when the close query's answer is Yes.
    void SetSaveAsHandler(TPageEditor::TSaveAsHandler handler) { m_saveAs = std::move(handler); }
    void SetClosingHandler(TClosingHandler handler) { m_onClosing = std::move(handler); }

    // The page's close query (asks to save a modified page); true when the window may close.
    bool CloseQuery();
    // The close-time work, once; from then on the window closes without asking again.
    void FinishClosing();
    bool IsClosing() const { return m_closing; }

    QString StatusNote() const { return m_statusNote; }
    // The frame's title follows the window's caption, except while the frame is maximised:
    // called when the caption or the frame's state changes.
    void SyncFrameTitle();

    void SetWindowCaption(const QString& caption) override;
    void ShowWindow() override;
    void ShowWindowMaximized() override;
    bool CloseWindow() override;
    void SetStatusNote(const QString& note) override;

signals:
    void StatusNoteChanged(const QString& note);
    // Something the status bar or the main window's title shows of this window changed: the
    // caret, the text, the caption, the insert mode, the highlighter.
    void StatusChanged();

protected:
    // Derived windows make their page once their controls exist.
    void SetPage(std::unique_ptr<TPageEditor> page);
    // The control that takes the focus when the window is shown.
    virtual QWidget* FocusControl() { return this; }
    void closeEvent(QCloseEvent* event) override;

private:
    void Activate();

    std::unique_ptr<TPageEditor> m_page;
    TPageEditor::TSaveAsHandler m_saveAs;
    TClosingHandler m_onClosing;
    QString m_statusNote;
    bool m_closing = false;
};

class TFormSource : public TFormCustom
{
    Q_OBJECT

public:
    // A new text window: the editor takes the editor and gutter options and the catalogue's
    // highlighters; its page is untitled, empty and not modified.
    explicit TFormSource(QWidget* parent = nullptr);
    ~TFormSource() override;

    TPageSource& Page() const { return *m_source; }
    TSourceEditor& Editor() const { return *m_editor; }
    TRuler& Ruler() const { return *m_ruler; }

    // The code-folding rules of a catalogue position's scheme (none for a scheme without them);
    // the page's highlighter changes call it.
    void SetFoldingRules(int schemePosition);
    // Documents above this size get their first fold scan in slices while the program is idle.
    void SetFoldSliceBytes(qsizetype bytes) { m_foldSliceBytes = bytes; }
    // True until every line's level is shown: a first scan in slices, or the lines after an
    // edit that were left for idle time.
    bool FoldScanPending() const;
    // The bracket-pair marks for the caret as it is now; every caret move calls it.
    void UpdateBracketHighlight();
    // The ruler's visibility from the editor options, its columns from the editor's view.
    void UpdateRuler();
    // Brings the fold levels an edit left pending up to date to the end of the text (the fold-scan
    // worker's job); nothing while folding is off or the scheme has no fold rules.
    void RescanFoldRegions();

signals:
    // F8 without modifiers came up in the editor: the scheme menu is wanted at the screen's
    // top-left corner.
    void SchemeMenuRequested();
    // The editor's popup menu is wanted at a screen position.
    void EditorMenuRequested(const QPoint& globalPos);

protected:
    QWidget* FocusControl() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Folding (frmSourceFolding.cpp).
    bool FoldingActive() const;
    void RescanFolds();
    void FoldEdited(int firstLine, int linesAdded, bool exact);
    void ContinueFoldScan();
    void ShowPendingFoldLevels();
    void FinishFoldLevels();
    std::function<QByteArrayView(int line)> FoldTextFrom() const;
    void ShowFoldLevels(const TFoldLineRange& range);
    // Keys, brackets, bookmarks and the ruler (frmSourceEditing.cpp).
    bool HandleKeyPress(QKeyEvent* event);
    void BookmarkMarginClicked(int line);
    void RulerColumnPicked(int column);
    void ConnectBehaviours();

    TSourceEditor* m_editor = nullptr; // a child: deleted after the page, which refers to it
    TPageSource* m_source = nullptr;   // the page, owned by the base
    TRuler* m_ruler = nullptr;         // a child

    std::unique_ptr<TFoldScanner> m_foldScanner;
    QTimer* m_foldTimer = nullptr;
    qsizetype m_foldSliceBytes = qsizetype(4) << 20;
    qsizetype m_foldScanned = -1;   // bytes scanned by a sliced scan in progress; -1: none
    bool m_foldLevelsShown = false; // the editor holds levels from the scanner

    // The bracket matcher and the string and comment styles of the lexer they were made for.
    std::unique_ptr<TBracketMatcher> m_matcher;
    int m_matcherPosition = -2;
    std::vector<bool> m_quotedStyles;
    bool m_pairRepaint = false; // set while the marks are being redrawn
};
