#pragma once

// The options sheet's page of the built-in MCP server: on or off, its port, read-only mode
// and the bearer key clients must send. It shows the endpoint's address and the server's
// state, makes a new key on request, and on OK stores the Mcp settings and starts, stops or
// restarts the running server only as the change needs (CMcpServerControl).
#include "controls/VelmoraxPropertyPage.h"

#include <QString>

class COptionMcpPage : public CVelmoraxPropertyPage
{
public:
    static constexpr int nTemplateId = 20265;
    static constexpr int nHelpId = 21982;
    enum {
        IDC_BANNER1 = 19610,
        IDC_BANNER2 = 19611,
        IDC_ACTIVE = 19910,
        IDC_PORT = 19911,
        IDC_READ_ONLY = 19912,
        IDC_API_KEY = 19913,
        IDC_NEW_KEY = 19914,
        IDC_ENDPOINT = 19915,
        IDC_STATE = 19916,
    };
    static constexpr unsigned nPortMin = 1024;
    static constexpr unsigned nPortMax = 65535;

    COptionMcpPage();
    ~COptionMcpPage() override;

    // The endpoint's address for a port: plain HTTP on the loopback address, path "/mcp".
    static QString EndpointAddress(unsigned nPort);
    // A new key: a new GUID as 32 lower-case hexadecimal digits; empty when none was made.
    static QString MakeKey();

    // Command 19914: the controls into the members, a new key, the members back.
    void OnNewKey();

    bool OnKillActive() override;
    void OnOK() override;

    int m_bActive = 0;
    unsigned m_nPort = 3928;
    int m_bReadOnly = 0;
    QString m_strApiKey;

protected:
    bool OnInitDialog() override;

private:
    bool UpdateData(bool bSave);
};
