#pragma once

// The one container of all option groups. Every other part of the program reaches a group
// through GetApplicationOptions(). Creating the container reads nothing: each group is loaded
// when its user asks.

#include "options/uAutoCorrectOptions.h"
#include "options/uColorOptions.h"
#include "options/uConsoleOptions.h"
#include "options/uEditorOptions.h"
#include "options/uGeneralOptions.h"
#include "options/uHexEditorOptions.h"
#include "options/uPrintOptions.h"
#include "options/uScriptsOptions.h"
#include "options/uSearchOptions.h"
#include "options/uSpellOptions.h"
#include "options/uTemplateOptions.h"

#include <memory>

class TApplicationOptions
{
public:
    // Creates the groups in this order: General, Editor, HexEditor, Gutter, Color, Template,
    // Console, Spell, Scripts, Print, AutoCorrector, Search; they are freed in reverse.
    TApplicationOptions();
    ~TApplicationOptions();
    TApplicationOptions(const TApplicationOptions&) = delete;
    TApplicationOptions& operator=(const TApplicationOptions&) = delete;

    TGeneralOptions& General() const { return *m_general; }
    TEditorOptions& Editor() const { return *m_editor; }
    THexEditorOptions& HexEditor() const { return *m_hexEditor; }
    TGutterOptions& Gutter() const { return *m_gutter; }
    TColorOptions& Color() const { return *m_color; }
    TTemplateOptions& Template() const { return *m_template; }
    TConsoleOptions& Console() const { return *m_console; }
    TSpellOptions& Spell() const { return *m_spell; }
    TScriptsOptions& Scripts() const { return *m_scripts; }
    TPrintOptions& Print() const { return *m_print; }
    TAutoCorrectorOptions& AutoCorrector() const { return *m_autoCorrector; }
    TSearchOptions& Search() const { return *m_search; }

private:
    // Declaration order is creation order.
    std::unique_ptr<TGeneralOptions> m_general;
    std::unique_ptr<TEditorOptions> m_editor;
    std::unique_ptr<THexEditorOptions> m_hexEditor;
    std::unique_ptr<TGutterOptions> m_gutter;
    std::unique_ptr<TColorOptions> m_color;
    std::unique_ptr<TTemplateOptions> m_template;
    std::unique_ptr<TConsoleOptions> m_console;
    std::unique_ptr<TSpellOptions> m_spell;
    std::unique_ptr<TScriptsOptions> m_scripts;
    std::unique_ptr<TPrintOptions> m_print;
    std::unique_ptr<TAutoCorrectorOptions> m_autoCorrector;
    std::unique_ptr<TSearchOptions> m_search;
};

// Created on the first call, freed when the program ends.
TApplicationOptions& GetApplicationOptions();
// Frees the container; the next GetApplicationOptions() creates a fresh one. For tests.
void ResetApplicationOptions();

// What a new text window does with its editor control: take the control's state as the
// defaults, load the editor group, resolve an automatic active-line colour, apply; then the
// same for the gutter group.
void ApplyOptionsToNewTextWindow(TEditorProperties& editor,
                                 TApplicationOptions& options = GetApplicationOptions());
// The colours an automatic active line and gutter background resolve to.
// After the system colours changed (another theme is in force): the editor sends its colours
// again, and an active line or gutter background that the store leaves automatic is worked out
// anew from the background; a colour the user chose stays.
void RefreshSystemColors(TEditorProperties& editor);
TColor AutoActiveLineColor(TColor background);
TColor AutoGutterColor(TColor background);
