#pragma once

// The resource pool editor as the frame and the view run it. The sheet (CResourceSheet)
// works on the pool it is given, a working copy: pages 0 calendars, 1 to 6 the resource
// kinds 0 to 5, no Apply button. The dialogs module registers the real sheet at start-up;
// tests register a recording runner. Until one is registered, a runner without a sheet
// says so in a message box and answers Cancel.
#include <QString>

class CResourceReference;

struct SResourceSheetRequest {
    int nCaptionId = 0;   // string id of the sheet's caption
    int nStartPage = 0;   // 0 calendars, 1 to 6 the resource kinds 0 to 5
    int nFilterKind = -1; // resource kind 0-5 whose list page starts with strFilterText
    QString strFilterText;
    int nCalendarId = 0;    // the calendar to select on page 0; 0 for none
    bool bReadOnly = false; // OK disabled, the caption names the state
};

class IResourceSheetRunner
{
public:
    virtual ~IResourceSheetRunner() = default;
    // Runs the sheet modally over pool, which it may change; true when it ended with OK.
    // The sheet edits a copy of its own: a copy that cannot be made throws CXmlError.
    virtual bool RunResourceSheet(CResourceReference& pool, const SResourceSheetRequest& request) = 0;
};

// The request for a resource kind 0-5 (its page; with an id, that record's id text as the
// page's search text) or any other kind (the calendar page, nothing selected).
SResourceSheetRequest MakeResourceSheetRequest(int nCaptionId, int nKind, int nId, const CResourceReference& pool);

// The registered runner (never null: the sheet-less runner while none is registered).
IResourceSheetRunner& GetResourceSheetRunner();
// Registers pRunner (not owned; nullptr for the sheet-less runner); returns the previous one
// (nullptr when that was the sheet-less runner).
IResourceSheetRunner* SetResourceSheetRunner(IResourceSheetRunner* pRunner);
