#pragma once

// The backstage page of the project as a file, a template or a server document.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageSaveAs : public CBackStagePageCommand
{
public:
    explicit CBackStagePageSaveAs(QWidget* pParent = nullptr);
    ~CBackStagePageSaveAs() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
