#include "foundation/MessageBoxPresenter.h"

namespace
{
CMessageBoxPresenter* g_pPresenter = nullptr;
}

CMessageBoxPresenter::~CMessageBoxPresenter() = default;

void SetMessageBoxPresenter(CMessageBoxPresenter* pPresenter)
{
    g_pPresenter = pPresenter;
}

CMessageBoxPresenter* GetMessageBoxPresenter()
{
    return g_pPresenter;
}
