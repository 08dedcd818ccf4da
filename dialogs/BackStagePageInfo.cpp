#include "dialogs/BackStagePageInfo.h"

#include "controls/IconTable.h"
#include "controls/RibbonBackstageView.h"
#include "dialogs/BackStageListBox.h"
#include "foundation/ModuleVersion.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/DialogItem.h"

#include <QAbstractButton>
#include <QLabel>

namespace
{
constexpr unsigned nPictureId = 15215;
} // namespace

CBackStagePageInfo::CBackStagePageInfo(QWidget* pParent) : CBackStagePageCommand(pParent, nTemplateInfo) {}

CBackStagePageInfo::~CBackStagePageInfo() = default;

QString CBackStagePageInfo::VersionLine(const quint16 nFileVersion[4])
{
    return QStringLiteral("Velmorax Project %1.%2 (Build-%3)")
        .arg(nFileVersion[0])
        .arg(nFileVersion[1])
        .arg(nFileVersion[2]);
}

bool CBackStagePageInfo::OnInitDialog()
{
    CBackStagePageCommand::OnInitDialog();
    m_pList->m_bCloseOnClick = false;
    SetImages(15225, 2);

    if (auto* pButton = dynamic_cast<QAbstractButton*>(::GetDlgItem(this, IDC_IMAGE))) {
        const QImage picture(ResourceFilePath(u"images", nPictureId, u".png"));
        const QIcon icon = CIconTable::Icon(nPictureId, 0, picture);
        pButton->setIcon(icon.isNull() ? QIcon(QPixmap::fromImage(picture)) : icon);
        pButton->setIconSize(picture.size());
        pButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        pButton->setFocusPolicy(Qt::NoFocus);
    }
    for (int nId :
         {int(IDC_IMAGE), int(IDC_HEADING), 19561, int(IDC_TEXT), int(IDC_VERSION), 19270, int(IDC_PLACE), 19586})
        FollowRightEdge(nId);
    SModuleVersion version;
    GetModulePath(version);
    if (auto* pVersion = dynamic_cast<QLabel*>(::GetDlgItem(this, IDC_VERSION)))
        pVersion->setText(VersionLine(version.nFileVersion));
    if (auto* pHeading = dynamic_cast<QLabel*>(::GetDlgItem(this, IDC_HEADING))) {
        pHeading->setFont(CRibbonBackstageView::GetHeadingFont(font()));
        pHeading->setForegroundRole(CRibbonBackstageView::kHeadingTextRole);
    }
    return true;
}

void CBackStagePageInfo::FillItems(const SState& state)
{
    AddCaption(LoadResourceString(28340));
    AddItem(28345, 28346, 1, 11300, true);
    if (state.nLanguage == 1031)
        AddItem(28347, 28347, 2, 11301, true);
    AddItem(28341, 28342, 0, 11298, true);
    if (state.bServerPool)
        AddItem(FormatWithKind(28343, state), LoadResourceString(28344), 0, 11299, true);
}
