#include "dialogs/ImportDelimiterPage.h"

#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/ImportTextSheet.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace
{
constexpr unsigned nIdWeekdayFirst = 25130; // Sunday; week start 1 to 7
constexpr int nColumnWidth = 100;
} // namespace

CImportDelimiterPage::CImportDelimiterPage(CImportTextSheet* pSheet)
    : CVelmoraxPropertyPage(nTemplateId), m_pImportSheet(pSheet)
{
}

bool CImportDelimiterPage::OnInitDialog()
{
    CVelmoraxPropertyPage::OnInitDialog();
    m_pPreview = dynamic_cast<CVelmoraxListCtrlExt*>(GetDlgItem(this, IDC_PREVIEW));
    m_pDelimiter = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_DELIMITER));
    m_pOther = qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_OTHER));
    m_pTimeFormat = qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_TIME_FORMAT));
    m_pWeekStart = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_WEEK_START));
    m_pHeader = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_HEADER));
    m_pTypeStruct = qobject_cast<QComboBox*>(GetDlgItem(this, IDC_TYPE_STRUCT));
    if (!m_pPreview || !m_pDelimiter || !m_pOther || !m_pTimeFormat || !m_pWeekStart || !m_pHeader || !m_pTypeStruct)
        return false;
    m_pWeekStart->clear();
    for (unsigned n = 0; n < 7; ++n)
        m_pWeekStart->addItem(LoadResourceString(nIdWeekdayFirst + n));
    LoadControls();
    connect(m_pDelimiter, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
    connect(m_pOther, &QLineEdit::textChanged, this, [this] { OnChange(); });
    connect(m_pTimeFormat, &QLineEdit::textChanged, this, [this] { OnChange(); });
    connect(m_pWeekStart, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
    connect(m_pHeader, &QCheckBox::toggled, this, [this] { OnChange(); });
    connect(m_pTypeStruct, &QComboBox::currentIndexChanged, this, [this] { OnChange(); });
    SetAnchor(IDC_PREVIEW, 0, 0, 1, 1);
    UpdatePreview();
    return true;
}

void CImportDelimiterPage::LoadControls()
{
    m_bLoading = true;
    const SCsvImportSettings& settings = m_pImportSheet->m_settings;
    int nChoice = nChoiceOther;
    if (!settings.strDelimiter.isEmpty()) {
        for (int i = 0; i < int(std::size(arrDelimiters)); ++i) {
            if (settings.strDelimiter[0] == QChar(arrDelimiters[i]))
                nChoice = i;
        }
    }
    m_pDelimiter->setCurrentIndex(nChoice);
    m_pOther->setText(nChoice == nChoiceOther ? settings.strDelimiter.left(1) : QString());
    m_pOther->setEnabled(nChoice == nChoiceOther);
    m_pTimeFormat->setText(settings.strTimeFormat);
    m_pWeekStart->setCurrentIndex(std::clamp(settings.nWeekStart, 1, 7) - 1);
    m_pWeekStart->setEnabled(settings.strTimeFormat.contains(u"WW"));
    m_pHeader->setChecked(settings.bHeader);
    m_pTypeStruct->setCurrentIndex(std::clamp(settings.nTypeStruct, 0, 1));
    m_bLoading = false;
}

void CImportDelimiterPage::ReloadControls()
{
    if (!m_pPreview)
        return;
    LoadControls();
    UpdatePreview();
}

void CImportDelimiterPage::OnChange()
{
    if (m_bLoading)
        return;
    SCsvImportSettings& settings = m_pImportSheet->m_settings;
    const int nChoice = m_pDelimiter->currentIndex();
    m_pOther->setEnabled(nChoice == nChoiceOther);
    if (nChoice >= 0 && nChoice < nChoiceOther)
        settings.strDelimiter = QString(QChar(arrDelimiters[nChoice]));
    else
        settings.strDelimiter = m_pOther->text().left(1);
    settings.strTimeFormat = m_pTimeFormat->text();
    m_pWeekStart->setEnabled(settings.strTimeFormat.contains(u"WW"));
    settings.nWeekStart = m_pWeekStart->currentIndex() + 1;
    settings.bHeader = m_pHeader->isChecked();
    settings.nTypeStruct = std::max(m_pTypeStruct->currentIndex(), 0);
    UpdatePreview();
}

void CImportDelimiterPage::UpdatePreview()
{
    if (!m_pPreview)
        return;
    m_pPreview->EndEdit(false);
    m_pPreview->DeleteAllItems();
    m_pPreview->DeleteAllColumns();
    const int nColumns = std::max(m_pImportSheet->GetColumnCount(), 1);
    for (int nColumn = 0; nColumn < nColumns; ++nColumn)
        m_pPreview->AddColumnString(m_pImportSheet->GetColumnTitle(nColumn), nColumn, CListCtrl::LVCFMT_LEFT,
                                    nColumnWidth, CVelmoraxListCtrlExt::kindText, 0, true, false, 0);
    const QStringList& lines = m_pImportSheet->GetLines();
    const int nFirst = m_pImportSheet->GetFirstDataLine();
    for (int n = nFirst; n >= 0 && n < lines.size() && m_pPreview->GetRowCount() < nPreviewLines; ++n) {
        if (lines[n].trimmed().isEmpty())
            continue;
        const QStringList cells = m_pImportSheet->SplitLine(lines[n]);
        const int nRow = m_pPreview->AppendItem();
        for (int nColumn = 0; nColumn < cells.size() && nColumn < nColumns; ++nColumn)
            m_pPreview->SetItemString(nRow, nColumn, cells[nColumn]);
    }
    m_pPreview->SetItemCountEx(m_pPreview->GetRowCount());
    m_pPreview->viewport()->update();
}

bool CImportDelimiterPage::OnSetActive()
{
    if (m_pPreview)
        UpdatePreview();
    return CVelmoraxPropertyPage::OnSetActive();
}

bool CImportDelimiterPage::OnKillActive()
{
    if (m_pPreview)
        OnChange();
    return CVelmoraxPropertyPage::OnKillActive();
}
