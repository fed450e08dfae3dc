/*
 * Reads and writes the code-template file and holds the template group's settings.
 * ParseTemplateText splits the file text into a preamble and templates, each headed by a "[name |
 * highlighter]" line, and TemplateListText writes the same form back; TemplateProblem rejects
 * names and bodies that would not survive that round trip. TTemplateOptions keeps the parsed list,
 * marks it changed on every edit, and SaveTemplates writes the file only while that mark is set.
 * LoadTemplateFile replaces the list from a file and then reloads the settings.
 */
#include "options/uTemplateOptions.h"

#include "base/uConfig.h"
#include "base/uProgramText.h"
#include "platform/uFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
const QString cCrLf = QStringLiteral("\r\n");

QString TemplateKey()
{
    return SettingsRoot() + QStringLiteral("Template\\");
}

bool IsBlank(QChar c)
{
    // Treats every code unit up to 32 as blank, which covers space and the control characters, tab
    // among them.
    return c.unicode() <= 32;
}

// The name runs from after the '[' to the first blank, and the rest, minus an optional '|' with
// surrounding spaces and a final ']', is the highlighter: "[for | 3]" gives name "for" and
// highlighter "3".
TCodeTemplate ParseHeader(const QString& line)
{
    TCodeTemplate t;
    qsizetype i = 1;
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    t.Name = line.mid(1, i - 1);
    while (i < line.size() && line[i] == u' ')
        ++i;
    if (i < line.size() && line[i] == u'|')
        ++i;
    while (i < line.size() && line[i] == u' ')
        ++i;
    t.Highlighter = line.mid(i);
    if (t.Highlighter.endsWith(u']'))
        t.Highlighter.chop(1);
    return t;
}
} // namespace

int TCodeTemplate::HighlighterIndex() const
{
    bool ok = false;
    const int index = Highlighter.toInt(&ok);
    // Text that is not a number, or a negative number, gives index 0.
    return ok && index >= 0 ? index : 0;
}

TTemplateList ParseTemplateText(const QString& text)
{
    // Splitting on LF alone, and then dropping a trailing CR from each line, accepts both LF and
    // CR LF files.
    QStringList lines = text.split(u'\n');
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TTemplateList list;
    QStringList preamble;
    QStringList body;
    bool inTemplate = false;
    // Stores the collected body in the template appended last; before the first header it only
    // clears the lines, so they are never attached to a template.
    const auto finish = [&] {
        if (inTemplate)
            list.Templates.last().Body = body.join(cCrLf);
        body.clear();
    };
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Any line starting with '[' opens a new template, even in the middle of a body, which is
        // why TemplateProblem refuses such body lines.
        if (line.startsWith(u'[')) {
            finish();
            list.Templates.append(ParseHeader(line));
            inTemplate = true;
        } else if (inTemplate) {
            body.append(line);
        } else {
            preamble.append(line);
        }
    }
    finish();
    list.Preamble = preamble.join(cCrLf);
    return list;
}

QString TemplateListText(const TTemplateList& list)
{
    QString text;
    // Each template is written as its header, its body and a CR LF, so the body "a\r\nb" becomes
    // "[x | 0]\r\na\r\nb\r\n" and parses back to the same body once the final empty line is
    // dropped.
    if (!list.Preamble.isEmpty())
        text = list.Preamble + cCrLf;
    for (const TCodeTemplate& t : list.Templates)
        text += QStringLiteral("[%1 | %2]\r\n%3\r\n").arg(t.Name, t.Highlighter, t.Body);
    return text;
}

QString TemplateProblem(const QString& name, const QString& body)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("A template needs a name.");
    if (std::any_of(trimmed.begin(), trimmed.end(), IsBlank))
        return QStringLiteral("A template name is one word: \"%1\" has blanks in it.").arg(trimmed);
    // CR LF is turned into LF before splitting, so the reported line number (counted from 1)
    // matches what the user sees.
    const QStringList lines = QString(body).replace(cCrLf, QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'['))
            return QStringLiteral("Line %1 of the code starts with \"[\": the template file would "
                                  "read it as the start of another template. Put a blank or "
                                  "another character before the \"[\".")
                .arg(i + 1);
    }
    return {};
}

TTemplateOptions::TTemplateOptions()
{
    SetOptionDefaults(Table());
}

TOptionTable TTemplateOptions::Table()
{
    return {BoolOption(QStringLiteral("CaseSensitive"), m_caseSensitive, false)};
}

void TTemplateOptions::Load()
{
    TCustomOptions::Load();
    LoadTable(TemplateKey(), Table());
}

void TTemplateOptions::Save()
{
    TCustomOptions::Save();
    SaveTable(TemplateKey(), Table());
    SaveTemplates();
}

bool TTemplateOptions::SaveTemplates()
{
    // With nothing changed this succeeds without touching the disk.
    if (!m_changed)
        return true;
    const QString path = UserTemplateFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QStringLiteral("Cannot create the folder of \"%1\".").arg(path);
        // m_changed stays set on every failure, so a later Save tries to write again.
        return false;
    }
    if (!WriteFileSafely(path, ListText().toUtf8(), &m_error))
        return false;
    m_changed = false;
    return true;
}

// The parameter order is name, body, highlighter, unlike ReplaceTemplate's name, highlighter,
// body.
bool TTemplateOptions::AddTemplate(const QString& name, const QString& body,
                                   const QString& highlighter)
{
    if (!TemplateProblem(name, body).isEmpty())
        return false;
    // The name is stored trimmed, matching the form that TemplateProblem checked.
    m_list.Templates.append({name.trimmed(), highlighter, body});
    m_changed = true;
    return true;
}

bool TTemplateOptions::ReplaceTemplate(int index, const QString& name, const QString& highlighter,
                                       const QString& body)
{
    // An index out of range or a rejected name or body returns false and leaves the list as it
    // was.
    if (index < 0 || index >= Count() || !TemplateProblem(name, body).isEmpty())
        return false;
    m_list.Templates[index] = {name.trimmed(), highlighter, body};
    m_changed = true;
    return true;
}

void TTemplateOptions::DeleteTemplate(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_list.Templates.removeAt(index);
    m_changed = true;
}

bool TTemplateOptions::LoadTemplateFile(const QString& fileName)
{
    bool ok = true;
    m_error.clear();
    // A missing file is not an error: ok stays true and the current list is kept.
    if (QFileInfo(fileName).isFile()) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            m_list = ParseTemplateText(DecodeProgramText(file.readAll()));
            // The list now matches the file, so there is nothing to save.
            m_changed = false;
        } else {
            m_error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString());
            ok = false;
        }
    }
    // Runs whether or not the file was read, so the group's settings are always reloaded.
    Load();
    return ok;
}

QString TTemplateOptions::UserTemplateFilePath()
{
    return UserDataFolder() + QLatin1String(cTemplateFile);
}

QString TTemplateOptions::TemplateFilePath(const QString& installFolder)
{
    const QString user = UserTemplateFilePath();
    // The user's copy is preferred whenever it exists; otherwise the file in installFolder is
    // used.
    return QFileInfo::exists(user) ? user : installFolder + QLatin1String(cTemplateFile);
}
