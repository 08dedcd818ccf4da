#pragma once

#include <QList>
#include <QPair>
#include <QString>

class CPack;
class CShape;

// The UUIDs of every shape of a project tree, taken before the tree gets new ones, so that
// they can be put back when what the new UUIDs were for (a template upload) did not happen.
// Only while the tree still holds the same shapes.
class CTreeUuids
{
public:
    explicit CTreeUuids(CPack& main);

    void GiveBack();

private:
    CPack& m_main;
    QList<QPair<CShape*, QString>> m_listUuids;
};
