#include "BaseCalss/draw/SerialRoutes.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Settings.h"

#include <algorithm>

static_assert(CSerial::nMaxPoints == 20, "an entry holds a whole route");

void CSerialRoutes::BeginPaint(int nViewType, qint64 tOrigin)
{
    SPaint paint;
    paint.nViewType = nViewType;
    paint.tOrigin = tOrigin;
    paint.dScale = CConfig::GetDisplayScale();
    paint.nFirstRow = CConfig::GetFirstRowOffset(nViewType);
    paint.nCrowd = g_settings.Layout.nHeightCrowd;
    paint.nOffsetTuning = g_settings.Editor.nOffsetTuning;
    paint.bStraight = g_settings.bDrawStraightLine;
    if (!(paint == m_paint)) {
        Clear();
        m_paint = paint;
    }
    // The row views with both ends in listed rows (the others read more of the model).
    m_bCacheable = nViewType == 2 || nViewType == 3 || nViewType == 14;
    m_checked.clear();
    if (m_entries.size() > nMaxEntries)
        m_entries.clear();
}

void CSerialRoutes::Clear()
{
    m_entries.clear();
    m_configs.clear();
    m_checked.clear();
}

void CSerialRoutes::CheckConfig(const CConfig* pConfig)
{
    if (std::find(m_checked.begin(), m_checked.end(), pConfig) != m_checked.end())
        return;
    const CConfig& config = pConfig ? *pConfig : g_configDefault;
    SConfigValues values;
    values.pConfig = pConfig;
    values.dSecondsPerPixel = config.GetSecondsPerPixel();
    values.nRowHeight = config.GetRowHeight(m_paint.nViewType);
    values.nGanttRowHeight = config.GetRowHeight(2);
    const auto it = std::find_if(m_configs.begin(), m_configs.end(),
                                 [pConfig](const SConfigValues& kept) { return kept.pConfig == pConfig; });
    if (it == m_configs.end()) {
        m_configs.push_back(values);
    } else if (!(*it == values)) {
        // A zoom or row height changed: the routes worked out before are of no use.
        m_entries.clear();
        *it = values;
    }
    m_checked.push_back(pConfig);
}

int CSerialRoutes::GetPath(const CSerial& serial, QPoint* pPoints)
{
    const CTask* pStart = serial.m_pStart;
    const CTask* pFinish = serial.m_pFinish;
    if (!m_bCacheable || !pStart || !pFinish || pStart->m_nRow == -1 || pFinish->m_nRow == -1) {
        ++m_nWorkedOut;
        return serial.GetPath(pPoints, m_paint.nViewType, m_paint.tOrigin);
    }
    SKey key;
    key.pStart = pStart;
    key.pFinish = pFinish;
    key.pConfigStart = pStart->GetConfig();
    key.pConfigFinish = pFinish->GetConfig();
    CheckConfig(key.pConfigStart);
    CheckConfig(key.pConfigFinish);
    key.nDelay = serial.GetDelayTime();
    key.tStartStart = pStart->m_timeStart;
    key.tStartFinish = pStart->m_timeFinish;
    key.tFinishStart = pFinish->m_timeStart;
    key.tFinishFinish = pFinish->m_timeFinish;
    key.nStartRow = pStart->m_nRow;
    key.nFinishRow = pFinish->m_nRow;
    key.nTypeLink = serial.m_nTypeLink;
    SEntry& entry = m_entries[&serial];
    if (entry.nCount > 0 && entry.key == key) {
        ++m_nReused;
        std::copy(entry.arrPoints, entry.arrPoints + entry.nCount, pPoints);
        return entry.nCount;
    }
    ++m_nWorkedOut;
    const int nCount = serial.GetPath(pPoints, m_paint.nViewType, m_paint.tOrigin);
    entry.key = key;
    entry.nCount = std::clamp(nCount, 0, nRoutePoints);
    std::copy(pPoints, pPoints + entry.nCount, entry.arrPoints);
    return nCount;
}
