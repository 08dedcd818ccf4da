#pragma once

// Asks the user for the kinds of a Microsoft Project file's work resources through the
// resource dialog, for the document's Microsoft Project import.
#include "BaseCalss/formats/MspResourceKindChooser.h"

class CMSPDialogRunner : public CMspResourceKindChooser
{
public:
    bool ChooseResourceKinds(const CXmlDocument& document, CMapResourceKind& mapKinds) override;

    // Makes this runner the registered chooser (program start) and takes it back (shut-down).
    static void Register();
    static void Unregister();
};
