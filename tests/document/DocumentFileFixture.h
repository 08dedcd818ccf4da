#pragma once

// Opening and saving documents in tests: the application's pool holds the fixture pool
// (so that saved projects fit it again on opening), a temporary folder takes the files,
// and the file dialogs answer from the test.
//
//   CDocumentFileFixture fx;            // CDocumentFixture + pool + folder + dialogs
//   fx.BuildProject();                  // the document fixture's small project
//   fx.Path("plan.kpj");                // a path in the temporary folder
//   fx.WriteProject(fx.Main(), path);   // a project file written straight from a pack
//   fx.dialogs.m_strSavePath = path;    // the save dialog's answer (empty: Cancel)
#include "BaseCalss/document/DocumentFileDialogs.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class CRecordingFileDialogs : public CDocumentFileDialogs
{
public:
    CRecordingFileDialogs() : m_pPrevious(SetDocumentFileDialogs(this)) {}
    ~CRecordingFileDialogs() override { SetDocumentFileDialogs(m_pPrevious); }
    CRecordingFileDialogs(const CRecordingFileDialogs&) = delete;
    CRecordingFileDialogs& operator=(const CRecordingFileDialogs&) = delete;

    bool PromptSaveFileName(int nKind, QString& strPath) override
    {
        m_listSaveAsked.append(QStringLiteral("%1 %2").arg(nKind).arg(strPath));
        if (m_strSavePath.isEmpty())
            return false;
        strPath = m_strSavePath;
        return true;
    }
    bool ShowTemplateDialog(CPack*) override
    {
        ++m_nTemplateShown;
        return m_bTemplateOk;
    }
    bool ShowPortfolioDialog(const QString& strPath, QStringList& listProjects) override
    {
        m_listPortfolioShown.append(strPath);
        listProjects = m_listPortfolio;
        return !m_listPortfolio.isEmpty();
    }

    QString m_strSavePath;
    QStringList m_listSaveAsked;
    int m_nTemplateShown = 0;
    bool m_bTemplateOk = true;
    QStringList m_listPortfolioShown;
    QStringList m_listPortfolio;

private:
    CDocumentFileDialogs* m_pPrevious;
};

// The application's pool from the fixture file for the scope, put back afterwards.
class CApplicationPoolScope
{
public:
    CApplicationPoolScope() : m_strSaved(g_reference.m_pXmlDocument.GetXml()), m_strSavedFile(g_reference.m_strFileName)
    {
        QFile file(PoolCacheDataPath());
        CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadBytes(file.readAll()));
        g_reference.BuildCaches();
    }
    ~CApplicationPoolScope()
    {
        g_reference.m_pXmlDocument.LoadXml(m_strSaved);
        g_reference.BuildCaches();
        g_reference.m_strFileName = m_strSavedFile;
    }
    CApplicationPoolScope(const CApplicationPoolScope&) = delete;
    CApplicationPoolScope& operator=(const CApplicationPoolScope&) = delete;

private:
    QString m_strSaved;
    QString m_strSavedFile;
};

class CDocumentFileFixture
{
public:
    // A fixed file time for the files the tests open, so that what a load takes from the
    // file system is the same on every run.
    static constexpr qint64 nFileTime = 1720000000;

    CDocumentFileFixture() : m_nSavedHandOver(g_nSourceHandOver), m_nSavedTestResult(g_nTestResult)
    {
        CPPUNIT_ASSERT(m_folder.isValid());
        doc.doc.m_pBase->m_pMainPack->SetReference(1, &g_reference);
        g_nSourceHandOver = 0;
    }
    ~CDocumentFileFixture()
    {
        doc.doc.OnCloseDocument();
        g_nSourceHandOver = m_nSavedHandOver;
        g_nTestResult = m_nSavedTestResult;
    }
    CDocumentFileFixture(const CDocumentFileFixture&) = delete;
    CDocumentFileFixture& operator=(const CDocumentFileFixture&) = delete;

    CKalmoroDoc& Doc() { return doc.doc; }
    CPack* Main() const { return doc.Main(); }
    void BuildProject() { doc.BuildProject(); }
    QString Path(const QString& strName) const { return m_folder.filePath(strName); }

    static void SetFileTime(const QString& strPath)
    {
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::ReadWrite));
        CPPUNIT_ASSERT(file.setFileTime(QDateTime::fromSecsSinceEpoch(nFileTime), QFileDevice::FileModificationTime));
    }
    // The pack as a project file (pool copy and baselines), with the fixed file time.
    static void WriteProject(CPack* pPack, const QString& strPath)
    {
        QFile file(strPath);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write(ProjectBytes(pPack, true));
        file.close();
        SetFileTime(strPath);
    }
    static QByteArray ProjectBytes(CPack* pPack, bool bWithPool)
    {
        pPack->SetSortKeyAll(0);
        CMemFile file(4096);
        CArchive ar(&file, CArchive::store);
        pPack->Serialize(ar, nullptr, bWithPool, true);
        ar.Close();
        return file.GetData();
    }
    // Reads a project file into a fresh pack; null when it is not whole.
    static std::unique_ptr<CPack> ReadProject(const QString& strPath)
    {
        QFile file(strPath);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        CMemFile memory(file.readAll());
        CArchive ar(&memory, CArchive::load);
        auto pPack = std::make_unique<CPack>();
        CMapShapes mapShapes;
        try {
            if (!pPack->Serialize(ar, &mapShapes, true, true) || ar.GetBytesLeft() != 0)
                return nullptr;
        } catch (...) {
            return nullptr;
        }
        return pPack;
    }
    static QByteArray FileBytes(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CApplicationPoolScope pool;
    CDocumentFixture doc;
    CRecordingFileDialogs dialogs;

private:
    QTemporaryDir m_folder;
    int m_nSavedHandOver;
    int m_nSavedTestResult;
};
