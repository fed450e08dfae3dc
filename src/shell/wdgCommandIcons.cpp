/*
 * Maps each command to up to three icon-theme names in order of preference, and picks the
 * installed icon theme that supplies the command pictures. ChooseCommandIconTheme tests the
 * desktop theme and then the palette's fallback with IconThemeHasAll. That test switches the
 * process-wide QIcon theme and fallback through TThemeProbe for the length of the check and
 * restores both before returning, so choosing a theme never changes the current one.
 * ThemeCommandIcon reads from whatever theme is current when it is called. Themes that exist only
 * under the data folders are visible to these checks only after AddDataFolderIconPaths has added
 * their folders.
 */
#include "shell/wdgCommandIcons.h"
#include "base/uCommandNames.h"

#include <QStandardPaths>

namespace
{
// Entries give one or two names, and the Names slots left out are value-initialized to nullptr, so
// every lookup skips null names. Several commands share the same names, for example the twelve
// ActComm entries.
constexpr TCommandIcon cCommandIcons[] = {
    {cmd::actFileNew, {"document-new"}},
    {cmd::actFileOpen, {"document-open"}},
    {cmd::actFileSave, {"document-save"}},
    {cmd::actFileSaveAs, {"document-save-as"}},
    {cmd::actFileSaveAll, {"document-save-all"}},
    {cmd::actFileClose, {"document-close"}},
    {cmd::actFileCloseAll, {"window-close"}},
    {cmd::actFileStat, {"document-properties"}},
    {cmd::actFilePrint, {"document-print"}},
    {cmd::actFilePrintPreview, {"document-print-preview"}},
    {cmd::actFileExit, {"application-exit"}},
    {cmd::actOpenContainFolder, {"folder-open", "document-open-folder"}},
    {cmd::actEditUndo, {"edit-undo"}},
    {cmd::actEditRedo, {"edit-redo"}},
    {cmd::actEditCut, {"edit-cut"}},
    {cmd::actEditCopy, {"edit-copy"}},
    {cmd::actEditPaste, {"edit-paste"}},
    {cmd::actEditDelete, {"edit-delete"}},
    {cmd::actEditSelectAll, {"edit-select-all"}},
    {cmd::actEditSort, {"view-sort-ascending"}},
    {cmd::actEditCalc, {"accessories-calculator"}},
    {cmd::actEditInsertCharacter, {"character-set", "format-text-symbol"}},
    {cmd::actEditFind, {"edit-find"}},
    {cmd::actEditReplace, {"edit-find-replace"}},
    {cmd::actEditGotoLine, {"go-jump"}},
    {cmd::actFormatUpperCase, {"format-text-uppercase"}},
    {cmd::actFormatLowerCase, {"format-text-lowercase"}},
    {cmd::actFormatOptions, {"preferences-system", "configure"}},
    {cmd::actFormatOptionsEditor, {"preferences-desktop-font"}},
    {cmd::actFormatSpellChecker, {"tools-check-spelling"}},
    {cmd::actFormatFullScreen, {"view-fullscreen"}},
    {cmd::actFormatAlwaysTop, {"window-keep-above", "window-pin"}},
    {cmd::actFormatWordWrap, {"format-text-wrap", "text-wrap"}},
    {cmd::actFormatShowGutter, {"view-split-left-right"}},
    {cmd::actFormatLineNum, {"format-list-ordered"}},
    {cmd::actFormatSpecChar, {"format-text-symbol"}},
    {cmd::actFormatAutoDown, {"format-text-direction-ltr"}},
    {cmd::actFormatColumnMode, {"select-rectangular"}},
    {cmd::actHighlighter, {"format-text-color"}},
    {cmd::actViewCodeFolding, {"code-block"}},
    {cmd::actViewIndentGuides, {"format-indent-more"}},
    {cmd::actViewIncFont, {"zoom-in"}},
    {cmd::actViewDecFont, {"zoom-out"}},
    {cmd::actViewRuler, {"measure"}},
    {cmd::actViewAsHexText, {"document-swap"}},
    {cmd::actProjectNew, {"project-development-new-template", "document-new"}},
    {cmd::actProjectAdd, {"list-add"}},
    {cmd::actProjectRemove, {"list-remove"}},
    {cmd::actSync, {"folder-sync", "view-refresh"}},
    {cmd::actHelpTessary, {"help-contents"}},
    {cmd::actHelpAbout, {"help-about"}},
    {cmd::actSVNCommit, {"vcs-commit", "svn-commit"}},
    {cmd::actSVNUpdate, {"vcs-pull", "vcs-update-cvs-cervisia"}},
    {cmd::actSVNRevert, {"document-revert"}},
    {cmd::actSVNDiff, {"vcs-diff"}},
    {cmd::actSVNShowLog, {"view-history"}},
    {cmd::actSVNRepoBrowser, {"view-catalog", "folder-open"}},
    {cmd::actSVNHelp, {"help-contents"}},
    {cmd::actSVNAbout, {"help-about"}},
    {cmd::actHTMLBrowse, {"internet-web-browser", "globe"}},
    {cmd::actHTMLBold, {"format-text-bold"}},
    {cmd::actHTMLItalic, {"format-text-italic"}},
    {cmd::actHTMLUnderline, {"format-text-underline"}},
    {cmd::actHTMLAlignLeft, {"format-justify-left"}},
    {cmd::actHTMLAlignCenter, {"format-justify-center"}},
    {cmd::actHTMLAlignRight, {"format-justify-right"}},
    {cmd::actHTMLAlignJustify, {"format-justify-fill"}},
    {cmd::actHTMLIndents, {"format-indent-more"}},
    {cmd::actFormatTitleCase, {"format-text-capitalize"}},
    {cmd::actFormatToggleCase, {"format-text-subscript"}},
    {cmd::actFormatBrack, {"code-context"}},
    {cmd::actEditHTMLText, {"text-plain"}},
    {cmd::actEditBeautyHTML, {"text-html"}},
    {cmd::actEditTabToSpace, {"format-indent-less"}},
    {cmd::actEditSpaceToTabs, {"format-indent-more"}},
    {cmd::actEditInsertColor, {"color-picker"}},
    {cmd::actHTMLBullets, {"format-list-unordered"}},
    {cmd::actHTMLNumbering, {"format-list-ordered"}},
    {cmd::actHTMLAnchor, {"anchor"}},
    {cmd::actHTMLComment, {"edit-comment"}},
    {cmd::actHTMLImage, {"insert-image"}},
    {cmd::actHTMLForegroudColor, {"format-text-color"}},
    {cmd::actHTMLForm, {"view-form"}},
    {cmd::actHTMLButton, {"insert-button"}},
    {cmd::actHTMLTextField, {"text-field"}},
    {cmd::actHTMLPasswordField, {"password-show-on"}},
    {cmd::actHTMLHidden, {"view-hidden"}},
    {cmd::actHTMLTextArea, {"insert-text"}},
    {cmd::actHTMLCheckBox, {"checkbox"}},
    {cmd::actHTMLRadionButton, {"radio"}},
    {cmd::actHTMLImageButton, {"image-x-generic"}},
    {cmd::ActComm_F1, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F2, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F3, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F4, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F5, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F6, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F7, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F8, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F9, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F10, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F11, {"system-run", "media-playback-start"}},
    {cmd::ActComm_F12, {"system-run", "media-playback-start"}},
    {cmd::actFormatRunConsole, {"media-playback-start"}},
    {cmd::actFormatStopConsole, {"process-stop"}},
    {cmd::actViewConsole, {"utilities-terminal"}},
};

// Sets the theme for the lookups of its lifetime, fallback included, and puts both back after.
class TThemeProbe
{
public:
    // The current theme and fallback are copied before they are overwritten, so the destructor can
    // put them back.
    explicit TThemeProbe(const QString& theme)
        : m_theme(QIcon::themeName())
        , m_fallback(QIcon::fallbackThemeName())
    {
        QIcon::setThemeName(theme);
        // The fallback is set to the probed theme too, because QIcon::hasThemeIcon also searches
        // the fallback theme. Otherwise a name the probed theme lacks could still be found in the
        // old fallback, and the check would pass.
        QIcon::setFallbackThemeName(theme);
    }
    // Runs on every return path of IconThemeHasAll, including the early false, so the global theme
    // is restored however the check ends.
    ~TThemeProbe()
    {
        QIcon::setThemeName(m_theme);
        QIcon::setFallbackThemeName(m_fallback);
    }
    // Copying is disabled because two copies would each restore the saved names.
    TThemeProbe(const TThemeProbe&) = delete;
    TThemeProbe& operator=(const TThemeProbe&) = delete;

private:
    // The theme name and fallback name in effect before the probe.
    QString m_theme;
    QString m_fallback;
};

// True when the theme now current has at least one of the entry's names. With {"folder-open",
// "document-open-folder"}, a theme holding only the second name still passes.
bool ThemeHasOne(const TCommandIcon& icon)
{
    for (const char* name : icon.Names)
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return true;
    return false;
}
} // namespace

// The span covers the static table, so it stays valid for the program's lifetime.
std::span<const TCommandIcon> CommandIcons()
{
    return cCommandIcons;
}

// An empty name fails at once without probing, so ChooseCommandIconTheme moves on to the fallback.
// An empty icons span yields true for any non-empty theme, and the first entry the theme has no
// picture for ends the scan with false.
bool IconThemeHasAll(const QString& theme, std::span<const TCommandIcon> icons)
{
    if (theme.isEmpty())
        return false;
    // Lives to the end of the function; every hasThemeIcon call in the loop sees only the probed
    // theme.
    const TThemeProbe probe(theme);
    for (const TCommandIcon& icon : icons)
        if (!ThemeHasOne(icon))
            return false;
    return true;
}

void AddDataFolderIconPaths()
{
    // Existing paths keep their order and priority; data folders not yet present are appended
    // after them, and duplicates are skipped.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : folders)
        if (!paths.contains(folder))
            paths.append(folder);
    // The search paths are written back only when a folder was actually added.
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
}

// Returns a name only; the caller must make it the current theme before calling ThemeCommandIcon.
// For example, on a dark palette where the desktop theme lacks "measure", "breeze-dark" is tried
// next.
QString ChooseCommandIconTheme(const QString& desktopTheme, bool darkPalette,
                               std::span<const TCommandIcon> icons)
{
    if (IconThemeHasAll(desktopTheme, icons))
        return desktopTheme;
    const QString fallback = darkPalette ? QStringLiteral("breeze-dark") : QStringLiteral("breeze");
    if (IconThemeHasAll(fallback, icons))
        return fallback;
    // When neither theme is complete, desktopTheme is returned, even if it is empty.
    return desktopTheme;
}

// The same test as ThemeHasOne, but it returns the first name's icon from the current theme and
// its fallbacks, or a null QIcon when the theme has none of the names.
QIcon ThemeCommandIcon(const TCommandIcon& icon)
{
    for (const char* name : icon.Names)
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    return {};
}
