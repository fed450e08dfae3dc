/*
 * TFindCommands connects the main window's find dialogs with the search options group and the
 * active text page. The constructor makes the object the page search handler, which the destructor
 * clears again. It also filters every application event until the first key typed in a source
 * editor, which ends clipboard seeding. A Find or Replace command runs FillDialog, then the
 * dialog, then DialogClosed, which writes the settings back and calls Search. Search drives
 * SearchTextPage with a callback that asks Confirm, and the confirmation dialog lives only for
 * that one Search. Every dialog runs through m_runDialog.
 */
#include "search/dlgFindCommands.h"

#include "documents/frmSource.h"
#include "documents/uPageCollector.h"
#include "documents/uPageSource.h"
#include "options/uApplicationOptions.h"
#include "platform/dlgSimple.h"
#include "platform/wdgDialogPlacement.h"
#include "platform/wdgSourceEditor.h"
#include "search/dlgFindRegular.h"
#include "search/dlgFindText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QRect>
#include <QVariant>

TFindCommands::TFindCommands(QWidget* window, TPageCollector& pages)
    : QObject(window)
    , m_window(window)
    , m_pages(pages)
{
    // An application-wide filter sees every event of every object, so it stays installed only
    // until it has done its one job in eventFilter.
    qApp->installEventFilter(this);
    // The lambda captures this, which is why the destructor must reset the handler to an empty
    // function.
    TPageSource::SetSearchHandler([this](TPageSource& page, bool replace, bool backwards) {
        return Search(page, replace, backwards);
    });
}

TFindCommands::~TFindCommands()
{
    TPageSource::SetSearchHandler({});
}

bool TFindCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed into other widgets, such as the dialog's own combo, leave seeding on. Only an
    // editor keystroke ends it.
    if (event->type() == QEvent::KeyPress && qobject_cast<TSourceEditor*>(watched)) {
        m_seedFromClipboard = false;
        qApp->removeEventFilter(this);
    }
    // The filter never consumes an event.
    return false;
}

int TFindCommands::Run(QDialog& dialog, const QString& placementKey)
{
    // A placed dialog has its position remembered under the key. The confirmation dialog runs with
    // an empty key, so only PlaceBeside positions it.
    if (!placementKey.isEmpty())
        return RunPlacedDialog(dialog, placementKey, m_runDialog);
    return RunDialog(dialog, m_runDialog);
}

bool TFindCommands::Search(TPageSource& page, bool replace, bool backwards)
{
    TSearchOptions& options = GetApplicationOptions().Search();
    SearchTextPage(page, replace, backwards, options, [this, &page](const TReplaceQuestion& q) {
        return AnswerReplace(q.SearchText, q.ReplaceText, m_replaceAllChosen,
                             [this, &page, &q] { return Confirm(page, q); });
    });
    // m_confirm is a QPointer, so it becomes null here and the next Search builds a fresh dialog,
    // possibly owned by a different form.
    delete m_confirm;
    return true;
}

TReplaceAnswer TFindCommands::Confirm(TPageSource& page, const TReplaceQuestion& question)
{
    // The owner is the page's form when its window is a TFormSource, and otherwise the main
    // window. Because the dialog is reused for the rest of the Search, the first question fixes
    // its owner.
    auto* form = dynamic_cast<TFormSource*>(page.Window());
    QWidget* owner = form ? static_cast<QWidget*>(form) : m_window;
    if (!m_confirm)
        m_confirm = new TDialogConfirmReplace(owner);
    m_confirm->SetSearchText(question.SearchText);
    m_confirm->adjustSize();
    // Beside the occurrence's line: above it in the lower third of the window, else below it.
    if (form) {
        TSourceEditor& editor = form->Editor();
        // The caret ends the selected occurrence; its rectangle is the line's height.
        const QRect caretRect =
            static_cast<QWidget&>(editor).inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint caret = editor.mapToGlobal(caretRect.topLeft());
        const QRect client(form->mapToGlobal(QPoint(0, 0)), form->size());
        // The height is kept at no less than 1 so the row has some extent. For example, a caret at
        // global y 500 with height 16 gives the row 500..516 to PlaceBeside.
        const int lineHeight = std::max(caretRect.height(), 1);
        m_confirm->PlaceBeside(client, caret.x(), caret.y(), caret.y() + lineHeight);
    }
    return TDialogConfirmReplace::AnswerOf(Run(*m_confirm));
}

void TFindCommands::FillDialog(TDialogSearchText& dialog, TPageSource& page)
{
    TSearchOptions& options = GetApplicationOptions().Search();
    // The stored direction maps to radio index 1 for backward and 0 for forward, matching
    // Direction().
    dialog.SetDirection(options.Backwards() ? 1 : 0);
    dialog.cbSearchCaseSensitive->setChecked(options.CaseSensitive());
    dialog.cbSearchFromCursor->setChecked(options.FromCaret());
    dialog.cbSearchSelectedOnly->setChecked(options.SelectionOnly());
    dialog.cbSearchRegular->setChecked(options.Regular());
    QString text = options.Text();
    const bool hasSelection = page.SelAvail();
    const QString selected = hasSelection ? page.GetSelText() : QString();
    const bool multiLine =
        selected.contains(QLatin1Char('\r')) || selected.contains(QLatin1Char('\n'));
    if (options.TextAtCaret())
        options.SetText(hasSelection && !multiLine ? selected : page.GetWordAtCaret());
    const QString clip = QApplication::clipboard()->text();
    // There are three cases. While seeding with no selection, a non-empty clipboard without
    // carriage returns becomes the text, and the search is not started from the caret. A
    // single-line selection becomes the text and starts from the caret. Otherwise from-caret is
    // cleared, and Selected Only is checked exactly when a selection exists, as with a three-line
    // selection.
    if (m_seedFromClipboard && !hasSelection) {
        if (!clip.isEmpty() && !clip.contains(QLatin1Char('\r'))) {
            text = clip;
            dialog.cbSearchFromCursor->setChecked(false);
        }
    } else if (hasSelection && !multiLine) {
        text = selected;
        dialog.cbSearchFromCursor->setChecked(true);
    } else {
        dialog.cbSearchFromCursor->setChecked(false);
        dialog.cbSearchSelectedOnly->setChecked(hasSelection);
    }
    const QStringList history = TSearchOptions::HistoryLines(options.TextHistory());
    dialog.cbSearchText->addItems(history);
    // An empty text falls back to the newest history entry.
    if (text.isEmpty() && !history.isEmpty())
        text = history.first();
    dialog.cbSearchText->setEditText(text);
    if (auto* replace = dynamic_cast<TDialogReplaceText*>(&dialog)) {
        replace->cbReplaceText->addItems(
            TSearchOptions::HistoryLines(options.ReplaceTextHistory()));
        replace->cbReplaceText->setEditText(options.ReplaceText());
    }
    dialog.cbSearchWholeWords->setChecked(options.WholeWords());
}

void TFindCommands::DialogClosed(TDialogSearchText& dialog, int result, TPageSource& page)
{
    TSearchOptions& options = GetApplicationOptions().Search();
    // Cancel and any other result leave the settings as FillDialog found them, apart from the Save
    // below.
    if (result == cResultOk || result == cResultReplaceAll) {
        // The confirmation callback in Search reads this flag.
        m_replaceAllChosen = result == cResultReplaceAll;
        m_seedFromClipboard = false;
        options.SetBackwards(dialog.Direction() == 1);
        options.SetCaseSensitive(dialog.cbSearchCaseSensitive->isChecked());
        options.SetFromCaret(dialog.cbSearchFromCursor->isChecked());
        options.SetSelectionOnly(dialog.cbSearchSelectedOnly->isChecked());
        options.SetWholeWords(dialog.cbSearchWholeWords->isChecked());
        options.SetText(dialog.cbSearchText->currentText());
        options.SetTextHistory(TSearchOptions::JoinHistory(ComboEntries(dialog.cbSearchText)));
        options.SetRegular(dialog.cbSearchRegular->isChecked());
        if (auto* replace = dynamic_cast<TDialogReplaceText*>(&dialog)) {
            options.SetReplaceText(replace->cbReplaceText->currentText());
            options.SetReplaceTextHistory(
                TSearchOptions::JoinHistory(ComboEntries(replace->cbReplaceText)));
        }
        // An empty search text stores the settings without searching. After a search, from-caret
        // is set so the next search continues from where this one stopped.
        if (!options.Text().isEmpty()) {
            Search(page, dialog.IsReplace(), options.Backwards());
            options.SetFromCaret(true);
        }
    }
    options.Save();
}

void TFindCommands::ShowFindDialog(bool replace)
{
    TPageSource* page = m_pages.ActiveTextPage();
    if (!page)
        return;
    std::unique_ptr<TDialogSearchText> dialog;
    if (replace)
        dialog = std::make_unique<TDialogReplaceText>(m_window);
    else
        dialog = std::make_unique<TDialogSearchText>(m_window);
    FillDialog(*dialog, *page);
    // Find and Replace share this placement key, so both open where either was last placed.
    const int result = Run(*dialog, QStringLiteral("DialogSearchText\\"));
    // The page may have gone while the dialog ran.
    if (TPageSource* active = m_pages.ActiveTextPage(); active == page)
        DialogClosed(*dialog, result, *page);
    else
        GetApplicationOptions().Search().Save();
}

void TFindCommands::ShowRegularDialog()
{
    TSearchOptions& options = GetApplicationOptions().Search();
    // The page text is fetched at each Find, so a page switch while the dialog is open is searched
    // on the next Find. An empty byte array stands for no page.
    TDialogSearchRegular dialog(
        [this]() -> QByteArray {
            const TPageSource* page = m_pages.ActiveTextPage();
            return page ? page->Buffer().Utf8Text().toByteArray() : QByteArray();
        },
        m_window);
    dialog.cbSearchText->addItems(TSearchOptions::HistoryLines(options.TextHistory()));
    // The result is ignored, so the combo's entries become the history however the dialog was
    // closed.
    Run(dialog, QStringLiteral("DialogSearchRegular\\"));
    options.SetTextHistory(TSearchOptions::JoinHistory(ComboEntries(dialog.cbSearchText)));
}
