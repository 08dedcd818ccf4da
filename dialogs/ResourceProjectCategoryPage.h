#pragma once

// The page of project categories (kind 6): a page of project properties.
#include "dialogs/ResourceProjectPropertyPage.h"

class CResourceProjectCategoryPage : public CResourceProjectPropertyPage
{
public:
    static constexpr unsigned nCaptionId = 23195;
    static constexpr int nHelpId = 21392;

    CResourceProjectCategoryPage(unsigned nCaption, int nHelp) : CResourceProjectPropertyPage(nCaption, nHelp) {}
};
