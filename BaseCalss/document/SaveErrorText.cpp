#include "BaseCalss/document/SaveErrorText.h"

#include "foundation/Format.h"
#include "foundation/XmlError.h"

QString FormatSaveErrorText(const QString& strTarget, const CXmlError& error)
{
    return FormatText(u"Save Error:\nFile = %s\nCode = %08lx\nCode meaning = %s\nSource = %s\nError Description = %s",
                      strTarget, qulonglong(error.GetCode()), error.GetCodeMeaning(), error.GetSource(),
                      error.GetDescription());
}

QString FormatUnknownSaveErrorText(const QString& strTarget)
{
    return FormatText(u"Save Error:\nFile = %s\nUnknown error!", strTarget);
}
