#pragma once

// The document manager: every open of a file by name goes through it to the one template.
// Names beginning with "http" are server references and stay as they are; any other name
// becomes a full path (a symbolic link its target). The document already open for the name
// is brought to the front instead of being read again.
#include <QString>

class CKalmoroDoc;
class CKalmoroDocTemplate;

class CKalmoroDocManager
{
public:
    static constexpr unsigned nIdsOpenFailed = 61697;

    explicit CKalmoroDocManager(CKalmoroDocTemplate* pTemplate) : m_pTemplate(pTemplate) {}

    // The name without a leading double quote, cut at the next one.
    static QString CleanName(const QString& strName);
    // The full path of a file name (links followed); empty when none can be made.
    static QString FullPath(const QString& strName);

    CKalmoroDoc* OpenDocumentFile(const QString& strName, bool* pbOpened = nullptr);
    // A new document through the template.
    CKalmoroDoc* OnFileNew();
    CKalmoroDocTemplate* GetTemplate() const { return m_pTemplate; }

private:
    CKalmoroDocTemplate* m_pTemplate;
};
