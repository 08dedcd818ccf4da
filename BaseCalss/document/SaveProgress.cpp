#include "BaseCalss/document/SaveProgress.h"

#include "BaseCalss/document/ProgressKeepsPainted.h"

std::unique_ptr<CDocumentProgress> CreateSaveProgress()
{
    CMainFrameLink* pFrame = GetMainFrameLink();
    std::unique_ptr<CDocumentProgress> pProgress = pFrame ? pFrame->CreateProgressBar() : nullptr;
    if (auto* pPainted = dynamic_cast<CProgressKeepsPainted*>(pProgress.get()))
        pPainted->KeepWindowPainted();
    return pProgress;
}
