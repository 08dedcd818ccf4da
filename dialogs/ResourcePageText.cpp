// CResourcePage: export of the listed records to a "#"-separated text file and import of
// such a file into the sheet's working pool.
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceImport.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FileDialog.h"
#include "controls/ProgressCtrlEx.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourcePageImportCallback.h"
#include "dialogs/ResourceTextExport.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/StdioFileEx.h"
#include "foundation/TextSplit.h"
#include "foundation/XmlNodeList.h"
#include "platform/CodePage.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"
#include "platform/ui/WindowMessage.h"

#include <QFile>

namespace
{
constexpr int nIdsCannotOpen = 25850;
constexpr int nIdsBadValue = 25857;
constexpr int nIdsCannotCreate = 25859;
constexpr unsigned nProgressDelayMs = 500;
const QString strTextFilter = QStringLiteral("Text Format (*.txt)|*.txt|All Files (*.*)|*.*||");

// Button captions of the message box while an import asks its questions; put back after.
class CImportButtonCaptions
{
public:
    CImportButtonCaptions()
    {
        std::copy(std::begin(g_arrMessageBoxButtonStrings), std::end(g_arrMessageBoxButtonStrings), m_arrSaved);
        g_arrMessageBoxButtonStrings[MessageBoxSlotRetry] = 26251;
        g_arrMessageBoxButtonStrings[MessageBoxSlotIgnore] = 26252;
        g_arrMessageBoxButtonStrings[MessageBoxSlotOk] = 26253;
        g_arrMessageBoxButtonStrings[MessageBoxSlotOption] = 26250;
    }
    ~CImportButtonCaptions() { std::copy(std::begin(m_arrSaved), std::end(m_arrSaved), g_arrMessageBoxButtonStrings); }
    CImportButtonCaptions(const CImportButtonCaptions&) = delete;
    CImportButtonCaptions& operator=(const CImportButtonCaptions&) = delete;

private:
    int m_arrSaved[4] = {};
};
} // namespace

bool CResourcePage::ExportRecords(const QString& strPath)
{
    CResourceReference* pPool = GetReference();
    if (!pPool)
        return false;
    const CXmlNodeList items = pPool->GetNodeList(BuildPoolSearchXPath(m_nType, m_strFilter, QString()));
    CResourceTextExport exporter(pPool);
    // Every value is checked before the file is touched: a "#" or a line break would shift
    // the columns of its line, so such a record is named and nothing is written.
    QStringList arrLines;
    arrLines.reserve(items.GetLength());
    for (const CXmlNode item : items) {
        const QStringList arrColumns = exporter.GetColumns(m_nType, item);
        const int nBad = CResourceTextExport::FindBadColumn(arrColumns);
        if (nBad >= 0) {
            VelmMessageBoxId(nIdsBadValue, MB_ICONEXCLAMATION, arrColumns.value(0),
                             CResourceTextExport::GetColumnText(m_nType, nBad));
            return false;
        }
        arrLines.append(arrColumns.join(u'#') + u'\n');
    }
    const unsigned nCodePage = CResourceTextExport::GetCodePage();
    CStdioFileEx file;
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        VelmMessageBoxId(nIdsCannotCreate, MB_ICONEXCLAMATION, strPath);
        return false;
    }
    if (m_pProgress) {
        m_pProgress->BeginDelayedShow(nProgressDelayMs);
        m_pProgress->SetPosition(0);
    }
    bool bWritten = true;
    try {
        for (int i = 0; i < arrLines.size(); ++i) {
            file.WriteText(arrLines.at(i), nCodePage);
            if (m_pProgress)
                m_pProgress->SetPosition(int(qint64(i + 1) * 100 / arrLines.size()));
        }
        file.Close();
    } catch (const CFileException&) {
        bWritten = false;
    }
    if (m_pProgress) {
        m_pProgress->SetPosition(100);
        m_pProgress->EndDelayedShow();
    }
    if (!bWritten) {
        // A file cut short would import as fewer records: it does not stay.
        file.Abort();
        QFile::remove(strPath);
        VelmMessageBoxId(nIdsCannotCreate, MB_ICONEXCLAMATION, strPath);
    }
    return bWritten;
}

bool CResourcePage::ImportRecords(const QString& strPath)
{
    CResourceReference* pPool = GetReference();
    if (!pPool)
        return false;
    // The whole file in the list's code page, its lines ended by LF or CR LF. A NUL stays
    // in its line, which the import refuses with the other characters a pool text cannot
    // hold: a read that ended there would drop the rest of the file without a word.
    QByteArray bytes;
    if (!CRegularFile::ReadAll(strPath, bytes)) {
        VelmMessageBoxId(nIdsCannotOpen, MB_ICONEXCLAMATION, strPath);
        return false;
    }
    bytes.replace("\r\n", "\n");
    STextTokenizer tokenizer;
    tokenizer.strText = CodePage::Decode(bytes, CResourceTextExport::GetCodePage());
    tokenizer.chSeparator = u'\n';
    QStringList arrLines;
    SplitTextToArray(tokenizer, arrLines, false);
    if (m_pProgress) {
        m_pProgress->BeginDelayedShow(nProgressDelayMs);
        m_pProgress->SetPosition(0);
    }
    {
        const CImportButtonCaptions captions;
        CResourcePageImportCallback callback(m_pProgress);
        CResourceImport import(pPool, &callback);
        import.ImportRecords(m_nType, arrLines);
        // The next import asks the cost-exception question again.
        g_mapMessageBoxResult.erase(CResourcePageImportCallback::nIdsCostExeptionQuestion);
    }
    if (m_pProgress) {
        m_pProgress->SetPosition(100);
        m_pProgress->EndDelayedShow();
    }
    m_bSearchStale = true;
    PostWindowMessage(this, WM_RELOAD);
    PostTabTitles();
    return true;
}

void CResourcePage::OnExport()
{
    CFileDialog dialog(false, QStringLiteral(".txt"), QString(), CFileDialog::OFN_OVERWRITEPROMPT, strTextFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    ExportRecords(dialog.GetPathName());
}

void CResourcePage::OnImport()
{
    CFileDialog dialog(true, QStringLiteral(".txt"), QString(), CFileDialog::OFN_OVERWRITEPROMPT, strTextFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    ImportRecords(dialog.GetPathName());
}
