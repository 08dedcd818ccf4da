#pragma once

// The backstage page of files of this computer and documents of the server.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageOpen : public CBackStagePageCommand
{
public:
    explicit CBackStagePageOpen(QWidget* pParent = nullptr);
    ~CBackStagePageOpen() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
