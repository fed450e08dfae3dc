/*
 * Puts a look in force for the whole program: a light and a dark palette on the Fusion style, or
 * the style and palette the desktop gave before any theme. ApplyTheme resolves a name through
 * ThemeOrDefault, changes the style only when it differs, and installs a system-colour resolver
 * built from the palette before setting the palette itself. It then sends the palette change to
 * every existing widget and records the name that CurrentTheme reports. TThemeList applies a theme
 * on click or activation. TDialogThemes remembers the theme in force when it opens and puts it
 * back on any end but OK.
 */
#include "platform/wdgThemes.h"

#include "base/uLanguage.h"
#include "platform/uColors.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace
{
constexpr int cStrInterfaceStyle = 88;
constexpr int cStrDescription = 293;

constexpr char cFusion[] = "fusion";

// What the desktop gave the program before any theme was applied.
struct TDesktopLook {
    QString Style;
    QPalette Palette;
};

// The look is captured once, on the first call; ApplyTheme asks for it before it changes the style
// or palette, so the first theme applied cannot overwrite it.
const TDesktopLook& DesktopLook()
{
    static const TDesktopLook look{QApplication::style()->name(), QApplication::palette()};
    return look;
}

// The comparison ignores case, so a desktop style named "Fusion" also leaves the Desktop theme
// out.
bool DesktopOffered()
{
    return DesktopLook().Style.compare(QLatin1String(cFusion), Qt::CaseInsensitive) != 0;
}

// Empty until ApplyTheme stores the name of the theme it put in force.
QString& Current()
{
    static QString current;
    return current;
}

TColor Rgb(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}

// Averages each channel with integer division and leaves alpha at its default: (224,224,224) and
// (53,53,53) give (138,138,138).
QColor Mix(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Only the Active and Inactive groups change; the Disabled group keeps what it had.
void SetBoth(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// Strips accelerator ampersands, dots and colons from a menu caption, so "&Interface Style..."
// becomes "Interface Style".
QString PlainCaption(QString text)
{
    text.remove(u'&');
    text.remove(u'.');
    text.remove(u':');
    return text;
}
} // namespace

QStringList ThemeNames()
{
    QStringList names{QLatin1String(cThemeLight), QLatin1String(cThemeDark)};
    if (DesktopOffered())
        names.append(QLatin1String(cThemeDesktop));
    return names;
}

QString ThemeOrDefault(const QString& name)
{
    const QStringList names = ThemeNames();
    if (names.contains(name))
        return name;
    // An unknown or empty name falls back to Desktop where it is offered, and to Light otherwise.
    return DesktopOffered() ? QLatin1String(cThemeDesktop) : QLatin1String(cThemeLight);
}

bool IsDarkTheme(const QString& name)
{
    return name == QLatin1String(cThemeDark);
}

QPalette LightPalette()
{
    QStyle* fusion = QStyleFactory::create(QLatin1String(cFusion));
    // The style made only to read its palette is deleted at once; if the factory gives none, a
    // palette built from one grey stands in.
    QPalette palette = fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
    delete fusion;
    return palette;
}

QPalette DarkPalette()
{
    const QColor window(45, 45, 45);
    const QColor text(224, 224, 224);
    const QColor disabledText(122, 122, 122);
    // The constructor fills all three colour groups. The SetBoth calls below then override Active
    // and Inactive, and the explicit Disabled calls set the disabled group.
    QPalette palette(text, window, QColor(74, 74, 74), QColor(26, 26, 26), QColor(42, 42, 42), text,
                     QColor(255, 255, 255), QColor(30, 30, 30), window);
    SetBoth(palette, QPalette::Button, QColor(53, 53, 53));
    SetBoth(palette, QPalette::ButtonText, text);
    SetBoth(palette, QPalette::Midlight, QColor(62, 62, 62));
    SetBoth(palette, QPalette::Shadow, QColor(13, 13, 13));
    SetBoth(palette, QPalette::AlternateBase, QColor(38, 38, 38));
    SetBoth(palette, QPalette::ToolTipBase, QColor(60, 60, 60));
    SetBoth(palette, QPalette::ToolTipText, text);
    SetBoth(palette, QPalette::PlaceholderText, QColor(138, 138, 138));
    SetBoth(palette, QPalette::Highlight, QColor(42, 130, 218));
    SetBoth(palette, QPalette::HighlightedText, QColor(255, 255, 255));
    SetBoth(palette, QPalette::Link, QColor(108, 180, 255));
    SetBoth(palette, QPalette::LinkVisited, QColor(197, 138, 249));
    SetBoth(palette, QPalette::BrightText, QColor(255, 85, 85));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(74, 74, 74));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(48, 48, 48));
    // Fusion embosses disabled text with the light colour: on a dark window that only blurs it.
    palette.setColor(QPalette::Disabled, QPalette::Light, window);
    return palette;
}

TColor PaletteSystemColor(const QPalette& palette, int index)
{
    // Every role reads the Active group; only grey text, index 17, reads the Disabled group.
    const auto role = [&palette](QPalette::ColorRole r) {
        return Rgb(palette.color(QPalette::Active, r));
    };
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
        return role(QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
        return role(QPalette::Dark);
    case 2:  // active caption
    case 13: // selection
    case 29: // menu highlight
        return role(QPalette::Highlight);
    case 3: // inactive caption
        return role(QPalette::Mid);
    case 4:  // menu
    case 10: // active border
    case 11: // inactive border
    case 30: // menu bar
        return role(QPalette::Window);
    case 5: // window background
        return role(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return role(QPalette::Shadow);
    case 7:  // menu text
    case 19: // inactive caption text
        return role(QPalette::WindowText);
    case 8: // window text
        return role(QPalette::Text);
    case 9:  // caption text
    case 14: // selected text
        return role(QPalette::HighlightedText);
    case 16: // button shadow: between the text and the button face, so that it reads on both
        return Rgb(Mix(palette.color(QPalette::Active, QPalette::Text),
                       palette.color(QPalette::Active, QPalette::Button)));
    case 17: // grey text
        return Rgb(palette.color(QPalette::Disabled, QPalette::Text));
    case 18: // button text
        return role(QPalette::ButtonText);
    case 20: // button highlight
        return role(QPalette::Light);
    case 22: // 3D light
        return role(QPalette::Midlight);
    case 23: // tooltip text
        return role(QPalette::ToolTipText);
    case 24: // tooltip background
        return role(QPalette::ToolTipBase);
    case 26: // hot light
        return role(QPalette::Link);
    // Indices without a palette role here keep their classic values.
    default:
        return ClassicSystemColor(index);
    }
}

QString ApplyTheme(const QString& name)
{
    const TDesktopLook& desktop = DesktopLook();
    const QString theme = ThemeOrDefault(name);
    const bool own = theme != QLatin1String(cThemeDesktop);
    const QString styleName = own ? QString::fromLatin1(cFusion) : desktop.Style;
    // The style is swapped only when its name differs, ignoring case; if the factory cannot create
    // it, the old style stays.
    if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0)
        if (QStyle* style = QStyleFactory::create(styleName))
            QApplication::setStyle(style);
    // The Desktop theme restores the palette captured at the first call, not a palette built here.
    const QPalette palette = !own                 ? desktop.Palette
                             : IsDarkTheme(theme) ? DarkPalette()
                                                  : LightPalette();
    // The system colours first: a window that hears of the new palette resolves them anew.
    SetSystemColorResolver([palette](int index) { return PaletteSystemColor(palette, index); });
    QApplication::setPalette(palette);
    // Qt passes the palette on to the widgets only while its event loop runs: the windows that
    // exist are told here, so that a theme applied outside it reaches them too.
    QEvent change(QEvent::ApplicationPaletteChange);
    // sendEvent delivers at once, so each existing widget has the new palette and colours before
    // ApplyTheme returns.
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &change);
    // The name is recorded last, after the style, colours and palette are in force.
    Current() = theme;
    return theme;
}

QString CurrentTheme()
{
    return Current();
}

// ---------------------------------------------------------------------------------------------

TThemeList::TThemeList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbThemes"));
    addItems(ThemeNames());
    SelectCurrent();
    // Clicking the theme already in force does nothing; otherwise the name ApplyTheme returns is
    // emitted, which is the resolved one.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item || item->text() == CurrentTheme())
            return;
        emit ThemeChosen(ApplyTheme(item->text()));
    });
    // The keyboard chooses as a click does.
    connect(this, &QListWidget::itemActivated, this, &QListWidget::itemClicked);
}

void TThemeList::SelectCurrent()
{
    // The selection is cleared when the theme in force is not in the list, as before any theme was
    // applied.
    const QList<QListWidgetItem*> found = findItems(CurrentTheme(), Qt::MatchExactly);
    setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

// The theme in force when the dialog opens is kept, so that any end but OK can restore it.
TDialogThemes::TDialogThemes(QWidget* parent)
    : TDialogSimple(PlainCaption(LanguageText(cStrInterfaceStyle)), LanguageText(cStrDescription),
                    parent)
    , m_before(CurrentTheme())
{
    setObjectName(QStringLiteral("dlgThemes"));
    lbThemes = new TThemeList(this);
    Panel()->addWidget(lbThemes, 1);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    AddOkCancelButtons(ok, cancel);
    resize(360, 280);
}

// Returns the theme in force, which a click has already applied, not the list's selection.
QString TDialogThemes::Chosen() const
{
    return CurrentTheme();
}

void TDialogThemes::done(int result)
{
    // Restores only when a theme was in force at opening and another is in force now.
    if (result != cResultOk && !m_before.isEmpty() && CurrentTheme() != m_before)
        ApplyTheme(m_before);
    TDialogSimple::done(result);
}
