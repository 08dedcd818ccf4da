#pragma once

// The record pane beside a list page of the pool editor: a child dialog that shows the
// record of the selected list row field by field and writes every change of a field into
// the sheet's working pool at once, through the page. The fields common to all kinds (id
// text, name, code, cost, cost exceptions, notes) live here; each kind's pane adds its own
// and decides which attributes they read and write. A field is enabled only when the list
// cell of its column on the selected row may be edited.
#include "controls/VelmoraxDialog.h"
#include "foundation/XmlNode.h"

#include <QString>

#include <initializer_list>
#include <utility>

class CResourcePage;
class CResourceReference;
class CVelmoraxDigitEdit;

class CResourceDialog : public CVelmoraxDialog
{
public:
    enum {
        IDC_ID = 16440,
        IDC_NAME = 16420,
        IDC_CODE = 17010,
        IDC_COST = 17012,
        IDC_COST_UNIT = 19020,
        IDC_COST_EXEPTION = 17025,
        IDC_NOTES = 16430,
        IDC_COST_EXEPTION_BUTTON = 15299,
    };
    static constexpr double dCostMin = 0;
    static constexpr double dCostMax = 2147483647.0;
    static constexpr int nTextLimit = 255;
    // "%s/h": the cost unit of kinds paid by the hour.
    static constexpr unsigned nIdsCostPerHour = 25960;

    explicit CResourceDialog(CResourcePage* pPage);
    ~CResourceDialog() override;

    // Builds the window from the kind's template as a child of pParent and initialises it.
    bool CreateEditor(QWidget* pParent);

    virtual void OnChange() = 0;
    virtual void OnCostExeption();
    virtual int GetTemplateId() const = 0;
    virtual void SetRootFocus() = 0;
    virtual QString GetRootText() = 0;
    virtual void SetRootText(const QString& strText) = 0;
    // bSave false: shows the node (an empty node shows the defaults) and enables the fields;
    // true: reads the controls and writes every field into the node and its group.
    virtual void UpdateItem(const CXmlNode& node, bool bSave) = 0;

    // Whether the field of a list column may be edited now: the cell rules of the page's
    // first selected row (false without one).
    bool IsEnable(int nColumn) const;
    // The dialog data exchange: false when saving and a value is out of range.
    bool UpdateData(bool bSave) { return DoDataExchange(bSave); }

    CResourcePage* m_pPage;
    bool m_bLoading = false;
    QString m_strId;
    QString m_strName;
    QString m_strCode;
    CVelmoraxDigitEdit* m_pEditCost = nullptr;
    QString m_strCost = QStringLiteral("0");
    QString m_strCostUnit;
    QString m_strCostExeption;
    QString m_strNotes;

protected:
    bool OnInitDialog() override;
    virtual bool DoDataExchange(bool bSave);
    bool OnCmdMsg(int nId, int nCode) override;
    // A child pane has no OK or Cancel of its own.
    void OnOK() override {}
    void OnCancel() override {}

    CResourceReference* GetReference() const;
    int GetStep() const;
    QWidget* Item(int nId) const { return GetDlgItem(nId); }
    // A text control and its member in either direction.
    void ExchangeText(int nId, QString& strValue, bool bSave);
    // A digit edit and its text; when saving the value must lie in the range.
    bool ExchangeDigits(CVelmoraxDigitEdit* pEdit, QString& strValue, bool bSave, double dMin, double dMax);
    // Edit changes of the controls call OnChange.
    void ConnectEditChange(std::initializer_list<int> ids);
    // Selection changes of combo boxes call OnChange.
    void ConnectComboChange(std::initializer_list<int> ids);
    void SetLimit(std::initializer_list<int> ids, int nLimit);
    // Enables each control (and its button) by the cell rules of its column.
    void EnableFields(std::initializer_list<std::pair<int, int>> controls);
    // The column of the control that has the keyboard focus among the pairs, -1 when none.
    int FocusedColumn(std::initializer_list<std::pair<int, int>> controls) const;
    // Reports the focused field to the page, unless the pane is loading.
    void ReportFocused(std::initializer_list<std::pair<int, int>> controls);
    // The button pattern: the text of a field edited through the page's column editor
    // (a picker or a period editor), then written through the page.
    void EditThroughColumn(QString& strValue, int nColumn);
    // The common fields of a node: id text, code, cost, cost exceptions and notes (the
    // name is the kind's); empty defaults without a node.
    void LoadCommon(const CXmlNode& node);
    void SaveCommon(const CXmlNode& node) const;
    // The root field's contract: focus on the code, then on the root field; read the
    // controls and answer the root text (empty when reading fails); read the controls and,
    // when that succeeds, put a text into the root field and write the controls back.
    void FocusRoot(int nRootId);
    QString ReadRoot(const QString& strRoot);
    void WriteRoot(QString& strRoot, const QString& strText);
    // The first selected row of the page's list, -1 when none.
    int GetSelectedRow() const;
};
