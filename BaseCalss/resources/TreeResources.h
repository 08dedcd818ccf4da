#pragma once

class CPack;
class CResourceFilter;

// Lists in the filter what pPack->AddResourcesToFilter(filter, 0) lists, in the same order,
// so that its maps hold and iterate the same entries. From a root pack each id the tree names
// costs a look-up in the filter's maps (a few buckets each) only the first time.
void AddTreeResourcesToFilter(const CPack* pPack, CResourceFilter& filter);
