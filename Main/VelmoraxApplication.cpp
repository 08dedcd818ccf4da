#include "Main/VelmoraxApplication.h"

#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "platform/NumericLocale.h"

#include <exception>

namespace
{
std::function<CKalmoroDoc*()>& DocumentSource()
{
    static std::function<CKalmoroDoc*()> s_source;
    return s_source;
}

// Ends the document's open bracket as failed, as its command would have on an error: the
// bracket's undo step restores the project. True when the project was restored.
bool AbandonOpenCommand(CKalmoroDoc& doc)
{
    return doc.IsCommandOpen() && !doc.EndCommand(doc.m_nCommand + CCommandKinds::nFirst, true);
}
} // namespace

CVelmoraxApplication::CVelmoraxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    CNumericLocale::UseDecimalPoint();
}

bool CVelmoraxApplication::notify(QObject* pReceiver, QEvent* pEvent)
{
    try {
        return QApplication::notify(pReceiver, pEvent);
    } catch (const std::exception& error) {
        OnEscapedException(QString::fromUtf8(error.what()));
    } catch (...) {
        OnEscapedException(QStringLiteral("unknown exception"));
    }
    return false;
}

void CVelmoraxApplication::SetDocumentSource(std::function<CKalmoroDoc*()> source)
{
    DocumentSource() = std::move(source);
}

void CVelmoraxApplication::OnEscapedException(const QString& strWhat)
{
    theLogger.Log(1000, u"An exception reached the event loop and was stopped there: %s", strWhat);
    CKalmoroDoc* pDocument = DocumentSource() ? DocumentSource()() : nullptr;
    const bool bUndone = pDocument && AbandonOpenCommand(*pDocument);
    VelmMessageBoxId(int(bUndone ? nIdsCommandUndone : nIdsCommandStopped), MB_OK | MB_ICONERROR, strWhat);
}
