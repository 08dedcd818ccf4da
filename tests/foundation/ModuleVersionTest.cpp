#include "foundation/ModuleVersion.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>
#include <string>

namespace
{
QString DataFile(const char* pszName)
{
    return QString::fromLocal8Bit(std::getenv("VELM_TEST_DATA")) + QStringLiteral("/version/") +
           QString::fromUtf8(pszName);
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CModuleVersionTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CModuleVersionTest);
    CPPUNIT_TEST(testResourceModuleVersion);
    CPPUNIT_TEST(testModuleWithoutVersion);
    CPPUNIT_TEST(testRunningExecutable);
    CPPUNIT_TEST(testQueryVersionValue);
    CPPUNIT_TEST_SUITE_END();

public:
    void testResourceModuleVersion()
    {
        SModuleVersion version;
        GetModulePath(version, DataFile("german.rcc"));
        CPPUNIT_ASSERT_EQUAL(Std(QFileInfo(DataFile("german.rcc")).absoluteFilePath()), Std(version.strModulePath));
        CPPUNIT_ASSERT_MESSAGE("block kept", !version.block.isEmpty());
        const quint16 nFile[4] = {10, 0, 627, 0};
        const quint16 nProduct[4] = {10, 0, 627, 1};
        for (int i = 0; i < 4; ++i) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE("file version part", nFile[i], version.nFileVersion[i]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("product version part", nProduct[i], version.nProductVersion[i]);
        }
        CPPUNIT_ASSERT_EQUAL(quint32(0x40004), version.nFileOS);
        CPPUNIT_ASSERT_EQUAL(quint32(2), version.nFileType);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("first translation's language", quint16(0x0407), version.nLanguage);
        // Read from \StringFileInfo\040704b0\..., the first translation in lower-case hex.
        CPPUNIT_ASSERT_EQUAL(std::string("Velmorax GmbH"), Std(version.strCompanyName));
        CPPUNIT_ASSERT_EQUAL(std::string("Velmorax Projekt"), Std(version.strProductName));
        CPPUNIT_ASSERT_EQUAL(std::string("Ressourcenmodul"), Std(version.strFileDescription));
        CPPUNIT_ASSERT_MESSAGE("again from the path", GetVersionInfoString(version));
    }

    void testModuleWithoutVersion()
    {
        for (const char* pszName : {"noversion.rcc", "german.VS_VERSION_INFO.txt", "missing.rcc"}) {
            SModuleVersion version;
            version.nLanguage = 7;
            version.strCompanyName = QStringLiteral("left over");
            GetModulePath(version, DataFile(pszName));
            CPPUNIT_ASSERT_MESSAGE(pszName, !version.strModulePath.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(pszName, version.block.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszName, quint16(0), version.nFileVersion[0]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszName, quint16(0), version.nLanguage);
            CPPUNIT_ASSERT_MESSAGE(pszName, version.strCompanyName.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(pszName, !GetVersionInfoString(version));
        }
    }

    void testRunningExecutable()
    {
        SModuleVersion version;
        GetModulePath(version);
        CPPUNIT_ASSERT_EQUAL(Std(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()),
                             Std(version.strModulePath));
        CPPUNIT_ASSERT_MESSAGE("the build's version", GetVersionInfoString(version));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("major version of Velmorax Project 10.0", quint16(10), version.nFileVersion[0]);
        CPPUNIT_ASSERT_EQUAL(quint16(0), version.nFileVersion[1]);
        CPPUNIT_ASSERT_EQUAL_MESSAGE("product version is the file version", version.nFileVersion[2],
                                     version.nProductVersion[2]);
        CPPUNIT_ASSERT_EQUAL(std::string("Velmorax Project"), Std(version.strProductName));
    }

    void testQueryVersionValue()
    {
        const QByteArray block = QByteArrayLiteral("\\FileVersion=1.2.3.4\n\\VarFileInfo\\Translation=0x0407 0x04b0\n");
        CPPUNIT_ASSERT_EQUAL(std::string("\\"), Std(QueryVersionValue(block, QStringLiteral("\\"))));
        CPPUNIT_ASSERT_EQUAL(std::string("0x0407 0x04b0"),
                             Std(QueryVersionValue(block, QStringLiteral("\\VarFileInfo\\Translation"))));
        CPPUNIT_ASSERT_MESSAGE(
            "absent value",
            QueryVersionValue(block, QStringLiteral("\\StringFileInfo\\040704b0\\CompanyName")).isNull());
        CPPUNIT_ASSERT_MESSAGE(
            "no fixed part",
            QueryVersionValue(QByteArrayLiteral("\\ProductVersion=1.2.3.4\n"), QStringLiteral("\\")).isNull());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CModuleVersionTest, "Foundation");
