#pragma once

// Asks how a task is split: the split kind (percent, quantity, effort, duration, cost) and
// the sizes of the parts in that kind, shown at once as parts in all five kinds. Fills the
// caller's list with the parts' shares of the task (adding up to 1 or less); the caller
// splits only when there are at least two.
#include "controls/VelmoraxDialog.h"

#include <QList>
#include <QString>

class CTask;
class QComboBox;
class CVelmoraxListCtrlExt;

class CSplitDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20096;
    static constexpr int nHelpId = 21628;
    enum {
        IDC_SPLIT = 17042,
        IDC_UNIT = 19552,
        IDC_TYPE = 15591,
        IDC_LIST = 17290,
        IDC_CONNECT = 15444,
        IDC_SUB_ITEM = 15421,
        IDC_HELP = 15239,
    };
    static constexpr int nKinds = 5;

    CSplitDialog(const CTask* pTask, QList<double>* pSplitUnits);
    ~CSplitDialog() override;

    const CTask* m_pTask;
    QList<double>* m_pSplitUnits;
    QString m_strSplit;
    QString m_strUnit;

    // The sound of a value that would exceed the task; null: the system's beep.
    static void (*s_pfnBeep)();

    // The shares the text gives for the kind: blanks and ";" separate values, an empty value
    // ends the reading, values not above 0 are skipped, a value that would pass the whole
    // task beeps and ends the reading; then the remainder when one is left.
    static QList<double> ReadShares(const QString& strSplit, const CTask& task, int nKind);

    // Fills a combo box with the five split kinds and selects the program's current one.
    static void LoadTypeSplit(QComboBox* pCombo);

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    void OnChangeTypeSplit();
    void OnChangeSplit();

protected:
    bool OnInitDialog() override;
    void done(int nResult) override;

private:
    bool UpdateData(bool bSave);

    CVelmoraxListCtrlExt* m_pList = nullptr;
    bool m_bDestroyed = false;
    bool m_bFilling = false;
};
