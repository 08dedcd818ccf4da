#include "foundation/RegistryKey.h"

#include <QFile>
#include <QSettings>

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <map>
#include <random>

namespace
{
// Every test works in its own key below the program key.
QString TestKey(const char* pszName)
{
    return QString::fromUtf16(VELM_REGISTRY_KEY) + QStringLiteral("\\RegistryKeyTest\\") + QString::fromLatin1(pszName);
}

void OpenKey(CRegistryKey& key, const char* pszName, HKEY hRoot = HKEY_CURRENT_USER)
{
    CPPUNIT_ASSERT(key.SetRootKey(hRoot, KEY_ALL_ACCESS));
    CPPUNIT_ASSERT(key.SetKey(TestKey(pszName), true));
}

bool SameBytes(const void* p1, const void* p2, size_t nSize)
{
    return std::memcmp(p1, p2, nSize) == 0;
}

// Stores raw bytes as a binary value, as another program (or an older build) might have.
void WriteRawBinary(const char* pszKey, const char* pszName, const QByteArray& bytes)
{
    CRegistryKey key;
    OpenKey(key, pszKey);
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                    QStringLiteral("Velmorax Project 10.0"));
    store.setValue(
        QStringLiteral("RegistryKeyTest/") + QString::fromLatin1(pszKey) + u'/' + QString::fromLatin1(pszName), bytes);
}
} // namespace

class CRegistryKeyTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRegistryKeyTest);
    CPPUNIT_TEST(testFourByteValueReadsAsIntDwordAndBool);
    CPPUNIT_TEST(testBinaryValuesRoundTrip);
    CPPUNIT_TEST(testStringsRoundTrip);
    CPPUNIT_TEST(testReadsCheckTheStoredSize);
    CPPUNIT_TEST(testReadStringOnBinaryValueGivesDefault);
    CPPUNIT_TEST(testStringArrays);
    CPPUNIT_TEST(testIntArrays);
    CPPUNIT_TEST(testIntMapText);
    CPPUNIT_TEST(testRootsAreCheckedAndSeparate);
    CPPUNIT_TEST(testSetKeyOpensOrCreates);
    CPPUNIT_TEST(testWritesNeverCreateTheKey);
    CPPUNIT_TEST(testDeleteSettingsKeyAndValues);
    CPPUNIT_TEST(testDeleteSettingsTree);
    CPPUNIT_TEST(testDeleteSettingsTreeOverGeneratedTrees);
    CPPUNIT_TEST(testSettingsFileIsOwnerOnly);
    CPPUNIT_TEST(testWritesReachTheFile);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFourByteValueReadsAsIntDwordAndBool()
    {
        CRegistryKey key;
        OpenKey(key, "FourBytes");
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Editor.nTwo"), 2));
        CPPUNIT_ASSERT_EQUAL(2, key.ReadInt(QStringLiteral("Editor.nTwo"), -5));
        CPPUNIT_ASSERT_EQUAL(quint32(2), key.ReadDword(QStringLiteral("Editor.nTwo"), 0));
        CPPUNIT_ASSERT(key.ReadBool(QStringLiteral("Editor.nTwo"), false));
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Default.ulResourceQuantity"), -1));
        CPPUNIT_ASSERT_EQUAL(quint32(0xFFFFFFFFu), key.ReadDword(QStringLiteral("Default.ulResourceQuantity"), 0));
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("Editor.bOff"), 0));
        CPPUNIT_ASSERT(!key.ReadBool(QStringLiteral("Editor.bOff"), true));
        CPPUNIT_ASSERT_EQUAL(17, key.ReadInt(QStringLiteral("Editor.nMissing"), 17));
        CPPUNIT_ASSERT(key.ReadBool(QStringLiteral("Editor.bMissing"), true));
    }

    void testBinaryValuesRoundTrip()
    {
        CRegistryKey key;
        OpenKey(key, "Binary");
        CPPUNIT_ASSERT(key.WriteDouble(QStringLiteral("Editor.dScaleStep"), -1.0 / 3.0));
        CPPUNIT_ASSERT_EQUAL(-1.0 / 3.0, key.ReadDouble(QStringLiteral("Editor.dScaleStep"), 0.0));
        const qint64 nNoDate = 32503680000;
        CPPUNIT_ASSERT(key.WriteInt64(QStringLiteral("Editor.nTime"), -nNoDate));
        CPPUNIT_ASSERT_EQUAL(-nNoDate, key.ReadInt64(QStringLiteral("Editor.nTime"), 0));

        const RECT rect{-10, 20, 2147483647, -2147483647 - 1};
        CPPUNIT_ASSERT(key.WriteRect(QStringLiteral("Placement.Rect"), rect));
        const RECT rectRead = key.ReadRect(QStringLiteral("Placement.Rect"), RECT{});
        CPPUNIT_ASSERT(SameBytes(&rect, &rectRead, sizeof(RECT)));

        const LOGPEN pen{2, {3, 0}, 0x00FF8040u};
        CPPUNIT_ASSERT(key.WriteRect(QStringLiteral("Task.penLink"), pen));
        const LOGPEN penRead = key.ReadRect(QStringLiteral("Task.penLink"), LOGPEN{});
        CPPUNIT_ASSERT(SameBytes(&pen, &penRead, sizeof(LOGPEN)));

        LOGFONTW font;
        font.lfHeight = -13;
        font.lfWeight = 700;
        font.lfItalic = 1;
        font.lfCharSet = 204;
        font.lfPitchAndFamily = 0x22;
        const char16_t szFace[] = u"Segoe UI Ünïcode";
        std::memcpy(font.lfFaceName, szFace, sizeof(szFace));
        CPPUNIT_ASSERT(key.WriteFont(QStringLiteral("Task.fontName"), font));
        const LOGFONTW fontRead = key.ReadFont(QStringLiteral("Task.fontName"), LOGFONTW{});
        CPPUNIT_ASSERT(SameBytes(&font, &fontRead, sizeof(LOGFONTW)));

        // Each kind is stored as exactly its in-memory size.
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                        QStringLiteral("Velmorax Project 10.0"));
        store.beginGroup(QStringLiteral("RegistryKeyTest/Binary"));
        const struct {
            const char* pszName;
            qsizetype nSize;
        } sizes[] = {{"Editor.dScaleStep", 8},
                     {"Editor.nTime", 8},
                     {"Placement.Rect", 16},
                     {"Task.penLink", 16},
                     {"Task.fontName", 92}};
        for (const auto& size : sizes) {
            const QVariant value = store.value(QString::fromLatin1(size.pszName));
            CPPUNIT_ASSERT_MESSAGE(size.pszName, value.typeId() == QMetaType::QByteArray);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(size.pszName, size.nSize, value.toByteArray().size());
        }
    }

    void testStringsRoundTrip()
    {
        CRegistryKey key;
        OpenKey(key, "Strings");
        const struct {
            const char* pszName;
            QString strValue;
        } cases[] = {
            {"empty", QString()},
            {"separators", QStringLiteral("a,b;c#d = e")},
            {"at sign and quotes", QStringLiteral("@ByteArray(x) \"quoted\" 'single'")},
            {"line ends and backslashes", QStringLiteral("C:\\Projects\\new\r\nsecond\tline\\")},
            {"blanks at both ends", QStringLiteral("  padded  ")},
            {"unicode", QStringLiteral("Gründung – 工程 ✓")},
            {"percent references stay", QStringLiteral("%USERPROFILE%\\Documents")},
            // No length limit on stored texts: longer than the old 4079 characters.
            {"5000 characters", QString(5000, u'x')},
            {"3000 characters", QString(3000, u'y')},
        };
        for (const auto& c : cases) {
            const QString strName = QStringLiteral("Text.") + QString::fromLatin1(c.pszName);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, key.WriteString(strName, c.strValue));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.strValue.toStdString(),
                                         key.ReadString(strName, QStringLiteral("default")).toStdString());
        }
        // Names with the characters that separate groups in the settings file stay one value.
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("a/b\\c%d"), QStringLiteral("slashes")));
        CPPUNIT_ASSERT_EQUAL(std::string("slashes"), key.ReadString(QStringLiteral("a/b\\c%d"), {}).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("default"),
                             key.ReadString(QStringLiteral("a"), QStringLiteral("default")).toStdString());
        // The value without a name.
        CPPUNIT_ASSERT(key.WriteString(QString(), QStringLiteral("unnamed")));
        CPPUNIT_ASSERT_EQUAL(std::string("unnamed"), key.ReadString(QString(), {}).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("fallback"),
                             key.ReadString(QStringLiteral("Text.missing"), QStringLiteral("fallback")).toStdString());
        CPPUNIT_ASSERT_EQUAL(qint32(CRegistryKey::ErrorFileNotFound), key.GetLastError());
    }

    void testReadsCheckTheStoredSize()
    {
        WriteRawBinary("Sizes", "sixteen", QByteArray(16, '\1'));
        WriteRawBinary("Sizes", "two", QByteArray(2, '\1'));
        CRegistryKey key;
        OpenKey(key, "Sizes");
        CPPUNIT_ASSERT_EQUAL(2.5, key.ReadDouble(QStringLiteral("sixteen"), 2.5));
        CPPUNIT_ASSERT_EQUAL(qint64(7), key.ReadInt64(QStringLiteral("sixteen"), 7));
        CPPUNIT_ASSERT_EQUAL(9, key.ReadInt(QStringLiteral("sixteen"), 9));
        CPPUNIT_ASSERT_EQUAL(9, key.ReadInt(QStringLiteral("two"), 9));
        CPPUNIT_ASSERT_EQUAL(qint32(5), key.ReadFont(QStringLiteral("sixteen"), LOGFONTW{5}).lfHeight);
        CPPUNIT_ASSERT_EQUAL(qint32(0x01010101), key.ReadRect(QStringLiteral("sixteen"), RECT{}).left);

        // The kind of a value is not looked at: a one-character text is four bytes (the
        // character and the terminating zero) and reads as an integer.
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("oneCharacter"), QStringLiteral("a")));
        CPPUNIT_ASSERT_EQUAL(0x61, key.ReadInt(QStringLiteral("oneCharacter"), -1));
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("longer"), QStringLiteral("abc")));
        CPPUNIT_ASSERT_EQUAL(-1, key.ReadInt(QStringLiteral("longer"), -1));
    }

    void testReadStringOnBinaryValueGivesDefault()
    {
        CRegistryKey key;
        OpenKey(key, "StringKinds");
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nBuild"), 479));
        CPPUNIT_ASSERT_EQUAL(std::string("dflt"),
                             key.ReadString(QStringLiteral("nBuild"), QStringLiteral("dflt")).toStdString());
        QStringList array{QStringLiteral("kept")};
        CPPUNIT_ASSERT(key.ReadStringArray(QStringLiteral("nBuild"), array));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), array.size());
        CPPUNIT_ASSERT_EQUAL(std::string("kept"), array[0].toStdString());
    }

    void testStringArrays()
    {
        CRegistryKey key;
        OpenKey(key, "StringArrays");
        QStringList array{QStringLiteral("x"), QStringLiteral("y")};
        CPPUNIT_ASSERT(key.ReadStringArray(QStringLiteral("Missing"), array));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), array.size());

        const struct {
            const char* pszName;
            QString strText;
            QStringList expected;
        } cases[] = {
            {"two items", QStringLiteral("a#b"), {QStringLiteral("a"), QStringLiteral("b")}},
            {"trailing separator", QStringLiteral("a#"), {QStringLiteral("a"), QString()}},
            {"lone separator", QStringLiteral("#"), {QString(), QString()}},
            {"no separator", QStringLiteral("only one"), {QStringLiteral("only one")}},
            {"blanks kept", QStringLiteral(" a # b "), {QStringLiteral(" a "), QStringLiteral(" b ")}},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("List"), c.strText));
            QStringList items{QStringLiteral("old")};
            CPPUNIT_ASSERT(key.ReadStringArray(QStringLiteral("List"), items));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.expected.join(u'|').toStdString(),
                                         items.join(u'|').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.expected.size(), items.size());
        }

        const QStringList written{QStringLiteral("Filter 1"), QString(), QStringLiteral("Ä;b")};
        CPPUNIT_ASSERT(key.WriteStringArray(QStringLiteral("Filters"), written));
        CPPUNIT_ASSERT_EQUAL(std::string("Filter 1##Ä;b"), key.ReadString(QStringLiteral("Filters"), {}).toStdString());
        QStringList read;
        CPPUNIT_ASSERT(key.ReadStringArray(QStringLiteral("Filters"), read));
        CPPUNIT_ASSERT(read == written);
    }

    void testIntArrays()
    {
        CRegistryKey key;
        OpenKey(key, "IntArrays");
        const QList<quint32> columns{0, 7, 65, 0x80000000u, 0xFFFFFFFFu};
        CPPUNIT_ASSERT(key.WriteIntArray(QStringLiteral("Assignment.ImportAssignmentPage"), columns));
        CPPUNIT_ASSERT_EQUAL(std::string("0#7#65#-2147483648#-1"),
                             key.ReadString(QStringLiteral("Assignment.ImportAssignmentPage"), {}).toStdString());
        QList<quint32> read{99};
        CPPUNIT_ASSERT(key.ReadIntArray(QStringLiteral("Assignment.ImportAssignmentPage"), read));
        CPPUNIT_ASSERT(read == columns);

        // An empty array writes an empty text, which a read then ignores.
        CPPUNIT_ASSERT(key.WriteIntArray(QStringLiteral("Empty"), {}));
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("Empty")));
        QList<quint32> kept{1, 2, 3};
        CPPUNIT_ASSERT(key.ReadIntArray(QStringLiteral("Empty"), kept));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), kept.size());

        // Items are read as the run-time library reads numbers.
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Loose"), QStringLiteral("12abc##  -3#x#99999999999")));
        QList<quint32> loose;
        CPPUNIT_ASSERT(key.ReadIntArray(QStringLiteral("Loose"), loose));
        const QList<quint32> expected{12, 0, quint32(-3), 0, 2147483647u};
        CPPUNIT_ASSERT(loose == expected);
    }

    void testIntMapText()
    {
        QMap<int, int> map;
        IntMapFromText(QStringLiteral("3;6#3;7"), map);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), map.size());
        CPPUNIT_ASSERT_EQUAL(7, map.value(3));

        const struct {
            const char* pszName;
            QString strText;
            QMap<int, int> expected;
        } cases[] = {
            {"two pairs", QStringLiteral("5;1#7;2"), {{5, 1}, {7, 2}, {100, 9}}},
            {"key only", QStringLiteral("5"), {{5, 0}, {100, 9}}},
            {"empty text", QString(), {{0, 0}, {100, 9}}},
            {"third part ignored", QStringLiteral("4;6;8"), {{4, 6}, {100, 9}}},
            {"empty item", QStringLiteral("5;1#"), {{5, 1}, {0, 0}, {100, 9}}},
            {"present key overwritten", QStringLiteral("100;-2"), {{100, -2}}},
        };
        for (const auto& c : cases) {
            QMap<int, int> entries{{100, 9}};
            IntMapFromText(c.strText, entries);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, IntMapToText(c.expected).toStdString(),
                                         IntMapToText(entries).toStdString());
        }

        CPPUNIT_ASSERT_EQUAL(std::string(), IntMapToText({}).toStdString());
        const QMap<int, int> answers{{24101, 6}, {-3, 7}, {25785, 1}};
        CPPUNIT_ASSERT_EQUAL(std::string("-3;7#24101;6#25785;1"), IntMapToText(answers).toStdString());
        QMap<int, int> back;
        IntMapFromText(IntMapToText(answers), back);
        CPPUNIT_ASSERT(back == answers);
    }

    void testRootsAreCheckedAndSeparate()
    {
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_LOCAL_MACHINE, KEY_READ));
        CPPUNIT_ASSERT(!key.SetRootKey(HKEY_PERFORMANCE_DATA, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT(!key.SetRootKey(HKEY_CURRENT_CONFIG, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT(!key.SetRootKey(0x12345678u, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT_EQUAL(HKEY_LOCAL_MACHINE, key.GetRootKey());
        CPPUNIT_ASSERT_EQUAL(KEY_READ, key.GetAccess());
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_CLASSES_ROOT, KEY_ALL_ACCESS));
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_USERS, KEY_ALL_ACCESS));

        // The same key under the two roots holds two values; neither shows through.
        CRegistryKey machine;
        OpenKey(machine, "Roots", HKEY_LOCAL_MACHINE);
        CPPUNIT_ASSERT(machine.WriteString(QStringLiteral("Where"), QStringLiteral("machine")));
        CPPUNIT_ASSERT(machine.WriteString(QStringLiteral("MachineOnly"), QStringLiteral("m")));
        CRegistryKey user;
        OpenKey(user, "Roots", HKEY_CURRENT_USER);
        CPPUNIT_ASSERT(user.WriteString(QStringLiteral("Where"), QStringLiteral("user")));
        CPPUNIT_ASSERT_EQUAL(std::string("machine"), machine.ReadString(QStringLiteral("Where"), {}).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("user"), user.ReadString(QStringLiteral("Where"), {}).toStdString());
        CPPUNIT_ASSERT(!user.HasValue(QStringLiteral("MachineOnly")));
        CPPUNIT_ASSERT(machine.HasValue(QStringLiteral("MachineOnly")));
    }

    void testSetKeyOpensOrCreates()
    {
        CRegistryKey key;
        const QString strOld = TestKey("Existing");
        CPPUNIT_ASSERT(key.SetKey(strOld, true));
        CPPUNIT_ASSERT_EQUAL(strOld.toStdString(), key.GetKey().toStdString());

        const QString strNew = TestKey("Created\\Deeper");
        CPPUNIT_ASSERT(!key.SetKey(strNew, false));
        CPPUNIT_ASSERT_EQUAL(qint32(CRegistryKey::ErrorFileNotFound), key.GetLastError());
        CPPUNIT_ASSERT_EQUAL(strOld.toStdString(), key.GetKey().toStdString());

        CPPUNIT_ASSERT(key.SetKey(strNew, true));
        CPPUNIT_ASSERT_EQUAL(qint32(CRegistryKey::ErrorSuccess), key.GetLastError());
        CPPUNIT_ASSERT_EQUAL(strNew.toStdString(), key.GetKey().toStdString());

        // An empty created key exists for another accessor too, as does its parent.
        CRegistryKey other;
        CPPUNIT_ASSERT(other.SetKey(strNew, false));
        CPPUNIT_ASSERT(other.SetKey(TestKey("Created"), false));
        CPPUNIT_ASSERT(other.SetKey(QString(), false));
        CPPUNIT_ASSERT(other.GetKey().isEmpty());
    }

    void testWritesNeverCreateTheKey()
    {
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetKey(TestKey("WriteTarget"), true));
        CPPUNIT_ASSERT(key.DeleteSettingsKey(TestKey("WriteTarget")));
        CPPUNIT_ASSERT(!key.WriteInt(QStringLiteral("n"), 1));
        CPPUNIT_ASSERT(!key.WriteString(QStringLiteral("str"), QStringLiteral("x")));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("n")));
        CRegistryKey probe;
        CPPUNIT_ASSERT(!probe.SetKey(TestKey("WriteTarget"), false));
    }

    void testDeleteSettingsKeyAndValues()
    {
        CRegistryKey key;
        OpenKey(key, "ToDelete");
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nBuild"), 479));
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("nBuild")));
        CPPUNIT_ASSERT(key.DeleteValue(QStringLiteral("nBuild")));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("nBuild")));
        CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nBuild"), 479));

        // A key with a subkey stays; without it, it goes with its values.
        CRegistryKey child;
        CPPUNIT_ASSERT(child.SetKey(TestKey("ToDelete\\Child"), true));
        CPPUNIT_ASSERT(!key.DeleteSettingsKey(TestKey("ToDelete")));
        CPPUNIT_ASSERT(key.HasValue(QStringLiteral("nBuild")));
        CPPUNIT_ASSERT(key.DeleteSettingsKey(TestKey("ToDelete\\Child")));
        CPPUNIT_ASSERT(key.DeleteSettingsKey(TestKey("ToDelete")));
        CPPUNIT_ASSERT(!key.HasValue(QStringLiteral("nBuild")));
        CRegistryKey probe;
        CPPUNIT_ASSERT(!probe.SetKey(TestKey("ToDelete"), false));
        // Nothing to delete counts as done.
        CPPUNIT_ASSERT(key.DeleteSettingsKey(TestKey("NeverThere")));
    }

    // The tree goes with its values and subkeys at every depth; a sibling whose name starts
    // with the same text stays.
    void testDeleteSettingsTree()
    {
        static const char* const pszTree[] = {"Tree", "Tree\\General", "Tree\\General\\Ribbon", "Tree\\Other"};
        for (const char* pszKey : pszTree) {
            CRegistryKey key;
            OpenKey(key, pszKey);
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nValue"), 5));
        }
        {
            CRegistryKey key;
            OpenKey(key, "Tree.627");
            CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nValue"), 6));
        }
        CRegistryKey key;
        CPPUNIT_ASSERT(key.DeleteSettingsTree(TestKey("Tree")));
        CPPUNIT_ASSERT_EQUAL(qint32(CRegistryKey::ErrorSuccess), key.GetLastError());
        for (const char* pszKey : pszTree) {
            CRegistryKey probe;
            CPPUNIT_ASSERT_MESSAGE(pszKey, !probe.SetKey(TestKey(pszKey), false));
        }
        CRegistryKey sibling;
        CPPUNIT_ASSERT(sibling.SetKey(TestKey("Tree.627"), false));
        CPPUNIT_ASSERT_EQUAL(6, sibling.ReadInt(QStringLiteral("nValue"), 0));
        // Nothing to delete counts as done.
        CPPUNIT_ASSERT(key.DeleteSettingsTree(TestKey("Tree")));
        CPPUNIT_ASSERT(key.DeleteSettingsTree(TestKey("Tree.627")));
        CPPUNIT_ASSERT(!sibling.SetKey(TestKey("Tree.627"), false));
    }

    // Random trees whose names share beginnings ("A", "A.1", "AB"): deleting one key removes
    // exactly that key and the keys below it, as a plain walk over the paths says; every other
    // key keeps its value.
    void testDeleteSettingsTreeOverGeneratedTrees()
    {
        static const char* const pszNames[] = {"A", "A.1", "AB", "B"};
        std::mt19937 random(20261219);
        for (int nRound = 0; nRound < 30; ++nRound) {
            const QByteArray root = "Generated" + QByteArray::number(nRound);
            std::map<QByteArray, int> keys;
            for (int i = 0; i < 12; ++i) {
                QByteArray path = root;
                const int nDepth = 1 + int(random() % 3);
                for (int d = 0; d < nDepth; ++d)
                    path += QByteArray("\\") + pszNames[random() % 4];
                keys[path] = 1 + int(random() % 1000);
            }
            for (const auto& [path, nValue] : keys) {
                CRegistryKey key;
                OpenKey(key, path.constData());
                CPPUNIT_ASSERT(key.WriteInt(QStringLiteral("nValue"), nValue));
            }
            auto it = keys.begin();
            std::advance(it, random() % keys.size());
            const QByteArray target = it->first;
            CRegistryKey key;
            CPPUNIT_ASSERT(key.DeleteSettingsTree(TestKey(target.constData())));
            for (const auto& [path, nValue] : keys) {
                const bool bGone = path == target || path.startsWith(target + "\\");
                const std::string strWhere = "round " + std::to_string(nRound) + ", deleted " +
                                             target.toStdString() + ", key " + path.toStdString();
                CRegistryKey probe;
                const bool bOpens = probe.SetKey(TestKey(path.constData()), false);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, !bGone, bOpens);
                if (bOpens)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, nValue, probe.ReadInt(QStringLiteral("nValue"), 0));
            }
        }
    }

    void testSettingsFileIsOwnerOnly()
    {
        CRegistryKey key;
        OpenKey(key, "Private");
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("UserName"), QStringLiteral("someone")));
        const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                              QStringLiteral("Velmorax Project 10.0"));
        CPPUNIT_ASSERT(store.fileName().endsWith(QStringLiteral("/Velmorax/Velmorax Project 10.0.ini")));
        const QFileDevice::Permissions permissions = QFile::permissions(store.fileName());
        CPPUNIT_ASSERT(permissions & QFileDevice::WriteOwner);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        CPPUNIT_ASSERT(!(permissions & others));
    }

    void testWritesReachTheFile()
    {
        const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                              QStringLiteral("Velmorax Project 10.0"));
        const auto fileText = [&store] {
            QFile file(store.fileName());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        {
            CRegistryKey key;
            OpenKey(key, "Flush");
            CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Lazy"), QStringLiteral("written-when-done")));
        }
        CPPUNIT_ASSERT(fileText().contains("written-when-done"));

        CRegistryKey key;
        key.SetLazy(false);
        OpenKey(key, "Flush");
        CPPUNIT_ASSERT(key.WriteString(QStringLiteral("Eager"), QStringLiteral("written-at-once")));
        CPPUNIT_ASSERT(fileText().contains("written-at-once"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRegistryKeyTest, "Foundation");
