#pragma once

// The backstage page of a new project, template, portfolio or combination.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageNew : public CBackStagePageCommand
{
public:
    explicit CBackStagePageNew(QWidget* pParent = nullptr);
    ~CBackStagePageNew() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
