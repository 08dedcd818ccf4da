#pragma once

// Stand-in for the pool editor sheet in tests: registers itself for its lifetime, records
// every request with the pool it was given, lets the test edit that pool as a user would,
// and answers OK or Cancel as set.
#include "BaseCalss/document/ResourceSheetRunner.h"
#include "BaseCalss/pool/ResourceReference.h"

#include <QList>

#include <functional>

class CRecordingResourceSheetRunner : public IResourceSheetRunner
{
public:
    CRecordingResourceSheetRunner() : m_pPrevious(SetResourceSheetRunner(this)) {}
    ~CRecordingResourceSheetRunner() override { SetResourceSheetRunner(m_pPrevious); }
    CRecordingResourceSheetRunner(const CRecordingResourceSheetRunner&) = delete;
    CRecordingResourceSheetRunner& operator=(const CRecordingResourceSheetRunner&) = delete;

    bool RunResourceSheet(CResourceReference& pool, const SResourceSheetRequest& request) override
    {
        m_requests.append(request);
        m_pools.append(&pool);
        if (!m_bHandBack) {
            if (m_edit)
                m_edit(pool);
            return m_bOk;
        }
        CResourceReference own;
        own.CopyFrom(pool);
        if (m_edit)
            m_edit(own);
        if (m_bOk)
            pool.CopyFrom(own);
        return m_bOk;
    }

    // The user's edits, applied to the sheet's pool before it ends.
    std::function<void(CResourceReference&)> m_edit;
    bool m_bOk = true;
    // As the real sheet: the edits go to a copy of its own, handed back on OK.
    bool m_bHandBack = false;
    QList<SResourceSheetRequest> m_requests;
    QList<const CResourceReference*> m_pools; // valid only while the sheet ran

private:
    IResourceSheetRunner* m_pPrevious;
};
