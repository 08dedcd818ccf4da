#pragma once

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"

// The finest header row of a view configuration's time scale as the curves' step
// boundaries: the curves' BuildScaleVolumes for a CConfig.
class CConfigScaleBoundaries : public CScaleBoundaries
{
public:
    explicit CConfigScaleBoundaries(const CConfig& config) : m_config(config) {}
    qint64 GetPrevScaleTime(qint64 t) const override { return m_config.GetPrevScaleTime(t, -1); }
    qint64 GetNextScaleTime(qint64 t) const override { return m_config.GetNextScaleTime(t, -1); }

private:
    const CConfig& m_config;
};

// BuildScaleVolumes of a curve for the configuration's time scale.
inline void BuildScaleVolumes(CResourceQuantitys& curve, const CConfig& config)
{
    curve.BuildScaleVolumes(CConfigScaleBoundaries(config));
}
