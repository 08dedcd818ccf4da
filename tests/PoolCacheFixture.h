#pragma once

// The small fixture pool of the pool suites (tests/data/pool/poolcache.xml), loaded straight
// into a pool document with its caches built.
#include "BaseCalss/pool/ResourceReference.h"

#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

inline QString PoolCacheDataPath()
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/pool/poolcache.xml");
}

inline std::unique_ptr<CResourceReference> LoadPoolCacheFixture()
{
    auto pPool = std::make_unique<CResourceReference>();
    QFile file(PoolCacheDataPath());
    CPPUNIT_ASSERT_MESSAGE("fixture pool", file.open(QIODevice::ReadOnly));
    CPPUNIT_ASSERT_MESSAGE("fixture pool parses", pPool->m_pXmlDocument.LoadBytes(file.readAll()));
    pPool->BuildCaches();
    return pPool;
}

// Model time of 00:00 UTC of a day in July 2024.
inline qint64 July2024(int nDay)
{
    return 1719792000 + qint64(nDay - 1) * 86400;
}
