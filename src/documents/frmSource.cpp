#include "documents/frmSource.h"

#include "documents/uBracketMatch.h"
#include "documents/uFoldScanner.h"
#include "documents/uPageSource.h"
#include "documents/wdgRuler.h"
#include "options/uApplicationOptions.h"
#include "options/wdgHighlighters.h"
#include "platform/wdgSourceEditor.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

TFormCustom::TFormCustom(QWidget* parent)
    : QWidget(parent)
{
}

TFormCustom::~TFormCustom() = default;

void TFormCustom::SetPage(std::unique_ptr<TPageEditor> page)
{
    m_page = std::move(page);
}

QMdiSubWindow* TFormCustom::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QWidget* TFormCustom::Frame()
{
    if (QMdiSubWindow* frame = SubWindow())
        return frame;
    return this;
}

void TFormCustom::SetWindowCaption(const QString& caption)
{
    // The frame shows the whole file name, marked as the caption marks a modified page; tab and
    // window list show the page caption.
    QString title = caption;
    if (m_page && !m_page->IsUntitled())
        title = (m_page->GetModified() ? QStringLiteral("*") : QString()) + m_page->GetFileName();
    setWindowTitle(title);
    SyncFrameTitle();
    emit StatusChanged();
}

void TFormCustom::SyncFrameTitle()
{
    QMdiSubWindow* frame = SubWindow();
    if (!frame)
        return;
    // A maximised frame would add its title to the main window's as "main - [frame]"; the main
    // window's title already names the page, so the frame keeps none while it is maximised.
    const QString title = frame->isMaximized() ? QString() : windowTitle();
    if (frame->windowTitle() != title)
        frame->setWindowTitle(title);
}

void TFormCustom::Activate()
{
    if (QMdiSubWindow* frame = SubWindow())
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    Frame()->raise();
    FocusControl()->setFocus();
}

void TFormCustom::ShowWindow()
{
    QWidget* frame = Frame();
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    if (frame != this)
        show();
    Activate();
}

void TFormCustom::ShowWindowMaximized()
{
    QWidget* top = window();
    const bool updates = top->updatesEnabled();
    top->setUpdatesEnabled(false);
    if (Frame() != this)
        show();
    Frame()->showMaximized();
    Activate();
    top->setUpdatesEnabled(updates);
}

bool TFormCustom::CloseWindow()
{
    return Frame()->close();
}

void TFormCustom::SetStatusNote(const QString& note)
{
    if (note == m_statusNote)
        return;
    m_statusNote = note;
    emit StatusNoteChanged(note);
}

bool TFormCustom::CloseQuery()
{
    return m_closing || !m_page || m_page->CloseQuery(m_saveAs);
}

void TFormCustom::FinishClosing()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_onClosing)
        m_onClosing(*this);
}

void TFormCustom::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    FinishClosing();
    event->accept();
}

TFormSource::TFormSource(QWidget* parent)
    : TFormCustom(parent)
{
    // Process-wide; set before the page is made, since the page sets its first highlighter.
    TSourceEditor::SetLexerFactory(&CreateLexer);
    m_editor = new TSourceEditor(this);
    m_editor->setObjectName(QStringLiteral("edEditor"));
    m_ruler = new TRuler(this);
    m_ruler->setObjectName(QStringLiteral("Ruler"));
    m_ruler->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    // The page sets its first highlighter as it is made: the folding rules must follow it.
    ConnectBehaviours();
    ApplyOptionsToNewTextWindow(*m_editor);

    auto page = std::make_unique<TPageSource>(*m_editor, this);
    m_source = page.get();
    SetPage(std::move(page));
    m_editor->SetModified(false);
    m_source->UpdateCaption();
}

TFormSource::~TFormSource() = default;

QWidget* TFormSource::FocusControl()
{
    return m_editor;
}
