#include "foundation/SisConnectionSettings.h"
#include "BaseCalss/files/MemMapFile.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "tests/ChildProcess.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

#include <cppunit/extensions/HelperMacros.h>

#include <cerrno>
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

// The settings file as it lies on the disk, not as this process holds it in memory (a
// QSettings object made for the file would write the changes held in memory).
QByteArray SettingsFileBytes()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Velmorax/Velmorax Project 10.0.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts back the connection globals and closes this process's view of the block when a test
// that saves in-process ends, also after a failed assertion: later tests start from the store.
class CInProcessSaveGuard
{
public:
    CInProcessSaveGuard()
        : m_strWebUrl(g_strWebUrl), m_strUserName(g_strUserName), m_strPassword(g_strPassword), m_nClientId(g_nClientId)
    {
    }
    ~CInProcessSaveGuard()
    {
        SetFileWriteStepHook(nullptr);
        CloseSisConnectionBlock();
        g_strWebUrl = m_strWebUrl;
        g_strUserName = m_strUserName;
        g_strPassword = m_strPassword;
        g_nClientId = m_nClientId;
    }

private:
    QString m_strWebUrl;
    QString m_strUserName;
    QString m_strPassword;
    int m_nClientId;
};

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
    CPPUNIT_TEST(testSaveThatCannotBeWrittenSaysWhy);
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
    // A login saved to a settings file that cannot take it (a full disk, a file the user may
    // not write): one box naming the file and the reason, error icon, false; the block has
    // the new connection all the same, and with room again the file gets it.
    void testSaveThatCannotBeWrittenSaysWhy()
    {
        StoreSettings(QStringLiteral("https://sis.example.com"), QStringLiteral("hanna"), nullptr, 2);
        const CInProcessSaveGuard guard;
        static int s_nError = 0;
        const struct {
            const char* pszName;
            int nError;
            const char* pszReason;
        } cases[] = {{"full disk", ENOSPC, "No space left on the device"},
                     {"read-only file", EACCES, "Permission denied"}};
        for (const auto& c : cases) {
            g_strWebUrl = QStringLiteral("https://sis.example.com/v3");
            g_strUserName = QStringLiteral("ida ") + QString::fromLatin1(c.pszName);
            g_strPassword = QStringLiteral("pw");
            g_nClientId = 8;
            CRecordingMessageBoxPresenter presenter;
            s_nError = c.nError;
            SetFileWriteStepHook([](EFileWriteStep) { return s_nError; });
            const bool bSaved = SaveSisConnectionSettings();
            SetFileWriteStepHook(nullptr);
            const QByteArray userLine = "UserName=" + g_strUserName.toUtf8();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !bSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, quint32(MB_ICONERROR),
                                         presenter.m_requests[0].nFlags & quint32(MB_ICONERROR));
            CPPUNIT_ASSERT_MESSAGE(c.pszName,
                                   presenter.m_requests[0].strText.contains(QString::fromLatin1(c.pszReason)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !SettingsFileBytes().contains(userLine));

            presenter.m_requests.clear();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, SaveSisConnectionSettings());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(0), presenter.m_requests.size());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, SettingsFileBytes().contains(userLine));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSisConnectionSettingsTest, "CrossInstance");
