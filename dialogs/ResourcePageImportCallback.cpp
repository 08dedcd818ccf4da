#include "dialogs/ResourcePageImportCallback.h"

#include "controls/ProgressCtrlEx.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"

CResourcePageImportCallback::~CResourcePageImportCallback() = default;

int CResourcePageImportCallback::GetRecordErrorId(int nType)
{
    static constexpr int arrIds[8] = {25854, 25855, 25852, 25853, 25851, 25856, 25848, 25849};
    return nType >= 0 && nType < 8 ? arrIds[nType] : 0;
}

int CResourcePageImportCallback::OnRecordError(int nType, int nRecord, const QString& strRecord)
{
    const int nId = GetRecordErrorId(nType);
    if (nId == 0)
        return 1;
    const qint64 nAnswer =
        VelmMessageBoxId(nId, MB_OKCANCEL | MB_ICONEXCLAMATION, nRecord, TruncateTextEllipsis(strRecord, nLineShown));
    return nAnswer == IDCANCEL ? 0 : 1;
}

int CResourcePageImportCallback::AskCostExeptionChange(const QString& strName, const QString& strPresent,
                                                       const QString& strNew)
{
    switch (VelmMessageBoxId(nIdsCostExeptionQuestion, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DONTASK_SLOT,
                             strName, strPresent, strNew)) {
    case IDRETRY:
        return 0;
    case IDIGNORE:
        return 1;
    default:
        return 2;
    }
}

void CResourcePageImportCallback::OnWarning(int, int nRecord, const QString& strRecord)
{
    VelmMessageBoxId(nIdsWarning, MB_OK | MB_ICONEXCLAMATION, nRecord, TruncateTextEllipsis(strRecord, nLineShown));
}

int CResourcePageImportCallback::OnRecordRefused(int, int, const QString& strMessage)
{
    return VelmMessageBoxText(strMessage, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL ? 0 : 1;
}

void CResourcePageImportCallback::OnProgress(int nDone, int nCount)
{
    if (m_pProgress && nCount > 0)
        m_pProgress->SetPosition(int(qint64(nDone) * 100 / nCount));
}
