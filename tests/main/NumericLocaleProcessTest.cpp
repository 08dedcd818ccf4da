// The program started under a locale that writes a decimal comma (as a German desktop
// starts it) keeps the decimal point in what it writes and reads: a team's capacity of 2.5
// created through the MCP endpoint is saved and read back as 2.5, not cut to 2 by a "2,5"
// on the way into the pool.
#include "tests/main/ProgramProfile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <clocale>
#include <cstdio>
#include <string>

namespace
{
constexpr const char* pszCommaLocale = "de_DE.UTF-8";

// True when this machine has the comma locale generated.
bool HasCommaLocale()
{
    const std::string strSaved = std::setlocale(LC_NUMERIC, nullptr);
    const bool bHas = std::setlocale(LC_NUMERIC, pszCommaLocale) != nullptr;
    std::setlocale(LC_NUMERIC, strSaved.c_str());
    return bHas;
}

// The structured result of a tool answer that must have succeeded.
QJsonObject Result(const std::string& strBody)
{
    CPPUNIT_ASSERT_MESSAGE(strBody, strBody.find("\"isError\":false") != std::string::npos);
    return QJsonDocument::fromJson(QByteArray::fromStdString(strBody))
        .object()[QStringLiteral("result")]
        .toObject()[QStringLiteral("structuredContent")]
        .toObject();
}
} // namespace

class CNumericLocaleProcessTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNumericLocaleProcessTest);
    CPPUNIT_TEST(testCommaLocaleKeepsDecimalOfPoolRecord);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCommaLocaleKeepsDecimalOfPoolRecord()
    {
        if (!HasCommaLocale()) {
            std::fprintf(stderr, "skipped: the locale %s is not generated on this machine\n", pszCommaLocale);
            return;
        }
        CProgramProfile profile;
        const QString strProject = profile.Path("plans/small.kpj");
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strProject));
        QFile::setPermissions(strProject, QFile::ReadOwner | QFile::WriteOwner);
        const unsigned nPort = FreePort();
        QProcess process;
        profile.Start(process, nPort, strProject, QString::fromLatin1(pszCommaLocale));
        const std::string strSession = OpenSession(nPort, process);
        CPPUNIT_ASSERT_MESSAGE(process.readAll().toStdString(), !strSession.empty());

        Result(CallTool(nPort, strSession, 2, "velmorax_resource_pool_edit_open", "{}"));
        const QJsonObject created = Result(CallTool(nPort, strSession, 3, "velmorax_resource_pool_resource_create",
                                                    R"({"type":"team","fields":{"name":"Assembly","capacity":2.5}})"));
        const int nId = created[QStringLiteral("id")].toInt();
        Result(CallTool(nPort, strSession, 4, "velmorax_resource_pool_edit_save", "{}"));
        const std::string strRead = CallTool(nPort, strSession, 5, "velmorax_resource_pool_resource_get",
                                             R"({"type":"team","id":)" + std::to_string(nId) + "}");
        const QJsonObject team = Result(strRead);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(
            strRead, 2.5, team[QStringLiteral("productivity")].toObject()[QStringLiteral("value")].toDouble());
        CProgramProfile::Terminate(process);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNumericLocaleProcessTest, "MainFrame");
