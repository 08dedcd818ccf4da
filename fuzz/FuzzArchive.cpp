// The archive's primitives: every reader of the framework's binary form on any bytes, and
// the list readers built on them.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/calendar/Periods.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

void FuzzArchivePrimitives(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    // The first byte picks the schema the readers see.
    CMemFile file(data.mid(1));
    CArchive ar(&file, CArchive::load);
    ar.SetSchema(unsigned(quint8(data[0])));
    try {
        for (int nStep = 0; nStep < 64; ++nStep) {
            switch (nStep % 9) {
            case 0: {
                QString strText;
                ar >> strText;
                break;
            }
            case 1: {
                qint32 nValue = 0;
                ar >> nValue;
                break;
            }
            case 2: {
                double dValue = 0.0;
                ar >> dValue;
                break;
            }
            case 3:
                ar.ReadCount(8);
                break;
            case 4:
                ar.ReadBOOL();
                break;
            case 5: {
                qint64 nValue = 0;
                ar >> nValue;
                break;
            }
            case 6: {
                CPeriods periods;
                periods.Serialize(ar);
                break;
            }
            case 7:
                ar.ReadInt32Count();
                break;
            default: {
                quint16 nValue = 0;
                ar >> nValue;
                break;
            }
            }
        }
    } catch (const CException&) {
    }
}
