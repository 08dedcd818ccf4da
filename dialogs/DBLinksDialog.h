#pragma once

// The cross-project links of an open server project or portfolio: one row per link that is
// attached to the main pack, with both tasks and their projects, the link type, the delay
// (as attached and as the server holds it), the gap between the two anchors and whether the
// server holds the link as confirmed. The type and delay of the selected link can be
// changed and the link deleted; every change is made on the attached link in place and
// recorded in the states, so that the document sends exactly the changed links on OK. The
// caller runs the dialog inside a command bracket and rolls the links back on Cancel.
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "controls/VelmoraxDialog.h"

class CArrayLink;
class CPack;
class CSerial;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class CDBLinksDialog : public CVelmoraxDialog
{
public:
    static constexpr int nTemplateId = 20012;
    enum {
        IDC_LIST = 17520,
        IDC_TYPE = 17521,
        IDC_DELAY = 17522,
        IDC_DELETE = 17523,
        IDC_TYPE_TEXT = 17524,
        IDC_DELAY_TEXT = 17525,
        IDC_UNIT_TEXT = 17526,
    };
    enum {
        nColumnStartProject,
        nColumnStart,
        nColumnFinishProject,
        nColumnFinish,
        nColumnType,
        nColumnDelay,
        nColumnServerDelay,
        nColumnGap,
        nColumnConfirmed,
        nColumnCount
    };

    explicit CDBLinksDialog(QWidget* pParent = nullptr);
    ~CDBLinksDialog() override;

    // The root pack whose cross-project links are edited, and the document's links as the
    // server sent them (not owned; set before the dialog runs).
    CPack* m_pMainPack = nullptr;
    CArrayLink* m_pDBLinks = nullptr;
    // Where the dialog records the changed and deleted links (not owned).
    CLinkStates* m_pStates = nullptr;

    QTreeWidget* GetList() const { return m_pList; }
    // Rebuilds the rows (deleted links are left out); the selection stays on its link.
    void Load();
    // The recorded state of a link (unchanged when not recorded).
    int GetState(const CSerial* pLink) const;
    // The link of a row, or of the selected row.
    CSerial* GetLink(const QTreeWidgetItem* pItem) const;
    CSerial* GetSelected() const;
    // Edits of the selected link; each marks it changed when it changes anything.
    void SetTypeLink(int nTypeLink);
    void SetDelayText(const QString& strText);
    void OnDelete();

    // The delay as the dialog shows and reads it: absolute delays in the calendar unit of the
    // project's duration scale (minutes, hours, days or weeks), working-time delays in its
    // working unit, relative delays as a percentage.
    static QString DelayText(const CSerial& link, qint64 nCalendarUnit, qint64 nWorkingUnit);
    // The server's record of the link (same two task UUIDs); null when it has none.
    static const CSerial* FindRecord(const CArrayLink& arrLinks, const CSerial& link);

    bool OnCmdMsg(int nId, int nCode) override;

protected:
    bool OnInitDialog() override;
    // Takes a delay still being typed before the dialog ends.
    void OnOK() override;

private:
    void OnSelect();
    void FillRow(QTreeWidgetItem* pItem, const CSerial& link) const;
    void SetState(const CSerial* pLink, int nState);
    qint64 GetCalendarUnit() const;
    qint64 GetWorkingUnit() const;
    qint64 GetUnit(const CSerial& link) const;
    QString DelayText(const CSerial& link) const;

    QTreeWidget* m_pList = nullptr;
    QComboBox* m_pType = nullptr;
    bool m_bFilling = false;
};
