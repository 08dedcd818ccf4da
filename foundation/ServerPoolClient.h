#pragma once

#include <QString>

class CXmlDocument;

// The server calls that the resource pool makes for a pool kept on the integration
// server: download, upload, the pool lock, the version check and the client's tags and
// name. The server client implements this and registers itself at start-up; tests register
// their own. Each call reports its own failures and returns its failure value.
class CServerPoolClient
{
public:
    virtual ~CServerPoolClient() = default;

    // Loads client nClientId's pool into the document.
    virtual bool GetReference(int nClientId, const CXmlDocument& document) = 0;
    // Uploads the document as the client's new pool version.
    virtual bool SetReference(int nClientId, const CXmlDocument& document) = 0;
    virtual bool LockReference(int nClientId) = 0;
    // Whether the server holds a newer pool version than nVersionId.
    virtual bool IsUpdatedReference(int nClientId, int nVersionId) = 0;
    // The client tag's value; "1" when the server has none or the request fails.
    virtual QString GetClientTag(int nClientId, const QString& strTag) = 0;
    // The client's name; empty on failure.
    virtual QString GetClientNameCall(int nClientId) = 0;
};

// The registered implementation, not owned; nullptr while none is registered.
CServerPoolClient* GetServerPoolClient();
// Registers pClient (nullptr to unregister) and returns the one registered before.
CServerPoolClient* SetServerPoolClient(CServerPoolClient* pClient);
