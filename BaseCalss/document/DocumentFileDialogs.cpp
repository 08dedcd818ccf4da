#include "BaseCalss/document/DocumentFileDialogs.h"

#include <utility>

namespace
{
CDocumentFileDialogs* s_pDialogs = nullptr;
} // namespace

CDocumentFileDialogs* GetDocumentFileDialogs()
{
    return s_pDialogs;
}

CDocumentFileDialogs* SetDocumentFileDialogs(CDocumentFileDialogs* pDialogs)
{
    return std::exchange(s_pDialogs, pDialogs);
}
