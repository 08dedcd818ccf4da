#include "BaseCalss/document/TestCaseRoom.h"

#include "platform/MemFile.h"

#include <QByteArray>

qint64 CTestCaseRoom::s_nLimit = 0;

void CTestCaseRoom::Apply(CMemFile& file)
{
    if (s_nLimit <= 0)
        return;
    file.Attach(QByteArray(s_nLimit, '\0'));
    file.SetLength(0);
}
