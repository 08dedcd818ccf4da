#pragma once

// Picks one task or pack by typed words: the given elements that hold every word show in a
// sortable list (number, name, start, finish), filtered again 300 ms after the last change
// of the text. After OK m_nId is the chosen element's id, -1 when no row was selected.
#include "BaseCalss/model/Pack.h"
#include "controls/VelmoraxDialog.h"

#include <QList>
#include <QString>

class CShape;
class CTask;
class CVelmoraxListCtrlExt;

class CSearchShapeDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20065;
    static constexpr int nHelpId = 21950;
    enum { IDC_FILTER = 16370, IDC_LIST = 17270, IDC_HELP = 15239 };
    static constexpr unsigned nFilterTimer = 1;
    static constexpr unsigned nFilterDelayMs = 300;
    static constexpr unsigned nFirstFillMs = 10;

    CSearchShapeDialog(unsigned nTitleId, const QList<CTask*>* pTasks, const QList<CPack*>* pPacks);
    ~CSearchShapeDialog() override;

    QString m_strTitle;
    QString m_strFilter;
    QList<CTask*> m_tasks;
    QList<CPack*> m_packs;
    qint64 m_nId = -1;

    // For the run of the program.
    static QString s_strColumnWidths;
    static QString s_strWindowPlacement;

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    void AddRow(const CShape* pShape);
    void OnEditFilterChange();
    void OnTimer(unsigned nId) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void done(int nResult) override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool UpdateData();

    CVelmoraxListCtrlExt* m_pList = nullptr;
    QList<qint64> m_arrRowIds;
    bool m_bDestroyed = false;
};
