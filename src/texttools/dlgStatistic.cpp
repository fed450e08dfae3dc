/*
 * Builds a two-tab dialog about one page. The General tab shows the file's name, folder, size and
 * time stamps, with read-only and modified boxes. The Statistics tab shows byte, line, word and
 * letter counts for the text and the selection, plus an estimated transfer time. The constructor
 * builds every widget and then calls FillGeneral, FillStatistics and UpdateTransferTime in that
 * order, because the transfer time uses the size that FillGeneral stores in m_fileSize. Clicking
 * the editable read-only box only sets m_touched; the file changes when the caller calls
 * ApplyReadOnly after the dialog has closed.
 */
#include "texttools/dlgStatistic.h"

#include "base/uLanguage.h"
#include "documents/uPageSource.h"
#include "platform/uDesktop.h"
#include "texttools/uFileStatistics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
constexpr int cStrFileStatistics = 20;
constexpr int cStrFilename = 196;
constexpr int cStrFileSize = 199;
constexpr int cStrSelectionSize = 200;
constexpr int cStrNumberOfLines = 201;
constexpr int cStrNumberOfWords = 202;
constexpr int cStrNumberOfLetters = 203;
constexpr int cStrSelectedWords = 204;
constexpr int cStrSelectedLetters = 205;
constexpr int cStrClose = 220;
constexpr int cStrDescription = 283;
constexpr int cStrTime = 324;
constexpr int cStrPath = 344;
constexpr int cStrDosName = 345;
constexpr int cStrCreated = 346;
constexpr int cStrModified = 347;
constexpr int cStrAccessed = 348;
constexpr int cStrParameters = 349;
constexpr int cStrReadOnly = 350;
constexpr int cStrTimeUpload = 351;
constexpr int cStrConnect = 352;
constexpr int cStrGeneral = 353;
constexpr int cStrStatistics = 354;
constexpr int cStrError = 150;

// These are the connection speeds in the combo box; each item's data is the number itself, which
// TransferSeconds takes as bits per second.
constexpr int cSpeeds[] = {14400, 28800, 56600, 64000, 128000, 1500000, 1544000, 4000000};
constexpr int cDefaultSpeed = 2; // 56600

QString WithColon(int entry)
{
    return LanguageText(entry) + u':';
}

QLineEdit* Field(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFrame(false);
    return field;
}

QString Bytes(qint64 count)
{
    return FormatCount(count) + QStringLiteral(" bytes");
}

// The size of the selected text as the page writes it.
qint64 EncodedSize(const TPageSource& page, const QString& text)
{
    // UTF-8 measures the encoded bytes and UTF-16 two bytes per UTF-16 unit, so a surrogate pair
    // counts four. Any other encoding, teAnsi included, falls through to one byte per code point:
    // "aé" gives 3 in UTF-8, 4 in UTF-16 and 2 otherwise.
    switch (page.Encoding()) {
    case teUTF8:
        return text.toUtf8().size();
    case teUTF16LE:
    case teUTF16BE:
        return text.size() * 2;
    case teAnsi:
        break;
    }
    return text.toUcs4().size();
}
} // namespace

TDialogStatistic::TDialogStatistic(TPageEditor& page, QWidget* parent)
    : TDialogSimple(LanguageText(cStrFileStatistics), LanguageText(cStrDescription), parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("TDialogStatistic"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Panel()->addWidget(Pages);

    auto* general = new QWidget(Pages);
    auto* generalLayout = new QFormLayout(general);
    imgIcon = new QLabel(general);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    txtFileTitle = Field(general, "txtFileTitle");
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(imgIcon);
    titleRow->addWidget(txtFileTitle, 1);
    generalLayout->addRow(titleRow);
    txtFileName = Field(general, "txtFileName");
    generalLayout->addRow(LanguageText(cStrFilename), txtFileName);
    txtLocation = Field(general, "txtLocation");
    generalLayout->addRow(WithColon(cStrPath), txtLocation);
    txtSize = Field(general, "txtSize");
    generalLayout->addRow(LanguageText(cStrFileSize), txtSize);
    txtMSDOSName = Field(general, "txtMSDOSName");
    generalLayout->addRow(WithColon(cStrDosName), txtMSDOSName);
    txtCreated = Field(general, "txtCreated");
    generalLayout->addRow(WithColon(cStrCreated), txtCreated);
    txtLastModified = Field(general, "txtLastModified");
    generalLayout->addRow(WithColon(cStrModified), txtLastModified);
    txtLastAccess = Field(general, "txtLastAccess");
    generalLayout->addRow(WithColon(cStrAccessed), txtLastAccess);
    chkReadOnly = new QCheckBox(LanguageText(cStrReadOnly), general);
    chkReadOnly->setObjectName(QStringLiteral("chkReadOnly"));
    chkModfified = new QCheckBox(LanguageText(cStrModified), general);
    chkModfified->setObjectName(QStringLiteral("chkModfified"));
    // The modified box only mirrors the page's state and cannot be changed here.
    chkModfified->setEnabled(false);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkReadOnly);
    boxes->addWidget(chkModfified);
    boxes->addStretch();
    generalLayout->addRow(WithColon(cStrParameters), boxes);
    Pages->addTab(general, LanguageText(cStrGeneral));

    auto* statistics = new QWidget(Pages);
    auto* statisticsLayout = new QFormLayout(statistics);
    const auto addField = [&](QLineEdit*& field, const char* name, int caption) {
        field = Field(statistics, name);
        statisticsLayout->addRow(LanguageText(caption), field);
    };
    addField(lSize, "lSize", cStrFileSize);
    addField(lSelSize, "lSelSize", cStrSelectionSize);
    addField(lNumLines, "lNumLines", cStrNumberOfLines);
    addField(lNumWords, "lNumWords", cStrNumberOfWords);
    addField(lNumLett, "lNumLett", cStrNumberOfLetters);
    addField(lSelWords, "lSelWords", cStrSelectedWords);
    addField(lSelLett, "lSelLett", cStrSelectedLetters);
    statisticsLayout->addRow(new QLabel(WithColon(cStrTimeUpload), statistics));
    cboConnection = new QComboBox(statistics);
    cboConnection->setObjectName(QStringLiteral("cboConnection"));
    for (const int speed : cSpeeds)
        cboConnection->addItem(QString::number(speed), speed);
    // Index 2 selects 56600. The index is set before the signal is connected, so this does not
    // call UpdateTransferTime while m_fileSize is still 0.
    cboConnection->setCurrentIndex(cDefaultSpeed);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(cboConnection);
    speedRow->addWidget(new QLabel(QStringLiteral("kB/s"), statistics));
    speedRow->addStretch();
    statisticsLayout->addRow(WithColon(cStrConnect), speedRow);
    txtDownTime = Field(statistics, "txtDownTime");
    statisticsLayout->addRow(WithColon(cStrTime), txtDownTime);
    Pages->addTab(statistics, LanguageText(cStrStatistics));

    QPushButton* close = AddFooterButton(LanguageText(cStrClose), cResultOk, "btnClose");
    close->setDefault(true);
    close->setFocus();

    FillGeneral();
    FillStatistics();
    // This call must come after FillGeneral, since it divides the m_fileSize that FillGeneral
    // stored.
    UpdateTransferTime();
    connect(cboConnection, &QComboBox::currentIndexChanged, this,
            &TDialogStatistic::UpdateTransferTime);
    // clicked fires only on user interaction and not on the setChecked in FillGeneral, so
    // m_touched means the user clicked the box, even if the box ends in its starting state.
    connect(chkReadOnly, &QCheckBox::clicked, this, [this] { m_touched = true; });
    resize(480, 420);
}

void TDialogStatistic::FillGeneral()
{
    const QString fileName = m_page.GetFileName();
    // An untitled page has no file, so its caption with every '*' removed serves as the title and
    // the other General fields stay empty.
    txtFileTitle->setText(m_page.IsUntitled() ? m_page.Caption().remove(u'*')
                                              : ExtractFileName(fileName));
    chkModfified->setChecked(m_page.GetModified());
    if (m_page.IsUntitled())
        return;
    const QFileInfo info(fileName);
    txtFileName->setText(fileName);
    txtLocation->setText(info.absolutePath());
    // Linux file names have no short form: the path stands for it.
    txtMSDOSName->setText(fileName);
    // If the named file is gone, name and folder are shown, but icon, size, times and read-only
    // box stay empty, and m_fileSize stays 0, so the transfer time reads 0 sec.
    if (!info.exists())
        return;
    imgIcon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
    m_fileSize = info.size();
    // For example, 1536 bytes reads "1.5 KB (1536 byte)" in a locale with a decimal point.
    txtSize->setText(QStringLiteral("%1 (%2 byte)").arg(FormatSize(m_fileSize)).arg(m_fileSize));
    txtCreated->setText(FormatFileTime(info.birthTime()));
    txtLastModified->setText(FormatFileTime(info.lastModified()));
    txtLastAccess->setText(FormatFileTime(info.lastRead()));
    chkReadOnly->setChecked(IsFileReadOnly(fileName));
}

void TDialogStatistic::FillStatistics()
{
    const auto* source = dynamic_cast<const TPageSource*>(&m_page);
    // Tab 1 is the Statistics tab. A page that is not a TPageSource has no text to count, so the
    // tab is disabled and its fields stay empty.
    Pages->setTabEnabled(1, source != nullptr);
    if (!source)
        return;
    const QString text = source->GetText();
    const QString selected = source->GetSelText();
    lSize->setText(Bytes(source->SavedSize()));
    lSelSize->setText(Bytes(EncodedSize(*source, selected)));
    lNumLines->setText(FormatCount(source->LineCount()));
    lNumWords->setText(FormatCount(CountWords(text)));
    lNumLett->setText(FormatCount(CountLetters(text)));
    lSelWords->setText(FormatCount(CountWords(selected)));
    lSelLett->setText(FormatCount(CountLetters(selected)));
}

void TDialogStatistic::UpdateTransferTime()
{
    // The arithmetic is integer: at 56600 bits per second the rate is 7075 bytes per second, so a
    // 70750-byte file gives 10 sec and anything under 7075 bytes gives 0.
    const qint64 seconds = TransferSeconds(m_fileSize, cboConnection->currentData().toInt());
    txtDownTime->setText(QStringLiteral("%1 sec.").arg(seconds));
}

void TDialogStatistic::ApplyReadOnly()
{
    // Nothing happens unless the user clicked the box and the page has a file name. On success the
    // page's own read-only state follows the file; on failure the page is left as it was.
    if (!m_touched || m_page.IsUntitled())
        return;
    const bool readOnly = chkReadOnly->isChecked();
    QString error;
    if (!SetFileReadOnly(m_page.GetFileName(), readOnly, &error)) {
        // An empty language entry falls back to the literal caption.
        const QString caption = LanguageText(cStrError);
        ShowMessageBox(caption.isEmpty() ? QStringLiteral("Error") : caption,
                       QStringLiteral("The permissions of %1 could not be changed: %2")
                           .arg(m_page.GetFileName(), error),
                       MB_OK | MB_ICONERROR);
        return;
    }
    m_page.SetReadOnly(readOnly);
}
