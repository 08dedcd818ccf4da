#include "BaseCalss/formats/ARPSDialog.h"

namespace
{
CARPSDialog* g_pARPSDialog = nullptr;
}

QList<SArpsResource> CARPSDialog::Prepare(const QStringList& lines, CMapArpsKinds& mapKinds, SArpsOptions& options)
{
    options.SetDialect(lines);
    const QList<SArpsResource> listResources = CollectArpsResources(lines, options);
    for (const SArpsResource& resource : listResources) {
        if (resource.nKind >= 0)
            mapKinds.insert(resource.strCode, resource.nKind);
    }
    return listResources;
}

CARPSDialog* GetARPSDialog()
{
    return g_pARPSDialog;
}

void SetARPSDialog(CARPSDialog* pDialog)
{
    g_pARPSDialog = pDialog;
}
