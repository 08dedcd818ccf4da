#pragma once

// Recording stand-ins of the import wizard and the ARPS dialog: they keep what the document
// showed them and answer with the settings, kinds and result the test gives. Each registers
// itself for its lifetime and restores the stored program settings it may change.
#include "BaseCalss/formats/ARPSDialog.h"
#include "BaseCalss/formats/ImportSheet.h"

class CRecordingImportSheet : public CImportSheet
{
public:
    CRecordingImportSheet() : m_saved(SCsvImportSettings::FromProgramSettings()) { SetImportSheet(this); }
    ~CRecordingImportSheet() override
    {
        SetImportSheet(nullptr);
        m_saved.StoreToProgramSettings();
    }
    CRecordingImportSheet(const CRecordingImportSheet&) = delete;
    CRecordingImportSheet& operator=(const CRecordingImportSheet&) = delete;

    int DoModal(const QStringList& lines, SCsvImportSettings& settings) override
    {
        ++m_nCalls;
        m_lines = lines;
        if (m_nResult == nIdFinish)
            settings = m_settings;
        return m_nResult;
    }

    SCsvImportSettings m_settings; // what the user confirms
    int m_nResult = nIdFinish;
    int m_nCalls = 0;
    QStringList m_lines;

private:
    SCsvImportSettings m_saved;
};

class CRecordingARPSDialog : public CARPSDialog
{
public:
    CRecordingARPSDialog() : m_saved(g_arpsOptions) { SetARPSDialog(this); }
    ~CRecordingARPSDialog() override
    {
        SetARPSDialog(nullptr);
        g_arpsOptions = m_saved;
    }
    CRecordingARPSDialog(const CRecordingARPSDialog&) = delete;
    CRecordingARPSDialog& operator=(const CRecordingARPSDialog&) = delete;

    int DoModal(const QStringList& lines, CMapArpsKinds& mapKinds, SArpsOptions& options) override
    {
        ++m_nCalls;
        m_lines = lines;
        m_mapShown = mapKinds;
        m_optionsShown = options;
        for (auto it = m_mapChanges.cbegin(); it != m_mapChanges.cend(); ++it)
            mapKinds.insert(it.key(), it.value());
        options.bCost = m_bCost;
        return m_nResult;
    }

    // The user's answer.
    int m_nResult = nIdOk;
    bool m_bCost = false;
    CMapArpsKinds m_mapChanges;
    // What the dialog was shown.
    int m_nCalls = 0;
    QStringList m_lines;
    CMapArpsKinds m_mapShown;
    SArpsOptions m_optionsShown;

private:
    SArpsOptions m_saved;
};
