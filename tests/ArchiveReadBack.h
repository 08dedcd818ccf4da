#pragma once

// A tree written to the archive in memory and read back whole into a new pack, as a project
// file holds it (no baselines).
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <string>

inline std::unique_ptr<CPack> ArchiveReadBack(CPack* pRoot, const std::string& strCase)
{
    CMemFile file(4096);
    CArchive store(&file, CArchive::store);
    CPPUNIT_ASSERT_MESSAGE(strCase + ": written", pRoot->Serialize(store, nullptr, false, false));
    store.Close();
    CMemFile memory(file.GetData());
    CArchive load(&memory, CArchive::load);
    auto pRead = std::make_unique<CPack>();
    CMapShapes mapShapes;
    CPPUNIT_ASSERT_MESSAGE(strCase + ": read", pRead->Serialize(load, &mapShapes, false, false));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": read whole", qint64(0), qint64(load.GetBytesLeft()));
    return pRead;
}
