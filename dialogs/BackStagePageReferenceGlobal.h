#pragma once

// The backstage page of the resource pool: pool files and the pool of the server.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageReferenceGlobal : public CBackStagePageCommand
{
public:
    explicit CBackStagePageReferenceGlobal(QWidget* pParent = nullptr);
    ~CBackStagePageReferenceGlobal() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
