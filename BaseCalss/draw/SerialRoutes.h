#pragma once

// The routes of the links a chart pane paints, kept from one paint to the next. A link's route
// (CSerial::GetPath) in the row views is a function of a few values: its type and delay, the
// times and rows of its two tasks, the view type and time origin, the pixel scale and row
// heights of the tasks' configuration and a few display settings. Each entry keeps the values
// its route was worked out from; a route is reused only while every one of them is the same,
// so that an edit of any kind (times, rows, packs opened or closed, zoom, links retyped or
// tasks relinked) gives the new route on the next paint with nothing to tell the cache.
// Links with an end hidden in a closed pack and the other views are routed on each call.
#include <QPoint>
#include <QtGlobal>

#include <unordered_map>
#include <vector>

class CConfig;
class CSerial;
class CTask;

class CSerialRoutes
{
public:
    // Starts a paint of view type nViewType at time origin tOrigin: reads the display
    // settings the routes depend on (a change drops every route).
    void BeginPaint(int nViewType, qint64 tOrigin);
    // The route of the link as CSerial::GetPath gives it for the paint's view type and time
    // origin: the point count, the points in pPoints (CSerial::nMaxPoints of room).
    int GetPath(const CSerial& serial, QPoint* pPoints);

    // How many routes the last paints took from the cache, and how many were worked out.
    qint64 GetReused() const { return m_nReused; }
    qint64 GetWorkedOut() const { return m_nWorkedOut; }
    // Drops every route.
    void Clear();

private:
    // The values of the paint a route depends on beside its link and tasks.
    struct SPaint {
        int nViewType = -1;
        qint64 tOrigin = 0;
        double dScale = 0;
        int nFirstRow = 0;
        int nCrowd = 0;
        int nOffsetTuning = 0;
        bool bStraight = false;
        bool operator==(const SPaint&) const = default;
    };
    // The values a route depends on through a configuration.
    struct SConfigValues {
        const CConfig* pConfig = nullptr;
        double dSecondsPerPixel = 0;
        int nRowHeight = 0;
        int nGanttRowHeight = 0;
        bool operator==(const SConfigValues&) const = default;
    };
    // What one link's route was worked out from.
    struct SKey {
        const CTask* pStart = nullptr;
        const CTask* pFinish = nullptr;
        const CConfig* pConfigStart = nullptr;
        const CConfig* pConfigFinish = nullptr;
        qint64 nDelay = 0;
        qint64 tStartStart = 0;
        qint64 tStartFinish = 0;
        qint64 tFinishStart = 0;
        qint64 tFinishFinish = 0;
        int nStartRow = 0;
        int nFinishRow = 0;
        int nTypeLink = 0;
        bool operator==(const SKey&) const = default;
    };
    static constexpr int nRoutePoints = 20;
    struct SEntry {
        SKey key;
        int nCount = 0;
        QPoint arrPoints[nRoutePoints];
    };
    // More routes than this are dropped all at once.
    static constexpr size_t nMaxEntries = 32768;

    // Whether the configuration's values are those the kept routes were worked out with
    // (else every route is dropped and they are taken).
    void CheckConfig(const CConfig* pConfig);

    SPaint m_paint;
    bool m_bCacheable = false;
    // The configurations seen since the routes were last dropped, with their values then,
    // and those checked in this paint.
    std::vector<SConfigValues> m_configs;
    std::vector<const CConfig*> m_checked;
    std::unordered_map<const CSerial*, SEntry> m_entries;
    qint64 m_nReused = 0;
    qint64 m_nWorkedOut = 0;
};
