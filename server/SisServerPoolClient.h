#pragma once

#include "foundation/ServerPoolClient.h"

// The resource pool's way to the integration server: the pool operations of the server
// client. Registered by DBInitClient.
class CSisServerPoolClient : public CServerPoolClient
{
public:
    bool GetReference(int nClientId, const CXmlDocument& document) override;
    bool SetReference(int nClientId, const CXmlDocument& document) override;
    bool LockReference(int nClientId) override;
    bool IsUpdatedReference(int nClientId, int nVersionId) override;
    QString GetClientTag(int nClientId, const QString& strTag) override;
    QString GetClientNameCall(int nClientId) override;
};
