// The grouping tests of the MCP suite: groupings that mix a view's resource level with project
// features become the view's structure combinations (by the tool and by the ribbon's
// combination commands alike), every grouping the option list offers is accepted and read
// back, and a portfolio of three projects grouped by customer, category and status with and
// without the project level.
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroView.h"
#include "foundation/LockFiles.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"

#include <cppunit/TestAssert.h>

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::B;
using McpTestJson::N;
using McpTestJson::Obj;

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// The JSON array of the level names in the given order.
CMcpJson GruppierungJson(const std::vector<const char*>& levels)
{
    std::vector<CMcpJson> namen;
    for (const char* psz : levels)
        namen.push_back(J(psz));
    return CMcpJson::array(std::move(namen));
}

QString Text(const CMcpJson& value)
{
    return McpJsonSerialize(value);
}

CMcpJson Ansicht(const char* pszView, const CMcpJson& grouping)
{
    return Obj({{"name", J(pszView)}, {"grouping", grouping}});
}

void RemoveWithLock(const QString& strPath)
{
    QFile::remove(strPath);
    QFile::remove(GetLockFilePath(strPath));
}

// The built-in structure "role above project" of the role view.
constexpr int typeStructureEmployeeRoleTableEmployeeRoleProject = 1;
} // namespace

void CMcpTestCase::testGruppierungKombination()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Gruppierung Kombination")}, {"discardChanges", B(true)}}));
    auto Layout = [this]() -> const CControlConfig& {
        const CControlConfig* pConfig = m_pKalmoroDoc->m_pBase->GetControlConfig(false);
        CPPUNIT_ASSERT(pConfig != nullptr);
        return *pConfig;
    };

    struct SAnsicht
    {
        const char* pszView;
        const char* pszR;
    };
    static const SAnsicht ansichten[] = {
        {"role", "role"},
        {"team", "team"},
        {"employee", "employee"},
        {"material", "material"},
        {"machine_role", "machine_role"},
        {"machine", "machine"},
        {"employee_capacity", "role"},
        {"machine_capacity", "machine_role"},
    };
    struct SFolge
    {
        int nStructure;
        unsigned nFirstCommand;
    };
    static const SFolge s_folgen[] = {{100, 27300}, {101, 27400}, {102, 27600}};

    for (const SAnsicht& ansicht : ansichten) {
        const char* R = ansicht.pszR;
        const CMcpJson folgen[] = {
            GruppierungJson({R, "project_category"}),
            GruppierungJson({"project_customer", R, "project"}),
            GruppierungJson({"project_category", "project_status", "project", R}),
        };
        for (int k = 0; k < 3; ++k) {
            const std::string strMessage = Narrow(QString::fromUtf8(ansicht.pszView) + QStringLiteral(": ") + Text(folgen[k]));
            CMcpJson state = ApplyView(Ansicht(ansicht.pszView, folgen[k]));
            CPPUNIT_ASSERT_MESSAGE(strMessage, Text(state.at("view").at("grouping")) == Text(folgen[k]));
            CPPUNIT_ASSERT_MESSAGE(strMessage, Layout().m_typeStructure == s_folgen[k].nStructure);
            const int nKombination = Layout().m_nStructureCombination;
            CPPUNIT_ASSERT_MESSAGE(strMessage, nKombination >= 0);

            // Away to the resource level alone, back through the ribbon's command.
            ApplyView(Ansicht(ansicht.pszView, GruppierungJson({R})));
            CPPUNIT_ASSERT_MESSAGE(strMessage, Layout().m_typeStructure != s_folgen[k].nStructure);
            SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(s_folgen[k].nFirstCommand + unsigned(nKombination), 0), 0);
            PumpMessages();
            CPPUNIT_ASSERT_MESSAGE(strMessage, Layout().m_typeStructure == s_folgen[k].nStructure);
            CPPUNIT_ASSERT_MESSAGE(strMessage, Layout().m_nStructureCombination == nKombination);
            state = Call(u"velmorax_view_state_get", Obj());
            CPPUNIT_ASSERT_MESSAGE(strMessage, Text(state.at("view").at("grouping")) == Text(folgen[k]));
        }
    }

    // A level list equal to a built-in structure is stored as that structure.
    ApplyView(Ansicht("role", GruppierungJson({"role", "project"})));
    CPPUNIT_ASSERT(Layout().m_typeStructure == typeStructureEmployeeRoleTableEmployeeRoleProject);
    CPPUNIT_ASSERT(Layout().m_nStructureCombination == -1);

    static const std::vector<const char*> falsche[] = {
        {"role", "role"},
        {"project", "project_customer", "role"},
        {"project_category", "project_status"},
        {"project_category", "project_status", "project_customer", "project", "role"},
    };
    for (const std::vector<const char*>& falsch : falsche) {
        ApplyView(Ansicht("role", GruppierungJson(falsch)), 0);
        const CMcpJson state = Call(u"velmorax_view_state_get", Obj());
        CPPUNIT_ASSERT(Text(state.at("view").at("grouping")) == Text(GruppierungJson({"role", "project"})));
        CPPUNIT_ASSERT(Layout().m_typeStructure == typeStructureEmployeeRoleTableEmployeeRoleProject);
    }

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testGruppierungOptionsliste()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Gruppierung Optionsliste")}, {"discardChanges", B(true)}}));
    const CMcpJson optionen = Call(u"velmorax_analysis_option_list", Obj());
    int nAnsicht = 0;
    int nGesamt = 0;
    const CStructureHelper& helper = CStructureHelper::Instance();

    for (const CMcpJson& eintrag : optionen.at("views").as_array()) {
        if (!eintrag.has_field("groupings"))
            continue;
        const QString strName = McpQString(eintrag.at("name").as_string());
        const CMcpJson& groupings = eintrag.at("groupings");
        int nViewType = -1;
        CPPUNIT_ASSERT(CMcpResourceNames::ControlFromName(strName, nViewType));
        const int nSoll = strName == QStringLiteral("employee") || strName == QStringLiteral("machine") ? 454 : 84;
        const std::string strZahl =
            Narrow(QStringLiteral("%1: %2 Gruppierungen, erwartet %3").arg(strName).arg(groupings.size()).arg(nSoll));
        CPPUNIT_ASSERT_MESSAGE(strZahl, int(groupings.size()) == nSoll);

        QSet<QString> folgen;
        for (const CMcpJson& folge : groupings.as_array())
            folgen.insert(Text(folge));
        CPPUNIT_ASSERT_MESSAGE(strZahl, folgen.size() == qsizetype(groupings.size()));

        // Every built-in structure of the view is offered, its levels in order.
        const QList<int> arrTypeStructure = helper.GetViewStructures(nViewType);
        CPPUNIT_ASSERT(arrTypeStructure.size() == 9 || arrTypeStructure.size() == 17);
        for (int nStructure : arrTypeStructure) {
            QList<int> arrLevel;
            CPPUNIT_ASSERT(helper.GetStructureResources(nStructure, arrLevel));
            std::vector<CMcpJson> namen;
            for (int nLevel : arrLevel)
                namen.push_back(McpJsonString(CMcpResourceNames::NameFromLevel(nLevel)));
            const CMcpJson benannt = CMcpJson::array(std::move(namen));
            CPPUNIT_ASSERT_MESSAGE(Narrow(strName + QStringLiteral(": ") + Text(benannt)), folgen.contains(Text(benannt)));
        }

        // Every offered grouping is accepted and answered unchanged.
        for (const CMcpJson& folge : groupings.as_array()) {
            const CMcpJson state = ApplyView(Obj({{"name", eintrag.at("name")}, {"grouping", folge}}));
            CPPUNIT_ASSERT_MESSAGE(Narrow(strName + QStringLiteral(": ") + Text(folge)),
                                   Text(state.at("view").at("grouping")) == Text(folge));
        }
        nGesamt += int(groupings.size());
        ++nAnsicht;
    }
    CPPUNIT_ASSERT(nAnsicht == 8);
    CPPUNIT_ASSERT(nGesamt == 6 * 84 + 2 * 454);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testGruppierungMerkmalOhneProjekt()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    SelectPoolCopy(QStringLiteral("pool_merkmal.ist.xml"));

    // Two new customers and a new category through the pool's unit of work.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    int nKundeId[2] = {-1, -1};
    static const char* const pszKunde[2][3] = {{"Baufirma Nord", "K-1", "Anna Berger"},
                                              {"Baufirma Sued", "K-2", "Bernd Kraus"}};
    for (int i = 0; i < 2; ++i) {
        const CMcpJson antwort = Call(
            u"velmorax_resource_pool_resource_create",
            Obj({{"type", J("project_customer")},
                 {"fields", Obj({{"name", J(pszKunde[i][0])}, {"code", J(pszKunde[i][1])}, {"contactPerson", J(pszKunde[i][2])}})}}));
        nKundeId[i] = antwort.at("id").as_integer();
    }
    CPPUNIT_ASSERT(nKundeId[0] > 0 && nKundeId[1] > 0);
    CPPUNIT_ASSERT(nKundeId[0] != nKundeId[1]);
    int nKategorieId[2] = {1101, -1};
    nKategorieId[1] =
        Call(u"velmorax_resource_pool_resource_create",
             Obj({{"type", J("project_category")},
                  {"fields", Obj({{"group", J("Strategisch")}, {"code", J("PK-2")}, {"name", J("Wartung")}})}}))
            .at("id")
            .as_integer();
    CPPUNIT_ASSERT(nKategorieId[1] > 0);
    CPPUNIT_ASSERT(nKategorieId[1] != 1101);
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());

    int nRolleId = -1;
    int nPersonId = -1;
    int nPersonZwei = -1;
    FindRoleAndTwoEmployees(&nRolleId, &nPersonId, &nPersonZwei);
    CPPUNIT_ASSERT(nRolleId != -1);
    CPPUNIT_ASSERT(nPersonId != -1);

    // Three projects alike but for customer and category, saved and listed in a portfolio.
    const QString strOrdner = GetSelfTestTempFolder() + QStringLiteral("/");
    const QString strPortfolio = strOrdner + QStringLiteral("McpMerkmal.kpp");
    QFile::remove(strPortfolio);
    struct SProjekt
    {
        const char* pszName;
        const char* pszDatei;
        int nKunde;
        int nKategorie;
    };
    const SProjekt projekte[] = {
        {"Merkmal A", "McpMerkmalA.kpj", nKundeId[0], nKategorieId[0]},
        {"Merkmal B", "McpMerkmalB.kpj", nKundeId[1], nKategorieId[0]},
        {"Merkmal C", "McpMerkmalC.kpj", nKundeId[0], nKategorieId[1]},
    };
    QStringList dateien;
    for (const SProjekt& projekt : projekte) {
        const QString strDatei = strOrdner + QString::fromUtf8(projekt.pszDatei);
        dateien.append(strDatei);
        RemoveWithLock(strDatei);
        Call(u"velmorax_project_create", Obj({{"name", J(projekt.pszName)}, {"discardChanges", B(true)}}));
        Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")},
                                              {"finish", J("27.11.2026 17:00")},
                                              {"fixed", B(true)},
                                              {"customerId", N(projekt.nKunde)},
                                              {"categoryId", N(projekt.nKategorie)},
                                              {"statusId", N(1101)}}));
        const CMcpJson task = Call(u"velmorax_task_create",
                                   Obj({{"name", J("Vorgang")}, {"start", J("05.10.2026 08:00")}, {"durationHours", N(16)}}));
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", task.at("uuid")}, {"roleId", N(nRolleId)}, {"quantity", N(1)}}));
        Call(u"velmorax_task_employee_assignment_set",
             Obj({{"taskUuid", task.at("uuid")}, {"employeeId", N(nPersonId)}, {"quantity", N(1)}}));
        Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDatei)}, {"overwrite", B(true)}}));
    }
    {
        QFile portfolio(strPortfolio);
        CPPUNIT_ASSERT(portfolio.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& strDatei : dateien)
            portfolio.write((strDatei + QStringLiteral("\n")).toUtf8());
        portfolio.close();
    }
    const CMcpJson offen =
        Call(u"velmorax_portfolio_file_open", Obj({{"path", McpJsonString(strPortfolio)}, {"discardChanges", B(true)}}));
    CPPUNIT_ASSERT(offen.at("projects").size() == 3);

    const CMcpJson aus = Call(u"velmorax_view_state_apply",
                              Obj({{"view", Obj({{"name", J("role")}})}, {"taskFilter", Obj({{"active", B(false)}})}}));
    CPPUNIT_ASSERT(!aus.at("taskFilter").at("active").as_bool());
    auto Gruppiert = [this](const char* pszView, const CMcpJson& grouping) {
        ApplyView(Obj({{"name", J(pszView)}, {"display", J("absolute")}, {"grouping", grouping}}));
        return CallReport();
    };
    const double dEinProjekt = SumWert(Gruppiert("role", GruppierungJson({"role"})), QStringLiteral("roleId"), nRolleId) / 3;
    CPPUNIT_ASSERT(dEinProjekt > 0);

    // Per feature: with the project level and without it, the same group values.
    struct SFall
    {
        const char* pszView;
        const char* pszR;
        const char* pszMerkmal;
        const char* pszKey;
        int nErste;
        int nZweite;
    };
    const SFall faelle[] = {
        {"role", "role", "project_customer", "projectCustomerId", nKundeId[0], nKundeId[1]},
        {"role", "role", "project_category", "projectCategoryId", nKategorieId[0], nKategorieId[1]},
        {"role", "role", "project_status", "projectStatusId", 1101, -1},
        {"employee", "employee", "project_customer", "projectCustomerId", nKundeId[0], nKundeId[1]},
        {"employee", "employee", "project_category", "projectCategoryId", nKategorieId[0], nKategorieId[1]},
        {"employee_capacity", "role", "project_customer", "projectCustomerId", nKundeId[0], nKundeId[1]},
    };
    for (const SFall& fall : faelle) {
        const std::string strMessage = Narrow(QString::fromUtf8(fall.pszView) + QStringLiteral(" [") + QString::fromUtf8(fall.pszMerkmal) +
                                               QStringLiteral(", ") + QString::fromUtf8(fall.pszR) + QStringLiteral("]"));
        const QString strKey = QString::fromUtf8(fall.pszKey);
        const QString strMit = Gruppiert(fall.pszView, GruppierungJson({fall.pszMerkmal, "project", fall.pszR}));
        const double dGruppe = SumWert(strMit, strKey, fall.nErste);
        double dEins = dEinProjekt;
        if (fall.nZweite != -1 && QString::fromUtf8(fall.pszView) != QStringLiteral("role"))
            dEins = SumWert(strMit, strKey, fall.nZweite);
        CPPUNIT_ASSERT_MESSAGE(strMessage, dEins > 0);
        const int nVielfaches = fall.nZweite != -1 ? 2 : 3;
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, nVielfaches * dEins, dGruppe, 0.01);

        const QString strOhne = Gruppiert(fall.pszView, GruppierungJson({fall.pszMerkmal, fall.pszR}));
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, dGruppe, SumWert(strOhne, strKey, fall.nErste), 0.01);
        if (fall.nZweite != -1) {
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, dEins, SumWert(strMit, strKey, fall.nZweite), 0.01);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMessage, SumWert(strMit, strKey, fall.nZweite),
                                                 SumWert(strOhne, strKey, fall.nZweite), 0.01);
        }
    }

    // Two features above each other: customer, then category.
    const QString strZwei = Gruppiert("role", GruppierungJson({"project_customer", "project_category", "role"}));
    CPPUNIT_ASSERT_DOUBLES_EQUAL(2 * dEinProjekt, SumWert(strZwei, QStringLiteral("projectCustomerId"), nKundeId[0]), 0.01);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(2 * dEinProjekt, SumWert(strZwei, QStringLiteral("projectCategoryId"), 1101), 0.01);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    for (const QString& strDatei : dateien)
        RemoveWithLock(strDatei);
    QFile::remove(strPortfolio);
}
