/*
 * Owns the one options container and puts the editor and gutter groups into editor controls. The
 * container sits in a holder that is created on first use. The constructor builds all twelve
 * groups at once and then hands the general group to ConnectWebVersions. GetApplicationOptions
 * creates the container on its first call, and ResetApplicationOptions throws it away. A new text
 * window's editor goes through read, load, resolve, apply. When system colours change,
 * RefreshSystemColors sends the same colours again. In both paths an automatic active-line or
 * gutter colour is blended from the editor background with clBtnFace.
 */
#include "options/uApplicationOptions.h"

TApplicationOptions::TApplicationOptions()
    : m_general(std::make_unique<TGeneralOptions>())
    , m_editor(std::make_unique<TEditorOptions>())
    , m_hexEditor(std::make_unique<THexEditorOptions>())
    , m_gutter(std::make_unique<TGutterOptions>())
    , m_color(std::make_unique<TColorOptions>())
    , m_template(std::make_unique<TTemplateOptions>())
    , m_console(std::make_unique<TConsoleOptions>())
    , m_spell(std::make_unique<TSpellOptions>())
    , m_scripts(std::make_unique<TScriptsOptions>())
    , m_print(std::make_unique<TPrintOptions>())
    , m_autoCorrector(std::make_unique<TAutoCorrectorOptions>())
    , m_search(std::make_unique<TSearchOptions>())
{
    ConnectWebVersions(*m_general);
}

TApplicationOptions::~TApplicationOptions() = default;

namespace
{
// A user-provided constructor makes this a dynamic initialisation at the first call, after the
// settings store exists, so the container is destroyed before the store its groups write to.
struct TOptionsHolder {
    TOptionsHolder() {}
    std::unique_ptr<TApplicationOptions> Options;
};

TOptionsHolder& Holder()
{
    // Calling the store before the holder's static is built makes the store finish construction
    // first. Statics are destroyed in reverse order of their construction completing.
    TSettingsStore::Instance();
    static TOptionsHolder holder;
    return holder;
}
} // namespace

TApplicationOptions& GetApplicationOptions()
{
    TOptionsHolder& holder = Holder();
    // A null pointer, either before the first call or after ResetApplicationOptions, leads to a
    // new container whose groups have not loaded anything yet.
    if (!holder.Options)
        holder.Options = std::make_unique<TApplicationOptions>();
    return *holder.Options;
}

void ResetApplicationOptions()
{
    Holder().Options.reset();
}

TColor AutoActiveLineColor(TColor background)
{
    return BlendColor(background, clBtnFace, 80);
}

TColor AutoGutterColor(TColor background)
{
    return BlendColor(background, clBtnFace, 60);
}

void ApplyOptionsToNewTextWindow(TEditorProperties& editor, TApplicationOptions& options)
{
    TEditorOptions& editorOptions = options.Editor();
    // Reading the control first gives the control's current state as the value wherever the store
    // holds nothing. Load then overwrites only what is stored.
    editorOptions.ReadFromEditor(editor);
    editorOptions.Load();
    // This check comes after Load, so a stored background, not the control's, feeds the blend.
    if (editorOptions.ActiveLine() == clAutomatic)
        editorOptions.SetActiveLine(AutoActiveLineColor(editorOptions.Background()));
    editorOptions.ApplyToEditor(editor);

    TGutterOptions& gutter = options.Gutter();
    gutter.ReadFromEditor(editor);
    gutter.Load();
    if (gutter.Background() == clAutomatic)
        gutter.SetBackground(AutoGutterColor(editorOptions.Background()));
    gutter.ApplyToEditor(editor);
    // The auto-correction group follows here once it exists.
}

void RefreshSystemColors(TEditorProperties& editor)
{
    // Fresh groups: their defaults, then what the store holds, tell whether a colour is automatic.
    TEditorOptions stored;
    stored.Load();
    TGutterOptions storedGutter;
    storedGutter.Load();
    // Each setter is given its current value, which makes the control take every colour and font
    // again under the new system colours.
    editor.SetFont(editor.Font());
    editor.SetColor(editor.Color());
    editor.SetActiveLineColor(stored.ActiveLine() == clAutomatic
                                  ? AutoActiveLineColor(editor.Color())
                                  : editor.ActiveLineColor());
    editor.SetSelectedForeground(editor.SelectedForeground());
    editor.SetSelectedBackground(editor.SelectedBackground());
    editor.SetRightEdgeColor(editor.RightEdgeColor());
    editor.SetFoldBarBackground(editor.FoldBarBackground());
    editor.SetGutterFont(editor.GutterFont());
    editor.SetGutterColor(storedGutter.Background() == clAutomatic ? AutoGutterColor(editor.Color())
                                                                   : editor.GutterColor());
}
