// The element clipboard's payload: another program may put any bytes under the format.
#include "fuzz/FuzzTargets.h"

#include "BaseCalss/document/ClipboardPayload.h"
#include "platform/Exception.h"

void FuzzClipboardPayload(const QByteArray& data)
{
    CClipboardPayload payload;
    try {
        payload.Read(data);
    } catch (const CException&) {
    }
}
