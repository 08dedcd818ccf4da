#pragma once

// The properties of a server portfolio: its name (required) and what it holds, chosen by
// ticks in the client's folder tree with the projects in each folder (the caller's DOM
// document, root "clients", as the folder request fills it). A ticked folder brings its
// whole subtree into the portfolio, a ticked project itself. The flag marks a combined
// portfolio, whose projects are opened as one plan; it shows in the title.
// The caller sets the name and the two id texts (decimal ids separated by blanks or commas)
// before DoModal; after OK they hold the typed name, trimmed, and the ticked ids separated
// by blanks. Ids the document does not list cannot be shown and stay as they were.
#include "controls/VelmoraxDialog.h"
#include "foundation/XmlDocument.h"

#include <QList>
#include <QString>

class CIconEditListCtrlExt;
class CImageList;
class CXmlNode;
class QLineEdit;

class CDBPortfolioPropertyDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20145;
    static constexpr int nHelpId = 21905;
    enum { IDC_NAME = 16420, IDC_LIST = 17555, IDC_LIST_TEXT = 17556 };
    enum { nColumnName, nColumnCode, nColumnDescription };
    // "The name is empty."
    static constexpr int nIdsEmptyName = 34675;
    // The title of a combined portfolio.
    static constexpr int nIdsCombined = 26270;

    CDBPortfolioPropertyDialog(const CXmlDocument& document, bool bCombine, QWidget* pParent = nullptr);
    ~CDBPortfolioPropertyDialog() override;

    QString m_strName;
    QString m_strFolderIds;
    QString m_strProjectIds;

    bool IsCombine() const { return m_bCombine; }
    CIconEditListCtrlExt* GetList() const { return m_pList; }
    QLineEdit* GetNameEdit() const;
    // The row of the folder or project; -1 when the list has none.
    int FindRow(bool bProject, int nId) const;
    bool IsTicked(int nRow) const;
    void SetTicked(int nRow, bool bTicked);

    // The ids of an id text; words that are no id are skipped, repeats dropped.
    static QList<int> ParseIds(const QString& strIds);
    // The ids kept from the old text: in its order those the list does not show and those
    // ticked, then the ticked ones new to it; separated by blanks.
    static QString MergeIds(const QList<int>& listOld, const QList<int>& listShown, const QList<int>& listTicked);

    void done(int nResult) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool event(QEvent* pEvent) override;

private:
    void LoadItems();
    void AddFolder(const CXmlNode& folder, int nLevel, const QList<int>& listFolders, const QList<int>& listProjects);
    QList<int> ShownIds(bool bProject, bool bTickedOnly) const;

    CXmlDocument m_document;
    bool m_bCombine;
    CIconEditListCtrlExt* m_pList = nullptr;
    CImageList* m_pImages = nullptr;
    bool m_bLayoutStored = false;
};
