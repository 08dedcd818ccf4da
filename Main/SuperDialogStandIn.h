#pragma once

// The properties panel until its pages are part of the program: a plain panel in the
// properties bar that keeps the selection kind and the context the document hands it and
// holds no working copy, so the document never finds a change to apply. The main frame
// creates it, registers it as the document's properties panel and unregisters it when it
// goes.
#include "BaseCalss/document/PropertiesPanel.h"

#include <QWidget>

class CSuperDialogStandIn : public QWidget, public CPropertiesPanel
{
public:
    explicit CSuperDialogStandIn(QWidget* pParent = nullptr);
    ~CSuperDialogStandIn() override;

    int GetType() const override { return m_nType; }
    void SetType(int nType, int nTypeSource, int nPage) override;
    void SetContext(const SPropertiesContext& context) override { m_context = context; }
    void ClearResource() override {}
    bool Save() override { return true; }

    const CTask* GetTaskCopy() const override { return nullptr; }
    CTask* GetTaskCopyForEdit() override { return nullptr; }
    const CPack* GetPackCopy() const override { return nullptr; }
    const CSerial* GetSerialCopy() const override { return nullptr; }
    QList<SPropertiesUseItem> GetUseItems() const override { return {}; }
    QList<const CTask*> GetTimeSheetTaskCopies() const override { return {}; }
    int GetResourceKind() const override { return m_context.nResourceKind; }

    bool IsBarVisible() const override;
    void SetRootFocus() override { setFocus(); }

    const SPropertiesContext& GetContext() const { return m_context; }
    int GetTypeSource() const { return m_nTypeSource; }

private:
    int m_nType = 5;
    int m_nTypeSource = 0;
    SPropertiesContext m_context;
};
