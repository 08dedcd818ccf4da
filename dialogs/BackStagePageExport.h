#pragma once

// The backstage page of the export formats; the Excel table only for views with a table.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageExport : public CBackStagePageCommand
{
public:
    // Views whose table the Excel export takes: 2, 4 to 9, 12 to 14.
    static bool HasExcelTable(int nViewType);

    explicit CBackStagePageExport(QWidget* pParent = nullptr);
    ~CBackStagePageExport() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
