#pragma once

// The questions and notices of a list page's text import, asked through message boxes, and
// the import's progress on the page's progress bar (not owned; may be null).
#include "BaseCalss/pool/ResourceImport.h"

class CProgressCtrlEx;

class CResourcePageImportCallback : public CResourceImportCallback
{
public:
    // Lines are cut to this length (and "...") in the boxes.
    static constexpr int nLineShown = 180;
    static constexpr int nIdsCostExeptionQuestion = 25858;
    static constexpr int nIdsWarning = 31606;

    explicit CResourcePageImportCallback(CProgressCtrlEx* pProgress) : m_pProgress(pProgress) {}
    ~CResourcePageImportCallback() override;

    int OnRecordError(int nType, int nRecord, const QString& strRecord) override;
    int AskCostExeptionChange(const QString& strName, const QString& strPresent, const QString& strNew) override;
    void OnWarning(int nType, int nRecord, const QString& strRecord) override;
    // The import's message with OK and Cancel; Cancel stops the import.
    int OnRecordRefused(int nType, int nRecord, const QString& strMessage) override;
    void OnProgress(int nDone, int nCount) override;

    // The message of a wrong column count for a kind; 0 for a kind without one.
    static int GetRecordErrorId(int nType);

    CProgressCtrlEx* m_pProgress;
};
