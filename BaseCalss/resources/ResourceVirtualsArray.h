#pragma once

// The six assignment lists of a resource record (indexed by TYPERESOURCE), made on the
// first change: most tasks of a large project have no assignment, and six empty lists
// cost more than the rest of the record. Reads never allocate: a record without lists
// answers an empty list of every kind. Edit hands out a list to change and allocates all
// six at once; once made, the lists stay until the record goes, so a reference to a list
// taken through Edit stays valid.
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <array>
#include <memory>

class CResourceVirtualsArray
{
public:
    using CLists = std::array<CResourceVirtuals, g_nResourceKindCount>;

    CResourceVirtualsArray() = default;
    CResourceVirtualsArray(const CResourceVirtualsArray&) = delete;
    CResourceVirtualsArray& operator=(const CResourceVirtualsArray&) = delete;

    static constexpr int size() { return g_nResourceKindCount; }
    // Whether the lists have been made (by an Edit).
    bool IsAllocated() const { return m_pLists != nullptr; }

    const CResourceVirtuals& operator[](int nType) const { return View()[size_t(nType)]; }
    // The list of a kind, to change; makes the lists when the record has none.
    CResourceVirtuals& Edit(int nType)
    {
        if (!m_pLists)
            m_pLists = std::make_unique<CLists>();
        return (*m_pLists)[size_t(nType)];
    }

    const CResourceVirtuals* begin() const { return View().data(); }
    const CResourceVirtuals* end() const { return View().data() + g_nResourceKindCount; }

private:
    const CLists& View() const
    {
        static const CLists s_empty{};
        return m_pLists ? *m_pLists : s_empty;
    }

    std::unique_ptr<CLists> m_pLists;
};
