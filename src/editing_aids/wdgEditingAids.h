#pragma once

// The typing aids of the text windows, in one object the main window owns: code templates (the
// expander and the template menu), code completion from the active scheme's lists,
// auto-correction while typing and on command, and spelling with its underline and popup.
//
// Auto-correction and spelling follow the active text window: SetActiveForm moves them.

#include "editing_aids/uCompletionLists.h"
#include "editing_aids/uSpellChecker.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
class QWidget;
class TApplicationOptions;
class TFormSource;
class TSourceEditor;
class TSpellMarker;

class TEditingAids : public QObject
{
    Q_OBJECT
public:
    // parentWidget owns the menus.
    TEditingAids(TApplicationOptions& options, QWidget* parentWidget);
    ~TEditingAids() override;

    // The start of the program: the template group and file, the auto-correction group (with
    // the shipped list for a user who has none), the spelling group and its dictionaries.
    void Start(const QString& installFolder);
    QString InstallFolder() const { return m_installFolder; }

    // The active text window changed (nullptr: none, or another kind of page).
    void SetActiveForm(TFormSource* form);
    TFormSource* ActiveForm() const { return m_form; }

    // ---- Templates
    // Expands the template named by the word before the caret; false when none was.
    bool CompleteTemplate(TFormSource& form);
    bool InsertTemplate(TFormSource& form, const QString& name);
    // The template menu, one item per template in list order; built again by RebuildTemplateMenu.
    QMenu* TemplateMenu() const { return m_templateMenu; }
    void RebuildTemplateMenu();
    void ShowTemplateMenu(TFormSource& form);

    // ---- Code completion
    const TCompletionLists& CompletionLists() const { return m_completion; }
    // Opens the completion list under the caret; false when the scheme has no list or nothing
    // matches the word before the caret. A long list shows its first entries and is shown again,
    // narrowed, as the word grows.
    bool ShowCompletion(TFormSource& form);

    // ---- Auto-correction
    // Correct All on the window's editor as one undo step; false when nothing changed.
    bool CorrectAll(TFormSource& form);
    // The editor auto-correction works in (the active text window's).
    TSourceEditor* CorrectedEditor() const;
    // What a correction while typing sounds like; replaced in tests.
    using TSoundPlayer = std::function<void(const QString& path)>;
    void SetSoundPlayer(TSoundPlayer player) { m_playSound = std::move(player); }
    // Plays a sound file with the desktop's player (pw-play, paplay or aplay, the first found on
    // the PATH), not waiting for it; false when none could be started. The program's own player
    // beeps then.
    static bool PlaySoundFile(const QString& path);

    // ---- Spelling
    TSpellChecker& Spelling() { return m_spell; }
    bool SpellingAvailable() const;
    // Switches spelling in the window on or off (the Spell Checker command); stores the state.
    void SetSpellingOn(TFormSource& form, bool on);
    bool SpellingOn() const;
    TSpellMarker* MarkerOf(TFormSource& form);
    // The spelling popup for a right click at a screen point: shown (true) when the word there is
    // underlined; otherwise the normal popup is the caller's.
    bool ShowSpellingMenu(TFormSource& form, const QPoint& globalPos);
    // The popup that ShowSpellingMenu filled (tests look into it).
    QMenu* SpellingMenu() const { return m_spellMenu; }
    // The colour or style of the underline changed.
    void ApplySpellStyle();

signals:
    // A word was corrected while typing.
    void Corrected();

protected:
    // A mouse press in the corrected editor corrects the word before the caret (the option).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CharAdded(int character);
    // Where the word to correct ends: at the caret, before the character just typed, or at the
    // end of the line before the caret's.
    enum TCorrectionPoint { cbAtCaret, cbAfterTypedCharacter, cbAfterLineBreak };
    void CorrectWordBeforeCaret(TCorrectionPoint point);
    void AfterCorrection();
    void LoadCompletionFor(TFormSource* form);

    TApplicationOptions& m_options;
    QWidget* m_parentWidget;
    QString m_installFolder;
    QPointer<TFormSource> m_form;
    QPointer<TSourceEditor> m_corrected;
    QMenu* m_templateMenu = nullptr; // a child of m_parentWidget
    QMenu* m_spellMenu = nullptr;    // a child of m_parentWidget
    TCompletionLists m_completion;
    int m_completionScheme = -2;
    qint64 m_completionStart = -1; // byte position of the completed word
    bool m_completionCut = false;  // the list shown holds only the first matches
    TSpellChecker m_spell;
    TSoundPlayer m_playSound;
    bool m_correcting = false;
};
