#pragma once

#include "BaseCalss/config/Config.h"

#include <memory>

// A pack's view configuration, made on first use. Only a project's root uses its own, so
// the packs below a root (a project file may hold tens of thousands) carry none unless a
// file gives them one or a caller changes it; one that was never made reads as the
// defaults of CConfig. Changing access (Get, the non-const ->) makes it; reading through a
// const pack or Peek never does.
class CLazyConfig
{
public:
    CLazyConfig() = default;
    ~CLazyConfig();
    CLazyConfig(const CLazyConfig&) = delete;
    CLazyConfig& operator=(const CLazyConfig&) = delete;

    // The configuration, made with the defaults when it is not made yet.
    CConfig& Get();
    // The configuration, or the shared defaults when it is not made.
    const CConfig& Peek() const;
    CConfig* operator->() { return &Get(); }
    const CConfig* operator->() const { return &Peek(); }
    bool IsMade() const { return m_pConfig != nullptr; }
    // Back to the defaults, freeing the made configuration.
    void Reset();
    // Becomes a copy of the other (CConfig::Copy); the defaults when the other is not made.
    void CopyFrom(const CLazyConfig& other);

    // The defaults of CConfig, built once.
    static const CConfig& Defaults();

private:
    std::unique_ptr<CConfig> m_pConfig;
};
