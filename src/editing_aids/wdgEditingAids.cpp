/*
 * Puts the typing aids of the active text window together: Start loads the template,
 * auto-correction and spelling groups, and SetActiveForm then moves the SCN_CHARADDED connection
 * and the viewport's event filter to the new window's editor and loads the completion lists for
 * its scheme. Each character typed reaches CharAdded, which either shows a cut completion list
 * again or corrects the word that the character ends; m_correcting keeps the replacement from
 * starting another correction. All positions handed to the editor are UTF-8 byte offsets, so any
 * length taken from a QString is turned back into bytes first. LoadCompletionFor reads
 * m_installFolder, which only Start sets. A spelling marker is made on first use as a named child
 * of each editor.
 */
#include "editing_aids/wdgEditingAids.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"
#include "documents/frmSource.h"
#include "documents/uPageSource.h"
#include "editing_aids/uAutoCorrect.h"
#include "editing_aids/uTemplateExpander.h"
#include "editing_aids/wdgSpellMarker.h"
#include "options/dmHL.h"
#include "options/uApplicationOptions.h"
#include "platform/uDesktop.h"
#include "platform/wdgSourceEditor.h"

#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>

namespace
{
// The shipped auto-correction list, for a user who has stored none.
constexpr char cAutoCorrectFile[] = "autocorrect.lst";
// Suggestions the spelling popup considers at most.
constexpr int cSuggestionLimit = 20;
// Entries the completion list shows at most: the editor's list box fills itself an entry at a
// time (10,000 entries take a quarter of a second), so a longer match is cut here and shown again,
// narrowed, as the user types on.
constexpr qsizetype cCompletionShownAtMost = 300;
// Where a spelling marker hangs on its editor.
constexpr char cMarkerName[] = "SpellMarker";

// Any scheme name that holds "stylesheet", in any case, counts; the answer tells
// CompletionPrefixBefore which kind of prefix to take.
bool IsStyleSheetScheme(const QString& name)
{
    return name.contains(QLatin1String("Stylesheet"), Qt::CaseInsensitive);
}
} // namespace

TEditingAids::TEditingAids(TApplicationOptions& options, QWidget* parentWidget)
    : QObject(parentWidget)
    , m_options(options)
    , m_parentWidget(parentWidget)
    , m_templateMenu(new QMenu(parentWidget))
    , m_spellMenu(new QMenu(parentWidget))
    , m_spell(options.Spell())
    // Without a player the correction beeps instead of passing in silence.
    , m_playSound([](const QString& path) {
        if (!PlaySoundFile(path))
            MessageBeep();
    })
{
    m_templateMenu->setObjectName(QStringLiteral("popTemplates"));
    m_spellMenu->setObjectName(QStringLiteral("popSpell"));
}

TEditingAids::~TEditingAids() = default;

void TEditingAids::Start(const QString& installFolder)
{
    // Kept for LoadCompletionFor, which loads the completion lists from this folder later.
    m_installFolder = installFolder;
    TTemplateOptions& templates = m_options.Template();
    templates.Load();
    templates.LoadTemplateFile(TTemplateOptions::TemplateFilePath(installFolder));
    // The menu is built after both template loads, so it lists what they produced.
    RebuildTemplateMenu();

    TAutoCorrectorOptions& corrector = m_options.AutoCorrector();
    corrector.Load();
    // The shipped list is read only when the user has no stored items; when the read fails (ok
    // false), the list is left as it is.
    if (!corrector.ItemsStored()) {
        bool ok = false;
        const QStringList lines =
            ReadProgramTextLines(installFolder + QLatin1String(cAutoCorrectFile), &ok);
        if (ok)
            corrector.SetItems(ParseAutoCorrectList(lines));
    }

    TSpellOptions& spell = m_options.Spell();
    spell.Load();
    // Spelling that is not in use has its switch cleared as well, so the group never holds both.
    if (spell.NotUse())
        spell.SetEnabled(false);
    m_spell.Start(installFolder);
    // Dictionaries are loaded only when spelling is on; SetSpellingOn loads them when it is
    // switched on later.
    if (SpellingOn())
        m_spell.EnsureLanguageDictionaries();
}

void TEditingAids::SetActiveForm(TFormSource* form)
{
    m_form = form;
    TSourceEditor* editor = form ? &form->Editor() : nullptr;
    // The connection and filter are moved only when the editor changes, so calling this again with
    // the same window never connects CharAdded twice.
    if (editor != m_corrected) {
        if (m_corrected) {
            // A null slot removes every SCN_CHARADDED connection from the old editor to this
            // object.
            disconnect(m_corrected, &QsciScintillaBase::SCN_CHARADDED, this, nullptr);
            m_corrected->viewport()->removeEventFilter(this);
        }
        m_corrected = editor;
        if (editor) {
            connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, &TEditingAids::CharAdded);
            editor->viewport()->installEventFilter(this);
        }
    }
    // This runs even when the editor is unchanged, so the marker follows the current spelling
    // switch and the completion lists follow the page's scheme.
    if (form) {
        if (TSpellMarker* marker = MarkerOf(*form))
            marker->SetActive(SpellingOn());
        LoadCompletionFor(form);
    }
}

TSourceEditor* TEditingAids::CorrectedEditor() const
{
    return m_corrected;
}

// ---- Templates

bool TEditingAids::CompleteTemplate(TFormSource& form)
{
    TSourceEditor& editor = form.Editor();
    const TTemplateOptions& templates = m_options.Template();
    // CaretLine() - 1 gives the index LineText takes, the same conversion ShowCompletion makes for
    // LinePosition.
    return ExpandTemplateAtCaret(editor, editor.LineText(editor.CaretLine() - 1),
                                 templates.Templates(), templates.CaseSensitive(),
                                 form.Page().HighlighterIndex());
}

bool TEditingAids::InsertTemplate(TFormSource& form, const QString& name)
{
    return InsertTemplateAtCaret(form.Editor(), m_options.Template().Templates(), name);
}

void TEditingAids::RebuildTemplateMenu()
{
    m_templateMenu->clear();
    const QList<TCodeTemplate>& templates = m_options.Template().Templates();
    // The item's action captures the template's name rather than its index, and it checks m_form
    // because the window may have gone by the time it is chosen.
    for (int i = 0; i < templates.size(); ++i) {
        QAction* item = m_templateMenu->addAction(templates[i].Name);
        item->setData(i);
        const QString name = templates[i].Name;
        connect(item, &QAction::triggered, this, [this, name] {
            if (m_form)
                InsertTemplate(*m_form, name);
        });
    }
}

void TEditingAids::ShowTemplateMenu(TFormSource& form)
{
    // The menu's actions insert into m_form, so it is pointed at this window even when that window
    // is not the active one.
    m_form = &form;
    if (!m_templateMenu->isEmpty())
        m_templateMenu->popup(form.Editor().CaretGlobalPosition());
}

// ---- Code completion

void TEditingAids::LoadCompletionFor(TFormSource* form)
{
    // No window gives -1; m_completionScheme starts at -2, so the first call always loads, even
    // for no window.
    const int scheme = form ? form->Page().HighlighterIndex() : -1;
    if (scheme == m_completionScheme)
        return;
    m_completionScheme = scheme;
    m_completion.Load(m_installFolder, GetHighlighters().SchemeName(scheme));
}

bool TEditingAids::ShowCompletion(TFormSource& form)
{
    LoadCompletionFor(&form);
    if (m_completion.IsEmpty())
        return false;
    TSourceEditor& editor = form.Editor();
    const int line = editor.CaretLine() - 1;
    const qint64 caret = editor.CaretPosition();
    const qint64 lineStart = editor.LinePosition(line);
    // The line's text from its start up to the caret.
    const QString before = QString::fromUtf8(editor.Utf8Range(lineStart, caret));
    const QString prefix = CompletionPrefixBefore(before, before.size(),
                                                  IsStyleSheetScheme(m_completion.SchemeName()));
    QStringList entries = m_completion.Matching(prefix);
    if (entries.isEmpty())
        return false;
    // For example, 1,000 matches show the first 300 and set m_completionCut, which makes CharAdded
    // ask again as the word grows.
    m_completionCut = entries.size() > cCompletionShownAtMost;
    if (m_completionCut)
        entries.resize(cCompletionShownAtMost);
    // A byte position: a prefix "ab" with the caret at 10 gives 8, and "é" (two bytes in UTF-8)
    // gives 8 as well.
    m_completionStart = caret - prefix.toUtf8().size();
    // Only one handler is kept; each call replaces the previous one, which captured the editor it
    // was made for.
    disconnect(&editor, &TSourceEditor::CompletionChosen, this, nullptr);
    connect(&editor, &TSourceEditor::CompletionChosen, this, [this, &editor](const QString& shown) {
        const qint64 caretNow = editor.CaretPosition();
        // A start of -1 (already used) or one beyond the caret (the caret went back) leaves the
        // text alone.
        if (m_completionStart < 0 || m_completionStart > caretNow)
            return;
        // The typed prefix is replaced by the insert text of the entry shown, and the start is
        // cleared so a second choice does nothing.
        editor.ReplaceRange(m_completionStart, caretNow, m_completion.InsertTextOf(shown).toUtf8());
        m_completionStart = -1;
    });
    editor.ShowCompletionList(entries);
    return true;
}

// ---- Auto-correction

void TEditingAids::CharAdded(int character)
{
    // A cut completion list is shown again for the longer word.
    if (m_completionCut && m_form && &m_form->Editor() == m_corrected &&
        m_corrected->isListActive() && character < 0x10000 &&
        IsAutoCorrectWordChar(QChar(char16_t(character)))) {
        // The list is matched again with the longer prefix; since the character is a word
        // character, no correction would have followed anyway.
        ShowCompletion(*m_form);
        return;
    }
    const TAutoCorrectorOptions& corrector = m_options.AutoCorrector();
    // m_correcting stops the text that ReplaceRange inserts from starting another correction.
    if (m_correcting || !corrector.Enabled() || !m_corrected || m_corrected->IsReadOnly())
        return;
    // Only a character outside a word ends one; characters beyond U+FFFF do not fit one QChar and
    // never trigger a correction.
    if (character >= 0x10000 || IsAutoCorrectWordChar(QChar(char16_t(character))))
        return;
    // After a line break the caret is already on the new line, so the word to correct ends on the
    // line before.
    CorrectWordBeforeCaret(character == '\n' || character == '\r' ? cbAfterLineBreak
                                                                  : cbAfterTypedCharacter);
}

void TEditingAids::CorrectWordBeforeCaret(TCorrectionPoint point)
{
    // Both callers, CharAdded and eventFilter, check that m_corrected is set.
    TSourceEditor& editor = *m_corrected;
    const TAutoCorrectorOptions& corrector = m_options.AutoCorrector();
    qint64 end = editor.CaretPosition();
    int line = editor.LineOfPosition(end);
    if (point == cbAfterLineBreak) {
        if (line == 0)
            return;
        --line;
        end = editor.LineEndPosition(line);
    } else if (point == cbAfterTypedCharacter && end > 0) {
        // Back over the character just typed (any length in UTF-8).
        const qint64 lineStart = editor.LinePosition(line);
        const QString typed = QString::fromUtf8(editor.Utf8Range(lineStart, end));
        if (typed.isEmpty())
            return;
        // A surrogate pair is two UTF-16 units: for "ab," last is 2 and end becomes lineStart + 2
        // bytes.
        const qsizetype last = typed.size() - (typed.back().isLowSurrogate() ? 2 : 1);
        end = lineStart + typed.left(last).toUtf8().size();
    }
    const qint64 lineStart = editor.LinePosition(line);
    const QString text = QString::fromUtf8(editor.Utf8Range(lineStart, end));
    const auto correction =
        CorrectionBefore(text, text.size(), corrector.Items(), corrector.Flags());
    // No match, or a match already equal to its correction, gives no replacement and no sound.
    if (!correction || correction->Text == text.mid(correction->Start, correction->Length))
        return;
    // Correction offsets count UTF-16 units of text and become bytes by encoding what lies before
    // them: in "été teh" a Start of 4 covers "été ", which is 6 bytes.
    const qint64 start = lineStart + text.left(correction->Start).toUtf8().size();
    const qint64 stop = start + text.mid(correction->Start, correction->Length).toUtf8().size();
    m_correcting = true;
    editor.ReplaceRange(start, stop, correction->Text.toUtf8());
    m_correcting = false;
    AfterCorrection();
}

void TEditingAids::AfterCorrection()
{
    const TAutoCorrectorOptions& corrector = m_options.AutoCorrector();
    // The beep and the sound file are separate switches; the file is played only when it exists.
    if (corrector.IsBeep())
        MessageBeep();
    if (corrector.IsPlaySound() && QFileInfo(corrector.SoundFilePath()).isFile())
        m_playSound(corrector.SoundFilePath());
    emit Corrected();
}

bool TEditingAids::PlaySoundFile(const QString& path)
{
    // An absolute path: a name starting with "-" would be read as one of the player's options.
    const QString file = QFileInfo(path).absoluteFilePath();
    // The first player found in this order is started; if that start fails, no later player is
    // tried.
    for (const char* player : {"pw-play", "paplay", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(player));
        if (!program.isEmpty())
            return QProcess::startDetached(program, {file});
    }
    return false;
}

bool TEditingAids::CorrectAll(TFormSource& form)
{
    TSourceEditor& editor = form.Editor();
    // A read-only editor is left unchanged and false is returned.
    if (editor.IsReadOnly())
        return false;
    const TAutoCorrectorOptions& corrector = m_options.AutoCorrector();
    const QString text = QString::fromUtf8(editor.Utf8Text());
    const QString corrected = CorrectAllText(text, corrector.Items(), corrector.Flags());
    if (corrected == text)
        return false;
    // The whole text is replaced, so the caret and the top line are saved and put back to keep the
    // view where it was.
    const int line = editor.CaretLine();
    const int column = editor.CaretColumn();
    const int top = editor.TopLine();
    editor.SetUtf8Text(corrected.toUtf8());
    editor.SetCaret(line, column);
    editor.SetTopLine(top);
    return true;
}

// ---- Spelling

bool TEditingAids::SpellingAvailable() const
{
    return !m_options.Spell().NotUse();
}

bool TEditingAids::SpellingOn() const
{
    return SpellingAvailable() && m_options.Spell().Enabled();
}

TSpellMarker* TEditingAids::MarkerOf(TFormSource& form)
{
    if (!SpellingAvailable())
        return nullptr;
    TSourceEditor& editor = form.Editor();
    // The marker is looked up by name among the editor's direct children and made once per editor;
    // the editor owns it, so it goes with the editor.
    auto* marker =
        editor.findChild<TSpellMarker*>(QLatin1String(cMarkerName), Qt::FindDirectChildrenOnly);
    if (!marker) {
        marker = new TSpellMarker(editor, m_spell, &editor);
        marker->setObjectName(QLatin1String(cMarkerName));
        editor.SetSpellMarkStyle(m_options.Spell().Color(), m_options.Spell().Style());
    }
    return marker;
}

void TEditingAids::SetSpellingOn(TFormSource& form, bool on)
{
    // Nothing happens when spelling is not in use; otherwise the new state is saved at once.
    if (!SpellingAvailable())
        return;
    TSpellOptions& spell = m_options.Spell();
    spell.SetEnabled(on);
    spell.Save();
    if (on)
        m_spell.EnsureLanguageDictionaries();
    if (TSpellMarker* marker = MarkerOf(form))
        marker->SetActive(on);
}

void TEditingAids::ApplySpellStyle()
{
    // Only the editor of m_form is given the new style here.
    if (m_form)
        m_form->Editor().SetSpellMarkStyle(m_options.Spell().Color(), m_options.Spell().Style());
}

bool TEditingAids::ShowSpellingMenu(TFormSource& form, const QPoint& globalPos)
{
    TSourceEditor& editor = form.Editor();
    // With a selection, or with spelling off, the caller shows its normal popup.
    if (!SpellingOn() || editor.HasSelection())
        return false;
    // A negative position means there is no text under the point.
    const qint64 at = editor.PositionAtPoint(editor.viewport()->mapFromGlobal(globalPos));
    if (at < 0 || !editor.HasSpellMark(at))
        return false;
    // The underlined word around the point: the mark's extent.
    qint64 start = at;
    // The mark is followed byte by byte both ways; end is exclusive, so a mark over 10 to 14
    // clicked at 12 gives start 10 and end 15.
    while (start > 0 && editor.HasSpellMark(start - 1))
        --start;
    qint64 end = at;
    while (end < editor.Utf8Length() && editor.HasSpellMark(end))
        ++end;
    const QString word = QString::fromUtf8(editor.Utf8Range(start, end));
    if (word.trimmed().isEmpty())
        return false;

    m_spellMenu->clear();
    // The QPointer makes a suggestion chosen after the editor is gone do nothing.
    QPointer<TSourceEditor> target(&editor);
    QAction* ignore = m_spellMenu->addAction(QStringLiteral("&Ignore \"%1\"").arg(word));
    connect(ignore, &QAction::triggered, this, [this, word] { m_spell.IgnoreWord(word); });
    m_spellMenu->addSeparator();
    int maxDistance = 0;
    int maxLength = 0;
    // The tolerances follow from the word's length in UTF-16 units.
    TSpellChecker::SuggestionTolerances(int(word.size()), maxDistance, maxLength);
    const QStringList suggestions =
        m_spell.GetSuggestions(word, maxDistance, maxLength).mid(0, cSuggestionLimit);
    int shown = 0;
    for (const QString& suggestion : suggestions) {
        if (suggestion == word)
            continue;
        QAction* item = m_spellMenu->addAction(suggestion);
        ++shown;
        connect(item, &QAction::triggered, this, [target, start, end, word, suggestion] {
            // The replacement runs only if the marked range still holds the same word, so text
            // that moved since the popup opened is not overwritten.
            if (!target || QString::fromUtf8(target->Utf8Range(start, end)) != word)
                return;
            target->ReplaceRange(start, end, suggestion.toUtf8());
        });
    }
    // The disabled placeholder keeps the popup from showing only the Ignore item.
    if (shown == 0)
        m_spellMenu->addAction(QStringLiteral("(No Suggestions)"))->setEnabled(false);
    m_spellMenu->popup(globalPos);
    return true;
}

bool TEditingAids::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles the press, so the word before the caret is
    // corrected while the caret is still where it was before the click.
    if (event->type() == QEvent::MouseButtonPress && m_corrected &&
        watched == m_corrected->viewport() &&
        m_options.AutoCorrector().HasFlag(acCorrectOnMouseDown) &&
        m_options.AutoCorrector().Enabled() && !m_corrected->IsReadOnly() && !m_correcting)
        CorrectWordBeforeCaret(cbAtCaret);
    // The press is never consumed; the editor still handles it.
    return QObject::eventFilter(watched, event);
}
