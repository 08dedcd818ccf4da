#include "BaseCalss/model/TreeUuids.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"

CTreeUuids::CTreeUuids(CPack& main) : m_main(main)
{
    CShapes shapes;
    shapes.AddTail(&main);
    main.GetAllShapes(shapes);
    m_listUuids.reserve(shapes.GetCount());
    for (CShape* pShape : shapes)
        m_listUuids.append({pShape, pShape->m_strUUID});
}

void CTreeUuids::GiveBack()
{
    for (const auto& [pShape, strUuid] : m_listUuids)
        pShape->SetUUID(strUuid);
    m_main.InvalidateIndex();
}
