#include "controls/DialogTemplateLoader.h"

#include "controls/AutoRichEditCtrl.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/ProgressCtrlEx.h"
#include "controls/SpinButtonCtrl.h"
#include "controls/VelmoraxBanner.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxComboBox.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxDigitEdit.h"
#include "controls/VelmoraxFontEdit.h"
#include "controls/VelmoraxLink.h"
#include "controls/VelmoraxRichEditCtrl.h"
#include "controls/VelmoraxStatic.h"

#include <QFile>
#include <QWidget>

CDialogTemplateLoader::CDialogTemplateLoader() = default;

CDialogTemplateLoader::~CDialogTemplateLoader() = default;

QWidget* CDialogTemplateLoader::createWidget(const QString& strClassName, QWidget* pParent, const QString& strName)
{
    QWidget* pWidget = nullptr;
    if (strClassName == u"CVelmoraxButton")
        pWidget = new CVelmoraxButton(pParent);
    else if (strClassName == u"CVelmoraxStatic")
        pWidget = new CVelmoraxStatic(pParent);
    else if (strClassName == u"CVelmoraxLink")
        pWidget = new CVelmoraxLink(pParent);
    else if (strClassName == u"CAutoRichEditCtrl")
        pWidget = new CAutoRichEditCtrl(pParent);
    else if (strClassName == u"CVelmoraxRichEditCtrl")
        pWidget = new CVelmoraxRichEditCtrl(pParent);
    else if (strClassName == u"CVelmoraxDigitEdit")
        pWidget = new CVelmoraxDigitEdit(pParent);
    else if (strClassName == u"CVelmoraxEdit")
        pWidget = new CVelmoraxEdit(pParent);
    else if (strClassName == u"CVelmoraxComboBox")
        pWidget = new CVelmoraxComboBox(pParent);
    else if (strClassName == u"CVelmoraxDateTimeCtrl")
        pWidget = new CVelmoraxDateTimeCtrl(pParent);
    else if (strClassName == u"CVelmoraxColorButton")
        pWidget = new CVelmoraxColorButton(pParent);
    else if (strClassName == u"CVelmoraxListCtrlExt")
        pWidget = new CVelmoraxListCtrlExt(pParent);
    else if (strClassName == u"CProgressCtrlEx")
        pWidget = new CProgressCtrlEx(pParent);
    else if (strClassName == u"CMultiEditListCtrlExt")
        pWidget = new CMultiEditListCtrlExt(pParent);
    else if (strClassName == u"CIconEditListCtrlExt")
        pWidget = new CIconEditListCtrlExt(pParent);
    else if (strClassName == u"CVelmoraxBanner")
        pWidget = new CVelmoraxBanner(pParent);
    else if (strClassName == u"CVelmoraxFontEdit")
        pWidget = new CVelmoraxFontEdit(pParent);
    else if (strClassName == u"CSpinButtonCtrl")
        pWidget = new CSpinButtonCtrl(pParent);
    else
        return QUiLoader::createWidget(strClassName, pParent, strName);
    pWidget->setObjectName(strName);
    return pWidget;
}

QString CDialogTemplateLoader::GetTemplatePath(int nTemplateId)
{
    return QStringLiteral(":/kalmoro/dialogs/%1.ui").arg(nTemplateId);
}

bool CDialogTemplateLoader::LoadInto(QWidget* pDialog, int nTemplateId)
{
    const QString strPath = GetTemplatePath(nTemplateId);
    return !QFile::exists(strPath) || LoadFileInto(pDialog, strPath);
}

bool CDialogTemplateLoader::LoadFileInto(QWidget* pDialog, const QString& strPath)
{
    QFile file(strPath);
    if (!pDialog || !file.open(QIODevice::ReadOnly))
        return false;
    CDialogTemplateLoader loader;
    QWidget* pForm = loader.load(&file, nullptr);
    if (!pForm)
        return false;
    // The form's own top level is only a carrier: its children become the dialog's.
    const QList<QWidget*> children = pForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* pChild : children) {
        const QRect rect = pChild->geometry();
        pChild->setParent(pDialog);
        pChild->setGeometry(rect);
    }
    pDialog->resize(pForm->size());
    if (!pForm->windowTitle().isEmpty())
        pDialog->setWindowTitle(pForm->windowTitle());
    delete pForm;
    return true;
}
