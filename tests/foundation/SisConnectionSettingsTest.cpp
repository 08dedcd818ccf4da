#include "BaseCalss/files/MemMapFile.h"
#include "tests/ChildProcess.h"
#include "foundation/RegistryKey.h"

#include <QtEndian>

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <memory>

namespace
{
std::unique_ptr<CRegistryKey> ProgramKey()
{
    auto pKey = std::make_unique<CRegistryKey>();
    pKey->SetKey(QString::fromUtf16(VELM_REGISTRY_KEY), true);
    return pKey;
}

void StoreSettings(const QString& strUrl, const QString& strUser, const QString* pstrPassword, int nClientId)
{
    auto pKey = ProgramKey();
    pKey->WriteString(QStringLiteral("URLReference"), strUrl);
    pKey->WriteString(QStringLiteral("UserName"), strUser);
    if (pstrPassword)
        pKey->WriteString(QStringLiteral("Password"), *pstrPassword);
    else
        pKey->DeleteValue(QStringLiteral("Password"));
    pKey->WriteInt(QStringLiteral("ClinetId"), nClientId);
}

std::string LoadInChild(std::unique_ptr<CChildProcess>& pChild)
{
    pChild = std::make_unique<CChildProcess>(QStringList{QStringLiteral("sis-load")});
    return pChild->ReadLine().toStdString();
}
} // namespace

class CSisConnectionSettingsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSisConnectionSettingsTest);
    CPPUNIT_TEST(testInstancesShareTheConnection);
    CPPUNIT_TEST(testPasswordNeverStored);
    CPPUNIT_TEST(testBlockLayoutAndLongNames);
    CPPUNIT_TEST(testBlockOfDeadWriterDistrusted);
    CPPUNIT_TEST_SUITE_END();

public:
    void testInstancesShareTheConnection()
    {
        const QString strPassword = QStringLiteral("s3cret");
        StoreSettings(QStringLiteral("https://sis.example.com/api//"), QStringLiteral("anna"), &strPassword, 7);

        // The first instance reads the settings store, without the trailing slashes.
        std::unique_ptr<CChildProcess> pFirst, pSecond, pThird, pAfter;
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com/api|anna|s3cret|7"), LoadInChild(pFirst));

        // A second one takes the first's values even when the store says otherwise.
        StoreSettings(QStringLiteral("https://other.example.com"), QStringLiteral("bert"), nullptr, 9);
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com/api|anna|s3cret|7"), LoadInChild(pSecond));

        // A login in one instance reaches the instances started after it.
        CChildProcess login({QStringLiteral("sis-save"), QStringLiteral("https://sis.example.com/v2"),
                             QStringLiteral("carl"), QStringLiteral("pw2"), QStringLiteral("11")});
        CPPUNIT_ASSERT_EQUAL(std::string("saved 1"), login.ReadLine().toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com/v2|carl|pw2|11"), LoadInChild(pThird));

        // With every instance gone the block is gone: the store decides again.
        pFirst->Kill();
        pSecond->Kill();
        pThird->Finish();
        login.Finish();
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com/v2|carl||11"), LoadInChild(pAfter));
    }

    void testPasswordNeverStored()
    {
        StoreSettings(QStringLiteral("https://sis.example.com"), QStringLiteral("dora"), nullptr, 4);
        CChildProcess login({QStringLiteral("sis-save"), QStringLiteral("https://sis.example.com"),
                             QStringLiteral("dora"), QStringLiteral("geheim"), QStringLiteral("4")});
        CPPUNIT_ASSERT_EQUAL(std::string("saved 1"), login.ReadLine().toStdString());
        login.Finish();
        auto pKey = ProgramKey();
        CPPUNIT_ASSERT(!pKey->HasValue(QStringLiteral("Password")));
        CPPUNIT_ASSERT_EQUAL(4, pKey->ReadInt(QStringLiteral("ClinetId"), -1));
        CPPUNIT_ASSERT_EQUAL(std::string("dora"),
                             pKey->ReadString(QStringLiteral("UserName"), QString()).toStdString());
    }

    void testBlockLayoutAndLongNames()
    {
        const QString strLongUser(300, QLatin1Char('u'));
        CChildProcess login({QStringLiteral("sis-save"), QStringLiteral("https://sis"), strLongUser,
                             QStringLiteral("pw"), QStringLiteral("-1")});
        CPPUNIT_ASSERT_EQUAL(std::string("saved 1"), login.ReadLine().toStdString());

        CMemMapFile block;
        CPPUNIT_ASSERT(block.Open(QStringLiteral("Kalmoro.sis"), QStringLiteral("Kalmoro.sis.mutex"), 1564));
        const uchar* pData = static_cast<const uchar*>(block.Lock(CChildProcess::kWaitMs));
        CPPUNIT_ASSERT(pData);
        QByteArray bytes(reinterpret_cast<const char*>(pData), 1564);
        block.Unlock();
        block.Close();

        auto fieldText = [&bytes](int nOffset) {
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + nOffset));
        };
        CPPUNIT_ASSERT_EQUAL(std::string("https://sis"), fieldText(0).toStdString());
        CPPUNIT_ASSERT_EQUAL(strLongUser.left(259).toStdString(), fieldText(520).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("pw"), fieldText(1040).toStdString());
        CPPUNIT_ASSERT_EQUAL(-1, qFromLittleEndian<qint32>(bytes.constData() + 1560));

        std::unique_ptr<CChildProcess> pReader;
        CPPUNIT_ASSERT_EQUAL("sis https://sis|" + strLongUser.left(259).toStdString() + "|pw|-1", LoadInChild(pReader));
    }

    void testBlockOfDeadWriterDistrusted()
    {
        StoreSettings(QStringLiteral("https://sis.example.com"), QStringLiteral("emil"), nullptr, 3);
        std::unique_ptr<CChildProcess> pFirst, pLater;
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com|emil||3"), LoadInChild(pFirst));

        // A writer dies half-way through the block.
        StoreSettings(QStringLiteral("https://sis.example.com"), QStringLiteral("frieda"), nullptr, 5);
        CChildProcess writer({QStringLiteral("block-lock-hold"), QStringLiteral("Kalmoro.sis"), QStringLiteral("1564"),
                              QStringLiteral("garbage")});
        CPPUNIT_ASSERT_EQUAL(std::string("locked"), writer.ReadLine().toStdString());
        writer.Kill();

        // The next instance does not trust the block: it takes the store and repairs the block.
        CPPUNIT_ASSERT_EQUAL(std::string("sis https://sis.example.com|frieda||5"), LoadInChild(pLater));
        CMemMapFile block;
        CPPUNIT_ASSERT(block.Open(QStringLiteral("Kalmoro.sis"), QStringLiteral("Kalmoro.sis.mutex"), 1564));
        const char16_t* pUser = static_cast<const char16_t*>(block.Lock(CChildProcess::kWaitMs));
        CPPUNIT_ASSERT(pUser);
        CPPUNIT_ASSERT_EQUAL(std::string("frieda"), QString::fromUtf16(pUser + 260).toStdString());
        block.Unlock();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSisConnectionSettingsTest, "CrossInstance");
