#pragma once

// The properties panel until its pages are part of the program: a plain panel in the
// properties bar that keeps the selection kind and the context the document hands it. For
// the task kind (0) and the pack kinds (1-4) it holds a working copy of the context's
// element, loaded when the kind is set, which the Gantt list's cell edits fill and the main
// view applies. The main frame creates it, registers it as the document's properties panel
// and unregisters it when it goes.
#include "BaseCalss/document/PropertiesPanel.h"

#include <QWidget>

class CSuperDialogStandIn : public QWidget, public CPropertiesPanel
{
public:
    explicit CSuperDialogStandIn(QWidget* pParent = nullptr);
    ~CSuperDialogStandIn() override;

    int GetType() const override { return m_nType; }
    void SetType(int nType, int nTypeSource, int nPage) override;
    void SetContext(const SPropertiesContext& context) override;
    void ClearResource() override {}
    bool Save() override { return true; }

    const CTask* GetTaskCopy() const override { return m_pTaskCopy; }
    CTask* GetTaskCopyForEdit() override { return m_pTaskCopy; }
    const CPack* GetPackCopy() const override { return m_pPackCopy; }
    CPack* GetPackCopyForEdit() override { return m_pPackCopy; }
    const CSerial* GetSerialCopy() const override { return nullptr; }
    QList<SPropertiesUseItem> GetUseItems() const override { return {}; }
    QList<const CTask*> GetTimeSheetTaskCopies() const override { return {}; }
    int GetResourceKind() const override { return m_context.nResourceKind; }
    void TakeTask(CTask* pTask) override;
    void TakePack(CPack* pPack) override;
    int GetTimeMode() const override { return m_nTimeMode; }
    void SetTimeMode(int nMode) override { m_nTimeMode = nMode; }
    void Load() override {}

    bool IsBarVisible() const override;
    void SetRootFocus() override { setFocus(); }

    const SPropertiesContext& GetContext() const { return m_context; }
    int GetTypeSource() const { return m_nTypeSource; }

private:
    // The copies share the original's parent, group and links; those are cut before a copy
    // goes, so its destructor leaves the project alone.
    void DropCopies();

    int m_nType = 5;
    int m_nTypeSource = 0;
    int m_nTimeMode = 0;
    SPropertiesContext m_context;
    // The id of the context's task or pack when it was given (0 for none).
    qint64 m_nElementId = 0;
    CTask* m_pTaskCopy = nullptr;
    CPack* m_pPackCopy = nullptr;
};
