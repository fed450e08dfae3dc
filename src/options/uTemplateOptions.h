#pragma once

// The template group ("Template\") and the template file "tessary.ctm".
//
// A template is a name (no blanks), the catalogue position of the scheme its body is shown with
// (kept as decimal text) and a body, whose first "|" marks where the caret goes after expansion.
// The file holds one header line "[name | index]" per template, followed by the body's lines;
// line breaks are CR LF. The shipped file stays in the install folder, which may be read-only:
// the first change writes the user's own copy below the user data folder, which is read before
// the shipped one from then on.

#include "options/uCustomOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TCodeTemplate {
    QString Name;
    QString Highlighter; // decimal text; anything else reads as position 0
    QString Body;        // lines joined with CR LF

    bool operator==(const TCodeTemplate& other) const = default;
    int HighlighterIndex() const;
};

// What a template file holds. Lines before the first header are kept as they are (they are no
// template, but they are the user's and go back into the file).
struct TTemplateList {
    QString Preamble; // lines joined with CR LF, without a final one; empty for none
    QList<TCodeTemplate> Templates;
};

// Every line that starts with "[" begins a template: the name runs up to the first character
// with a code of 32 or below, then blanks, one "|", blanks, and the rest of the line without a
// final "]" is the index. Every other line is a body line. LF and CR LF both end a line.
TTemplateList ParseTemplateText(const QString& text);
// "[name | index]" CR LF body CR LF for every template, after the preamble and a CR LF.
QString TemplateListText(const TTemplateList& list);

// Why a template cannot be stored as it is; empty when it can. A body line that starts with "["
// would be read back as the header of another template, and a name must be one word.
QString TemplateProblem(const QString& name, const QString& body);

class TTemplateOptions : public TCustomOptions
{
public:
    TTemplateOptions();

    void Load() override;
    // Writes "CaseSensitive", and the template file when the list changed since it was read.
    // False (with LastError) when the file could not be written.
    void Save() override;
    bool SaveTemplates();
    QString LastError() const { return m_error; }

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }

    const QList<TCodeTemplate>& Templates() const { return m_list.Templates; }
    int Count() const { return int(m_list.Templates.size()); }
    // A name empty after trimming blanks, or a template TemplateProblem refuses, is not taken:
    // false, nothing changes.
    bool AddTemplate(const QString& name, const QString& body, const QString& highlighter);
    bool ReplaceTemplate(int index, const QString& name, const QString& highlighter,
                         const QString& body);
    void DeleteTemplate(int index);
    // The list text the file gets.
    QString ListText() const { return TemplateListText(m_list); }

    // Reads a template file; a missing file leaves the list as it is, an unreadable one too
    // (false, with LastError). Then Load.
    bool LoadTemplateFile(const QString& fileName);
    // The file the templates are read from: the user's copy when it exists, else the shipped one
    // in installFolder (with a trailing "/").
    static QString TemplateFilePath(const QString& installFolder);
    // Where the user's copy lives (UserDataFolder() + "tessary.ctm").
    static QString UserTemplateFilePath();

private:
    TOptionTable Table();

    bool m_caseSensitive = false;
    TTemplateList m_list;
    bool m_changed = false; // the list differs from the file it was read from
    QString m_error;
};
