#pragma once

// The marker of the marker toolbar: every occurrence of its text in the lines each attached
// editor shows is highlighted, and follows the editor's scrolling, edits and resizing. An editor
// that wraps lines shows no marks. Nothing is stored: the text lives until the program ends.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TSourceEditor;

class TMarkerHighlighter : public QObject
{
    Q_OBJECT
public:
    explicit TMarkerHighlighter(QObject* parent = nullptr);

    QString Marker() const { return m_marker; }
    // Stores the text and marks every attached editor again.
    void SetMarker(const QString& marker);
    // Attaching an editor twice does nothing.
    void Attach(TSourceEditor* editor);
    void Refresh(TSourceEditor* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_marker;
    QList<QPointer<TSourceEditor>> m_editors;
};
