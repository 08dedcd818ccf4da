#pragma once

// Breaks the tasks of a pack down into named positions: a two-page wizard, first the
// position names, then per task the share of it in each position. It only collects the
// names and shares; the document builds the positions from them after Finish.
#include "controls/VelmoraxPropertySheet.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class CPack;
class CPositionPackPage;
class CPositionTaskPage;

// A task id -> that task's share in one position (a fraction of the whole task, above 0).
using CMapUnit = QHash<qint64, double>;

class CPositionSheet : public CVelmoraxPropertySheet
{
public:
    static constexpr unsigned nCaptionId = 23190;

    CPositionSheet();
    ~CPositionSheet() override;

    CPositionPackPage* GetPackPage() const { return m_pagePack.get(); }
    CPositionTaskPage* GetTaskPage() const { return m_pageTask.get(); }

    // Position names and, in the same order, each position's shares.
    QStringList m_arrayName;
    QList<CMapUnit> m_arrayMapUnit;
    // The pack broken down; set by the caller before DoModal.
    CPack* m_pPack = nullptr;

protected:
    bool OnInitDialog() override;
    void done(int nResult) override;

private:
    std::unique_ptr<CPositionPackPage> m_pagePack;
    std::unique_ptr<CPositionTaskPage> m_pageTask;
    bool m_bPlacementStored = false;
};
