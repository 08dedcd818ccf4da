#pragma once

// How the ARPS import asks the user to confirm the kinds of the estimate's machines and
// materials and the cost option: the ARPS dialog (dialog resource 20018, help id 21640)
// implements this and registers itself; the document asks the registered dialog and never
// opens a window itself. Without a dialog the import runs with the defaults of Prepare.
#include "BaseCalss/formats/ArpsRecord.h"

class CARPSDialog
{
public:
    static constexpr int nIdDialog = 20018;
    static constexpr int nIdHelp = 21640;
    static constexpr int nIdOk = 1;

    virtual ~CARPSDialog() = default;
    // Shows the dialog over the file's lines, with the map and the options as Prepare left
    // them; returns nIdOk with the confirmed kinds in the map and the cost option in
    // options, anything else when cancelled.
    virtual int DoModal(const QStringList& lines, CMapArpsKinds& mapKinds, SArpsOptions& options) = 0;

    // What the dialog starts from: the dialect read from the header record into options,
    // the listed resources, and the default kind of each (3 material, 4 machine role)
    // entered into the map.
    static QList<SArpsResource> Prepare(const QStringList& lines, CMapArpsKinds& mapKinds, SArpsOptions& options);
};

// The registered dialog or null; the caller keeps it alive while registered.
CARPSDialog* GetARPSDialog();
void SetARPSDialog(CARPSDialog* pDialog);
