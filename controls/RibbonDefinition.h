#pragma once

#include "controls/RibbonElement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class CRecentFileAndURLList;
class CRibbonBar;
class CRibbonCategory;
class CRibbonPanel;

// Builds a ribbon from its definition in the resource module ("ribbon/<id>.xml"):
//
//   <ribbon application="29999" panelImages="33003">
//     <backstage textId="28020">
//       <view textId="28021" template="20460" class="CBackStagePageNew"/>
//       <recent textId="28032" flags="2"/>
//       <command id="11315" textId="28127" if="traceLevel"/>
//     </backstage>
//     <category textId="28400" smallImages="33006" largeImages="33007" keysId="30000">
//       <panel textId="28780" icon="0" keys="zc" if="...">
//         <button id="11142" textId="28600" image="0" largeImage="0" if="bShowControl.2"/>
//         <split id="10600" textId="28741" image="43" menu="10559">
//           <image id="10900" image="69"/>            (a sub-item's image, by id)
//           <item id="10901" text=".." keys=".." menuKeys=".."/>   (a menu item)
//         </split>
//         <dropdown .../>  <checkbox .../>  <separator/>  <label text="..."/>
//         <combo id=".." textId=".." width="120"><item text="a" data="1"/></combo>
//         <slider id=".." min="0" max="21" width="100" zoomButtons="1"/>
//         <group><button id=".." text="0%" image="35"/>...</group>
//       </panel>
//       <hidden id="57643" textId="28360" image="15"/>
//     </category>
//     <context id="28002" color="blue" textId="28403" contextTextId="..."> (as a category)
//     <quickaccess><command id="11082" shown="1"/>...</quickaccess>
//     <keytips><tip id="11140" keysId="30001"/><tip id="10547" keys="D"/></keytips>
//   </ribbon>
//
// Texts: "text" as it stands, or "textId" from the string table. Key strings ("keysId")
// split at the first "&" into the keys and the menu keys. "if" names a condition that the
// caller answers (a missing answer counts as true); an element or panel whose condition is
// false is not added. Page forms are made by the factories registered by class name.
class CRibbonDefinition
{
public:
    CRibbonDefinition();
    ~CRibbonDefinition();

    void SetCondition(std::function<bool(const QString&)> condition) { m_condition = std::move(condition); }
    void RegisterForm(const QString& strClassName, CRibbonElement::FFormFactory factory);
    void SetRecentFileList(CRecentFileAndURLList* pList) { m_pRecentList = pList; }

    bool Load(unsigned nId, CRibbonBar& bar, QString* pError = nullptr);
    bool LoadFile(const QString& strPath, CRibbonBar& bar, QString* pError = nullptr);
    // A definition that does not read adds nothing and names the line in *pError.
    bool LoadXml(const QByteArray& xml, CRibbonBar& bar, QString* pError = nullptr);

    // Splits a key-tip string at its first "&": keys before, menu keys after.
    static void SplitKeys(const QString& strText, QString& strKeys, QString& strMenuKeys);

    struct SNode;

private:
    bool Holds(const SNode& node) const;
    void BuildCategory(const SNode& node, CRibbonBar& bar, const class CImageList& panelImages);
    void BuildPanel(const SNode& node, CRibbonPanel* pPanel);
    std::unique_ptr<CRibbonElement> MakeElement(const SNode& node);
    void BuildBackstage(const SNode& node, CRibbonBar& bar);

    std::function<bool(const QString&)> m_condition;
    QHash<QString, CRibbonElement::FFormFactory> m_forms;
    CRecentFileAndURLList* m_pRecentList = nullptr;
};
