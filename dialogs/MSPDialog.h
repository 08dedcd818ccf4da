#pragma once

// The Microsoft Project resource dialog: lists the work resources of a loaded Microsoft
// Project document (type 1 or no type, UID above 0) with name, code and standard rate and
// lets the user give each a resource kind (employee role, team, employee, machine role or
// machine), one by one in the list or for all at once by a button per kind. The caller owns
// the map (resource UID -> kind) and the document; the dialog writes the map as the user
// chooses: a kind sets the UID's entry, clearing the choice removes it. OK leaves the map as
// chosen; the caller ends the load on Cancel.
#include "BaseCalss/formats/MsProjectXml.h"
#include "controls/VelmoraxDialog.h"
#include "foundation/XmlDocument.h"

#include <QList>
#include <QString>

class CVelmoraxListCtrlExt;

class CMSPDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20475;
    enum {
        IDC_LIST = 17610,
        IDC_ALL_FIRST = 17611, // one button per kind, in the order of arrKinds
    };
    // The kinds offered, in list and button order.
    static constexpr int arrKinds[5] = {0, 1, 2, 4, 5};
    // The list's columns.
    enum { nColumnName = 0, nColumnCode = 1, nColumnRate = 2, nColumnKind = 3 };

    // One listed resource of the document.
    struct SResource {
        int nUid = 0;
        QString strName;
        QString strCode;
        QString strStandardRate;
    };

    CMSPDialog();
    ~CMSPDialog() override;

    // Set before DoModal: the caller's map and the document holding "msp:Resources" (the
    // prefix msp bound to the schema's namespace), either below its root or as its root.
    CMapResourceKind* m_pMapKind = nullptr;
    CXmlDocument m_pXMLDocument;

    // The work resources of a document in document order.
    static QList<SResource> ListWorkResources(const CXmlDocument& document);

    CVelmoraxListCtrlExt* GetList() const { return m_pList; }
    const QList<SResource>& GetResources() const { return m_arrResources; }
    // Gives the listed resource at nRow the kind (-1 clears it) in the list and the map.
    void SetKind(int nRow, int nKind);
    // Gives every listed resource the kind.
    void SetKindAll(int nKind);

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;

private:
    // The kind of a choice text of the kind column, -1 for "not imported" or an unknown text.
    static int KindOfText(const QString& strText);
    static QString TextOfKind(int nKind);
    void OnListChange();

    CVelmoraxListCtrlExt* m_pList = nullptr;
    QList<SResource> m_arrResources;
};
