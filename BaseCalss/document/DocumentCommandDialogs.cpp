#include "BaseCalss/document/DocumentCommandDialogs.h"

#include <utility>

namespace
{
CDocumentCommandDialogs* s_pDocumentCommandDialogs = nullptr;
} // namespace

CDocumentCommandDialogs* GetDocumentCommandDialogs()
{
    return s_pDocumentCommandDialogs;
}

CDocumentCommandDialogs* SetDocumentCommandDialogs(CDocumentCommandDialogs* pDialogs)
{
    return std::exchange(s_pDocumentCommandDialogs, pDialogs);
}
