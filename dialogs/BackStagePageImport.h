#pragma once

// The backstage page of the import formats; the fourth item follows the language of the texts.
#include "dialogs/BackStagePageCommand.h"

class CBackStagePageImport : public CBackStagePageCommand
{
public:
    static constexpr int nLanguageGerman = 1031;
    static constexpr int nLanguageRussian = 1049;

    explicit CBackStagePageImport(QWidget* pParent = nullptr);
    ~CBackStagePageImport() override;

protected:
    bool OnInitDialog() override;
    void FillItems(const SState& state) override;
};
