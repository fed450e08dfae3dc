#pragma once

// The plain-text lexer: it marks web, FTP, news and mail addresses as links and leaves the rest
// as text. Like the table lexer it styles only the lines the editor asks for.

#include <QList>
#include <Qsci/qscilexercustom.h>
#include <utility>

class TLinkLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    enum { Text = 0, Link = 1 };

    explicit TLinkLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    // The links of one line of bytes: (offset, length) pairs in ascending order.
    static QList<std::pair<int, int>> FindLinks(const char* text, int length);
};
