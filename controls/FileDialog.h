#pragma once

#include "controls/CommonDialog.h"

#include <QString>
#include <QStringList>

// The open and save file dialog. The filter is given in the program's form, pairs of
// display text and patterns separated by "|" and ended by "||" ("Excel (*.xls)|*.xls|All
// Files (*.*)|*.*||"; several patterns separated by ";"). A save dialog adds the default
// extension to a name chosen without one.
class CFileDialog : public CCommonDialog
{
public:
    static constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
    static constexpr unsigned OFN_ALLOWMULTISELECT = 0x200;
    static constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

    CFileDialog(bool bOpenFileDialog, const QString& strDefExt = QString(), const QString& strFileName = QString(),
                unsigned nFlags = OFN_OVERWRITEPROMPT, const QString& strFilter = QString(),
                QWidget* pParent = nullptr);
    ~CFileDialog() override;

    void SetInitialFolder(const QString& strFolder) { m_strFolder = strFolder; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }

    QString GetPathName() const { return m_paths.isEmpty() ? QString() : m_paths.front(); }
    QStringList GetPathNames() const { return m_paths; }
    QString GetFileName() const;
    QString GetFileExt() const;
    // Index (from 1) of the filter chosen.
    int GetFilterIndex() const { return m_nFilterIndex; }

    // The filter in Qt's form: one "text (patterns)" entry per pair.
    static QStringList ConvertFilter(const QString& strFilter);
    // The name with the default extension added when it has none (save dialogs).
    static QString WithDefaultExtension(const QString& strPath, const QString& strDefExt);
    // The folder when it exists, else its nearest existing parent (empty stays empty).
    static QString ExistingFolder(const QString& strFolder);

protected:
    QDialog* MakeDialog(QWidget* pParent) override;
    void ReadAnswer(QDialog* pDialog) override;
    void TakeUnattendedAnswer() override;

private:
    bool m_bOpen;
    QString m_strDefExt;
    QString m_strFileName;
    unsigned m_nFlags;
    QStringList m_filters;
    QString m_strFolder;
    QString m_strTitle;
    QStringList m_paths;
    int m_nFilterIndex = 1;
};
