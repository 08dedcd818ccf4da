#pragma once

// The template dialog: shows a project read from a template file (its name, start, finish
// and number of tasks) before it becomes a new project; OK accepts it. Given an insertion
// start it is the dialog of a template inserted into a project: it shows the start the
// template is inserted at and whether it goes in as a subproject (pack mode) or as tasks;
// OK confirms the insertion. The dialog changes nothing of the pack.
#include "controls/VelmoraxDialog.h"

class CPack;

class CQPTDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20019;
    enum {
        IDC_NAME = 17570,
        IDC_START = 17571,
        IDC_FINISH = 17572,
        IDC_TASKS = 17573,
        IDC_INSERT_START_LABEL = 17574,
        IDC_INSERT_START = 17575,
        IDC_PACK_MODE = 17576,
    };

    // A project loaded as a template (its main pack).
    explicit CQPTDialog(const CPack* pPack, QWidget* pParent = nullptr);
    // A template to insert into a project at tInsertStart, as a subproject when bPackMode.
    CQPTDialog(const CPack* pPack, qint64 tInsertStart, bool bPackMode, QWidget* pParent = nullptr);
    ~CQPTDialog() override;

    const CPack* GetPack() const { return m_pPack; }
    bool IsInsertion() const { return m_bInsertion; }
    qint64 GetInsertStart() const { return m_tInsertStart; }
    bool IsPackMode() const { return m_bPackMode; }

protected:
    bool OnInitDialog() override;

private:
    void SetItemText(int nId, const QString& strText) const;

    const CPack* m_pPack;
    bool m_bInsertion = false;
    qint64 m_tInsertStart = 0;
    bool m_bPackMode = false;
};
