#pragma once

// Free notes of the task, project or subproject the panel shows, in a link-aware editor; the
// page inserts links to a chosen file or folder. Save writes the text into the working copy
// with CR LF line breaks, refusing more than 2000 characters.
#include "dialogs/BasePage.h"

class CVelmoraxHyperEdit;
class CShape;

class CNotesPage : public CBasePage
{
public:
    static constexpr int nTemplateId = 20440;
    static constexpr int nMaxLength = 2000;
    enum {
        IDC_PLACE = 19625,
        IDC_EDITOR = 1,
        ID_EDIT_CLEAR = 57632,
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_PASTE = 57637,
        ID_EDIT_SELECT_ALL = 57642,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_REDO = 57644,
        ID_INSERT_FILE_LINK = 15333,
        ID_INSERT_FOLDER_LINK = 15334,
    };

    CNotesPage();
    ~CNotesPage() override;

    void Load() override;
    bool Save() override;
    int GetHelpId() const override;
    CVelmoraxHyperEdit* GetEditor() const { return m_pEditor; }
    // Runs one of the page's commands on the editor; false for an unknown id.
    bool OnCommand(int nId);
    void OnInsertFileLink();
    void OnInsertFolderLink();
    // The text as stored: every line feed preceded by one carriage return.
    static QString WithCrLf(const QString& strText);
    // The folder the folder link dialog opens at; the documents folder before the first choice.
    static QString& LastFolder();

protected:
    bool OnInitDialog() override;
    bool event(QEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CShape* Shape() const;
    void InsertLink(const QString& strPrefix, const QString& strPath);

    CVelmoraxHyperEdit* m_pEditor = nullptr;
};
