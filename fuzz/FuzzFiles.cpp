// Targets over whole files: the project archive, the project's XML records, the pool file
// and the settings file.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/files/ProjectPool.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
void WriteScratchFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}
} // namespace

void FuzzProjectArchive(const QByteArray& data)
{
    // As a project file (with its pool copy) and as the undo and clipboard form (without).
    for (const bool bWithPool : {true, false}) {
        CMemFile file(data);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        auto pPack = std::make_unique<CPack>();
        try {
            if (pPack->Serialize(ar, &mapShapes, bWithPool, true)) {
                // What was read must be usable: lookups and a second archive of it.
                pPack->GetMaxId();
                CMemFile out;
                CArchive arOut(&out, CArchive::store);
                pPack->Serialize(arOut, nullptr, bWithPool, true);
            }
        } catch (const std::exception&) {
        }
    }
}

void FuzzProjectXml(const QByteArray& data)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    try {
        if (!document.LoadBytes(data))
            return;
        const CXmlNode root = document.GetDocumentElement();
        if (root.IsNull())
            return;
        CPack pack;
        CMapShapes mapShapes;
        for (CXmlNode node = root.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
            if (!node.IsElement())
                continue;
            const QString strName = node.GetNodeName();
            if (strName == QLatin1String("task")) {
                auto* pTask = new CTask;
                pTask->m_pParent = &pack;
                pack.m_tasks.AddTail(pTask);
                pTask->LoadXML(node, mapShapes);
                mapShapes.SetAt(pTask->m_nId, pTask);
            } else if (strName == QLatin1String("link")) {
                if (CSerial* pSerial = CSerial::ReadXML(node, mapShapes))
                    pack.m_serials.AddTail(pSerial);
            } else if (strName == QLatin1String("reference")) {
                LoadProjectPoolXML(pack, node);
            }
        }
        pack.InvalidateIndex();
        pack.GetMaxId();
    } catch (const CXmlError&) {
    } catch (const CException&) {
    }
}

void FuzzPoolXml(const QByteArray& data)
{
    const QString strPath = FuzzScratchFolder() + QStringLiteral("/pool.xml");
    WriteScratchFile(strPath, data);
    CResourceReference pool;
    pool.LoadFile(strPath);
}

void FuzzSettingsFile(const QByteArray& data)
{
    static int s_nInput = 0;
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                          QStringLiteral("Velmorax Project 10.0"));
    const QString strPath = store.fileName();
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    WriteScratchFile(strPath, data);
    // A new time for every input, so that the store reads the file again even when the
    // size is the same.
    const timespec times[2] = {{1700000000 + ++s_nInput, 0}, {1700000000 + s_nInput, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(strPath).constData(), times, 0);
    CSettings settings;
    CRegistryKey key;
    if (CSettingsStore::Load(settings, key))
        CSettingsStore::Normalize(settings);
}
