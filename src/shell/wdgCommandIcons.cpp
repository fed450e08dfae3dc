#include "shell/wdgCommandIcons.h"

#include <QStandardPaths>

namespace
{
constexpr TCommandIcon cCommandIcons[] = {
    {"actFileNew", {"document-new"}},
    {"actFileOpen", {"document-open"}},
    {"actFileSave", {"document-save"}},
    {"actFileSaveAs", {"document-save-as"}},
    {"actFileSaveAll", {"document-save-all"}},
    {"actFileClose", {"document-close"}},
    {"actFileCloseAll", {"window-close"}},
    {"actFileStat", {"document-properties"}},
    {"actFilePrint", {"document-print"}},
    {"actFilePrintPreview", {"document-print-preview"}},
    {"actFileExit", {"application-exit"}},
    {"actOpenContainFolder", {"folder-open", "document-open-folder"}},
    {"actEditUndo", {"edit-undo"}},
    {"actEditRedo", {"edit-redo"}},
    {"actEditCut", {"edit-cut"}},
    {"actEditCopy", {"edit-copy"}},
    {"actEditPaste", {"edit-paste"}},
    {"actEditDelete", {"edit-delete"}},
    {"actEditSelectAll", {"edit-select-all"}},
    {"actEditSort", {"view-sort-ascending"}},
    {"actEditCalc", {"accessories-calculator"}},
    {"actEditInsertCharacter", {"character-set", "format-text-symbol"}},
    {"actEditFind", {"edit-find"}},
    {"actEditReplace", {"edit-find-replace"}},
    {"actEditGotoLine", {"go-jump"}},
    {"actFormatUpperCase", {"format-text-uppercase"}},
    {"actFormatLowerCase", {"format-text-lowercase"}},
    {"actFormatOptions", {"preferences-system", "configure"}},
    {"actFormatOptionsEditor", {"preferences-desktop-font"}},
    {"actFormatSpellChecker", {"tools-check-spelling"}},
    {"actFormatFullScreen", {"view-fullscreen"}},
    {"actFormatAlwaysTop", {"window-keep-above", "window-pin"}},
    {"actFormatWordWrap", {"format-text-wrap", "text-wrap"}},
    {"actFormatShowGutter", {"view-split-left-right"}},
    {"actFormatLineNum", {"format-list-ordered"}},
    {"actFormatSpecChar", {"format-text-symbol"}},
    {"actFormatAutoDown", {"format-text-direction-ltr"}},
    {"actFormatColumnMode", {"select-rectangular"}},
    {"actHighlighter", {"format-text-color"}},
    {"actViewCodeFolding", {"code-block"}},
    {"actViewIndentGuides", {"format-indent-more"}},
    {"actViewIncFont", {"zoom-in"}},
    {"actViewDecFont", {"zoom-out"}},
    {"actViewRuler", {"measure"}},
    {"actViewAsHexText", {"document-swap"}},
    {"actProjectAdd", {"list-add"}},
    {"actProjectRemove", {"list-remove"}},
    {"actHelpTessary", {"help-contents"}},
    {"actHelpAbout", {"help-about"}},
    {"actHTMLBrowse", {"internet-web-browser", "globe"}},
    {"actHTMLBold", {"format-text-bold"}},
    {"actHTMLItalic", {"format-text-italic"}},
    {"actHTMLUnderline", {"format-text-underline"}},
    {"actHTMLAlignLeft", {"format-justify-left"}},
    {"actHTMLAlignCenter", {"format-justify-center"}},
    {"actHTMLAlignRight", {"format-justify-right"}},
    {"actHTMLAlignJustify", {"format-justify-fill"}},
    {"actHTMLIndents", {"format-indent-more"}},
};

// Sets the theme for the lookups of its lifetime, fallback included, and puts both back after.
class TThemeProbe
{
public:
    explicit TThemeProbe(const QString& theme)
        : m_theme(QIcon::themeName())
        , m_fallback(QIcon::fallbackThemeName())
    {
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(theme);
    }
    ~TThemeProbe()
    {
        QIcon::setThemeName(m_theme);
        QIcon::setFallbackThemeName(m_fallback);
    }
    TThemeProbe(const TThemeProbe&) = delete;
    TThemeProbe& operator=(const TThemeProbe&) = delete;

private:
    QString m_theme;
    QString m_fallback;
};

bool ThemeHasOne(const TCommandIcon& icon)
{
    for (const char* name : icon.Names)
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return true;
    return false;
}
} // namespace

std::span<const TCommandIcon> CommandIcons()
{
    return cCommandIcons;
}

bool IconThemeHasAll(const QString& theme, std::span<const TCommandIcon> icons)
{
    if (theme.isEmpty())
        return false;
    const TThemeProbe probe(theme);
    for (const TCommandIcon& icon : icons)
        if (!ThemeHasOne(icon))
            return false;
    return true;
}

void AddDataFolderIconPaths()
{
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : folders)
        if (!paths.contains(folder))
            paths.append(folder);
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
}

QString ChooseCommandIconTheme(const QString& desktopTheme, bool darkPalette,
                               std::span<const TCommandIcon> icons)
{
    if (IconThemeHasAll(desktopTheme, icons))
        return desktopTheme;
    const QString fallback = darkPalette ? QStringLiteral("breeze-dark") : QStringLiteral("breeze");
    if (IconThemeHasAll(fallback, icons))
        return fallback;
    return desktopTheme;
}

QIcon ThemeCommandIcon(const TCommandIcon& icon)
{
    for (const char* name : icon.Names)
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    return {};
}
