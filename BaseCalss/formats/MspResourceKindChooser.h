#pragma once

// How the Microsoft Project import asks for the kind of each work resource of a file: the
// resource dialog (CMSPDialog) implements this and registers itself; the document asks the
// registered chooser and never opens a window itself. Without a chooser no work resource
// gets a kind (the import goes on and skips them).
#include "BaseCalss/formats/MsProjectXml.h"

class CMspResourceKindChooser
{
public:
    virtual ~CMspResourceKindChooser() = default;
    // Fills the map (resource UID -> kind 0, 1, 2, 4 or 5) for the file's work resources;
    // false when the user cancels.
    virtual bool ChooseResourceKinds(const CXmlDocument& document, CMapResourceKind& mapKinds) = 0;
};

// The registered chooser or null; the caller keeps it alive while registered.
CMspResourceKindChooser* GetMspResourceKindChooser();
void SetMspResourceKindChooser(CMspResourceKindChooser* pChooser);
