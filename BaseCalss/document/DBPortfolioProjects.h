#pragma once

// The projects of a server portfolio as the portfolio chooser gives them, without its window
// (the open of a portfolio reference and an MCP tool ask for them).
#include <QList>
#include <QtGlobal>

class CDBPortfolioProjects
{
public:
    // The ids of the portfolio's projects in the server's order; false (with the list
    // empty) when the server cannot be asked or does not know the portfolio.
    static bool LoadProjectId(int nClientId, int nPortfolioId, QList<quint32>& listIds);
};
