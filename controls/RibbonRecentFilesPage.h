#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CRecentFileAndURLList;
class CRibbonBar;
class QToolButton;
class QVBoxLayout;

// The backstage page of recent documents: the program's recent files, pinned ones first (in
// the order they were pinned, also when they dropped out of the recent list), each with a
// pin button. Choosing an entry of the list runs the open-recent command of its position
// (57616 + index, for the first 16); choosing a pinned file that left the list calls the
// open handler. Pins are the ribbon's (saved with its state). Rebuilt whenever it shows.
class CRibbonRecentFilesPage : public QWidget
{
public:
    CRibbonRecentFilesPage(CRibbonBar* pBar, CRecentFileAndURLList* pList, unsigned nFlags, QWidget* pParent);
    ~CRibbonRecentFilesPage() override;

    void Refresh();
    // The paths in the order shown.
    QStringList GetShownPaths() const;
    QToolButton* GetOpenButton(const QString& strPath) const;
    QToolButton* GetPinButton(const QString& strPath) const;
    bool OpenFile(const QString& strPath);

    std::function<void(const QString&)> m_onOpenFile;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void AddRow(const QString& strPath, bool bPinned);

    CRibbonBar* m_pBar;
    CRecentFileAndURLList* m_pList;
    unsigned m_nFlags;
    QWidget* m_pRows = nullptr;
    QVBoxLayout* m_pRowsLayout = nullptr;
    QStringList m_listShown;
};
