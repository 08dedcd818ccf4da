#pragma once

// The page of project statuses (kind 7): a page of project properties.
#include "dialogs/ResourceProjectPropertyPage.h"

class CResourceProjectStatusPage : public CResourceProjectPropertyPage
{
public:
    static constexpr unsigned nCaptionId = 23196;
    static constexpr int nHelpId = 21391;

    CResourceProjectStatusPage(unsigned nCaption, int nHelp) : CResourceProjectPropertyPage(nCaption, nHelp) {}
};
