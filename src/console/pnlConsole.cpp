/*
 * A dock panel that runs shell commands through TConsoleRunner and shows their output. Output from
 * the runner's Output signal collects in m_pending through Append. A 50 ms single-shot timer then
 * moves it into the read-only view through FlushPending, and every method that reads or ends the
 * view flushes first. Run puts the command box and the run/stop actions into the running state;
 * Finished and Stop return them to idle. RunFinished is emitted on Finished, and on Stop only when
 * a run was going. Enter in the command box's line edit, caught by the event filter, starts a run.
 */
#include "console/pnlConsole.h"

#include "platform/uColors.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
QColor QtColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}
} // namespace

TConsolePanel::TConsolePanel(QAction* run, QAction* stop, QWidget* parent)
    : QDockWidget(QStringLiteral("Console"), parent)
    , m_run(run)
    , m_stop(stop)
{
    setObjectName(QStringLiteral("winConsole"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbConsole = new QToolBar(body);
    tbConsole->setObjectName(QStringLiteral("tbConsole"));
    tbConsole->setIconSize(QSize(16, 16));
    // Either action may be null; its button is then left out, and every later use checks for null.
    if (m_stop)
        tbConsole->addAction(m_stop);
    if (m_run)
        tbConsole->addAction(m_run);
    cbCommand = new QComboBox(tbConsole);
    cbCommand->setObjectName(QStringLiteral("cbCommand"));
    cbCommand->setEditable(true);
    // NoInsert keeps Enter from adding the text itself, because Run puts the command at the top
    // and skips a repeat of the top entry.
    cbCommand->setInsertPolicy(QComboBox::NoInsert);
    cbCommand->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbCommand->setMinimumWidth(200);
    // The filter sits on the line edit because that widget, not the combo box, receives the key
    // presses.
    cbCommand->lineEdit()->installEventFilter(this);
    tbConsole->addWidget(cbCommand);
    layout->addWidget(tbConsole);

    memConsole = new QPlainTextEdit(body);
    memConsole->setObjectName(QStringLiteral("memConsole"));
    memConsole->setReadOnly(true);
    // The view drops its oldest blocks once the cap is reached; Append trims the pending text to
    // match.
    memConsole->setMaximumBlockCount(cConsoleLineCap);
    memConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
    memConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Undo is off so the document does not keep a history of every output insertion.
    memConsole->setUndoRedoEnabled(false);
    layout->addWidget(memConsole, 1);
    setWidget(body);
    setMinimumSize(320, 23);

    SetFont({QStringLiteral("Tahoma"), 8, true, false, false, false, clSilver, 1});
    SetColor(clBlack);

    m_flush = new QTimer(this);
    m_flush->setSingleShot(true);
    // The timer is single-shot and only started when idle, so continuous output is shown in
    // batches at most every 50 ms.
    m_flush->setInterval(50);
    connect(m_flush, &QTimer::timeout, this, &TConsolePanel::FlushPending);
    connect(&m_runner, &TConsoleRunner::Output, this, &TConsolePanel::Append);
    connect(&m_runner, &TConsoleRunner::Finished, this, &TConsolePanel::Finished);
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating)
            resize(320, height());
    });
}

void TConsolePanel::SetFont(const TFontSpec& font)
{
    m_font = font;
    QFont qfont(font.Name);
    // Sizes are clamped to 1, so a zero or negative size never reaches setPointSize.
    qfont.setPointSize(std::max(font.Size, 1));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    qfont.setStrikeOut(font.StrikeOut);
    qfont.setStyleHint(QFont::Monospace);
    memConsole->setFont(qfont);
    QPalette palette = memConsole->palette();
    palette.setColor(QPalette::Text, QtColor(font.Color));
    memConsole->setPalette(palette);
}

void TConsolePanel::SetColor(TColor color)
{
    m_color = color;
    QPalette palette = memConsole->palette();
    palette.setColor(QPalette::Base, QtColor(color));
    memConsole->setPalette(palette);
}

void TConsolePanel::Run(const QString& command)
{
    const QString trimmed = command.trimmed();
    if (!trimmed.isEmpty() && m_autoShow && isHidden())
        show();
    // Output still pending from the previous run is discarded rather than flushed, since the view
    // is cleared anyway.
    m_pending.clear();
    m_pendingLines = 0;
    memConsole->clear();
    // The history gets the untrimmed text, but the comparison with the top entry is trimmed, so
    // running "ls" and then " ls" keeps a single entry.
    if (!trimmed.isEmpty() &&
        (cbCommand->count() == 0 || cbCommand->itemText(0).trimmed() != trimmed))
        cbCommand->insertItem(0, command);
    cbCommand->setCurrentIndex(-1);
    cbCommand->setEditText(QString());
    // An empty command still starts a run; the runner sends the marker line and exit, so Finished
    // arrives and re-enables the box.
    m_runner.Run(command);
    cbCommand->setEnabled(false);
    if (m_run)
        m_run->setEnabled(false);
    if (m_stop)
        m_stop->setEnabled(true);
}

void TConsolePanel::Stop()
{
    if (m_stop)
        m_stop->setEnabled(false);
    // Read this before Stop, because ending the process clears the runner's running flag.
    const bool wasRunning = m_runner.IsRunning();
    m_runner.Stop();
    // Flushing first puts the break line after all received output; the stopped runner sends
    // nothing more.
    FlushPending();
    // On a line of its own, right below the last output.
    QTextCursor cursor(memConsole->document());
    cursor.movePosition(QTextCursor::End);
    // After output ending in "abc" the result is "abc\n----->BREAK\n". After output that ended
    // with a line break, the marker goes straight onto the empty last line.
    cursor.insertText((cursor.block().text().isEmpty() ? QString() : QStringLiteral("\n")) +
                      QString::fromLatin1(cConsoleBreak) + u'\n');
    memConsole->verticalScrollBar()->setValue(memConsole->verticalScrollBar()->maximum());
    cbCommand->setEnabled(true);
    if (m_run)
        m_run->setEnabled(true);
    if (wasRunning)
        emit RunFinished();
}

void TConsolePanel::FollowFolder(const QString& folder)
{
    m_runner.SetFolder(folder);
    // The folder is set first so the new shell already starts there. The cd is also an ordinary
    // run: it clears the view, enters the history and disables the box until it finishes.
    Run(QStringLiteral("cd ") + QuoteForShell(folder, m_runner.Shell()));
}

QString TConsolePanel::Text()
{
    FlushPending();
    return memConsole->toPlainText();
}

void TConsolePanel::ShowReport(const QString& text)
{
    // During a run the report is appended to that run's output rather than replacing it.
    if (!IsRunning()) {
        m_pending.clear();
        m_pendingLines = 0;
        memConsole->clear();
    }
    Append(text);
    FlushPending();
}

void TConsolePanel::Append(const QString& text)
{
    m_pending += text;
    m_pendingLines += text.count(u'\n');
    // Only the last lines can stay in the view: older ones need not wait for it.
    if (m_pendingLines > cConsoleLineCap + 100) {
        qsizetype at = m_pending.size();
        for (int lines = 0; lines < cConsoleLineCap && at > 0; ++lines)
            at = m_pending.lastIndexOf(u'\n', at - 1);
        if (at > 0) {
            m_pending.remove(0, at + 1);
            m_pendingLines = m_pending.count(u'\n');
        }
    }
    // A running timer is not restarted, so steady output is still flushed every 50 ms rather than
    // postponed indefinitely.
    if (!m_flush->isActive())
        m_flush->start();
}

void TConsolePanel::FlushPending()
{
    // Stopping the timer keeps an already-made flush from repeating on the timeout.
    m_flush->stop();
    if (m_pending.isEmpty())
        return;
    QScrollBar* bar = memConsole->verticalScrollBar();
    // A separate cursor at the document's end inserts there whatever the user's cursor or
    // selection in the view is.
    QTextCursor cursor(memConsole->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_pending);
    m_pending.clear();
    m_pendingLines = 0;
    // Each flush scrolls to the bottom, even if the user had scrolled up.
    bar->setValue(bar->maximum());
}

void TConsolePanel::Finished()
{
    FlushPending();
    cbCommand->setEnabled(true);
    if (m_run)
        m_run->setEnabled(true);
    if (m_stop)
        m_stop->setEnabled(false);
    // The focus moves only after a user or script has started a run and the panel is visible.
    if (m_userStarted && isVisible())
        cbCommand->setFocus();
    emit RunFinished();
}

bool TConsolePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbCommand->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // While a run goes on the box is disabled, so Enter falls through to the base filter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            cbCommand->isEnabled()) {
            m_userStarted = true;
            Run(cbCommand->currentText());
            // Consuming the key keeps the combo box from handling Enter as well.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
