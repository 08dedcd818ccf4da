#include "BaseCalss/config/LazyConfig.h"

CLazyConfig::~CLazyConfig() = default;

CConfig& CLazyConfig::Get()
{
    if (!m_pConfig)
        m_pConfig = std::make_unique<CConfig>();
    return *m_pConfig;
}

const CConfig& CLazyConfig::Peek() const
{
    return m_pConfig ? *m_pConfig : Defaults();
}

void CLazyConfig::Reset()
{
    m_pConfig.reset();
}

void CLazyConfig::CopyFrom(const CLazyConfig& other)
{
    if (&other == this)
        return;
    if (!other.m_pConfig) {
        Reset();
        return;
    }
    Get().Copy(*other.m_pConfig);
}

const CConfig& CLazyConfig::Defaults()
{
    static const CConfig s_defaults;
    return s_defaults;
}
