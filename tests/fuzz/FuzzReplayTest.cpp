// Replays every saved input of fuzz/corpus/<target>/ (the seeds and each input that once
// crashed, hung or ran out of memory) through its fuzz target in the normal build: each
// must end in a result or a clear refusal (a sanitizer build reports memory faults and
// undefined behaviour as failures; a hang runs into the registry's time limit).
#include "fuzz/FuzzTargets.h"
#include "foundation/SilentMode.h"

#include <QDir>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

class CFuzzReplayTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CFuzzReplayTest);
    CPPUNIT_TEST(testEveryTargetHasSeeds);
    CPPUNIT_TEST(testSavedInputsReplay);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_nSilent = g_bSilent;
        PrepareFuzzing(qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/fuzz"));
    }

    void tearDown() override { g_bSilent = m_nSilent; }

    void testEveryTargetHasSeeds()
    {
        for (const SFuzzTarget& target : FuzzTargets()) {
            const QDir folder(Folder(target));
            CPPUNIT_ASSERT_MESSAGE(target.pszName, !folder.entryList(QDir::Files).isEmpty());
        }
    }

    void testSavedInputsReplay()
    {
        for (const SFuzzTarget& target : FuzzTargets()) {
            const QDir folder(Folder(target));
            for (const QString& strName : folder.entryList(QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(strName));
                CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
                const QByteArray data = file.readAll();
                const std::string strCase = std::string(target.pszName) + "/" + strName.toStdString();
                CPPUNIT_ASSERT_NO_THROW_MESSAGE(strCase, target.pfnRun(data));
            }
        }
    }

private:
    static QString Folder(const SFuzzTarget& target)
    {
        return QStringLiteral(VELM_FUZZ_CORPUS_DIR "/") + QString::fromLatin1(target.pszName);
    }

    int m_nSilent = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CFuzzReplayTest, "Fuzz");
