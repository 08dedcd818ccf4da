// Every string id that the program's code loads is in the string table of the resource
// module. The ids are read from the sources: the arguments of the functions that take a
// string id (the loaders, the message boxes, the column makers, and every function one of
// whose parameters is named as a string id), as literal numbers or as names of constants
// and constant arrays (of the same file, or defined once in the whole program; a range-for
// over such an array stands for its elements). An id computed from a base (a sum) is not
// read. Dialog templates carry their texts themselves and name no string id.
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
using CNames = QHash<QString, QSet<int>>;

// Ids are four or five digits; smaller numbers are flags, counts or "none".
constexpr int nSmallestId = 1000;

struct SSourceFile {
    QString strPath;
    QString strText;
    CNames constants;
};

QString WithoutLineComments(const QString& strText)
{
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    QString strResult = strText;
    return strResult.remove(comment);
}

QList<SSourceFile> ReadSources(const QString& strRoot)
{
    QList<SSourceFile> files;
    for (const char* pszFolder : {"platform", "foundation", "excel", "BaseCalss", "server", "BaseMcp", "controls",
                                  "views", "dialogs", "Main"}) {
        QDirIterator it(strRoot + u'/' + QLatin1String(pszFolder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.append({file.fileName(), WithoutLineComments(QString::fromUtf8(file.readAll())), {}});
        }
    }
    return files;
}

QSet<int> Numbers(const QString& strText)
{
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
    QSet<int> values;
    for (const auto& match : number.globalMatch(strText))
        values.insert(match.captured().toInt());
    return values;
}

// Constants "name = N" (also enum entries) and arrays "name[...] = {N, ...}" of literal numbers;
// a range-for "for (unsigned x : name)" gives x the array's values.
void ReadConstants(SSourceFile& file)
{
    static const QRegularExpression scalar(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*=\\s*(\\d+)\\s*[,;}]"));
    static const QRegularExpression array(
        QStringLiteral("\\b([A-Za-z_]\\w*)\\s*(?:\\[[^\\]]*\\]\\s*)+=\\s*\\{([\\s\\d,]*)\\}"));
    static const QRegularExpression loop(QStringLiteral(
        "for\\s*\\(\\s*(?:const\\s+)?(?:unsigned|int|auto|quint32)\\s*&?\\s*(\\w+)\\s*:\\s*(\\w+)\\s*\\)"));
    for (const auto& match : scalar.globalMatch(file.strText))
        file.constants[match.captured(1)].insert(match.captured(2).toInt());
    for (const auto& match : array.globalMatch(file.strText))
        file.constants[match.captured(1)].unite(Numbers(match.captured(2)));
    for (const auto& match : loop.globalMatch(file.strText)) {
        if (file.constants.contains(match.captured(2)))
            file.constants[match.captured(1)].unite(file.constants.value(match.captured(2)));
    }
}

// The functions that take a string id, with the indexes of those arguments: the known loaders
// and every declaration with a parameter named as a string id.
QHash<QString, QList<int>> IdFunctions(const QList<SSourceFile>& files)
{
    QHash<QString, QList<int>> functions = {
        {QStringLiteral("LoadResourceString"), {0}},      {QStringLiteral("LoadResourceStringOrId"), {0}},
        {QStringLiteral("FormatResourceString"), {0}},    {QStringLiteral("FormatResourceString1"), {0, 1}},
        {QStringLiteral("VelmMessageBoxId"), {0}},        {QStringLiteral("VelmMessageBoxLink"), {0, 1}},
        {QStringLiteral("MessageBoxFromIdV"), {0, 1}},    {QStringLiteral("AddColumnStringId"), {0}},
        {QStringLiteral("AddColumnDoubleId"), {0}},       {QStringLiteral("AddColumnDateTimeId"), {0}},
        {QStringLiteral("AddColumnBoolOrCustomId"), {0}}, {QStringLiteral("SetColumnDescription"), {1}},
    };
    static const QRegularExpression declaration(QStringLiteral("\\b([A-Z]\\w*)\\s*\\(([^()]*)\\)"));
    static const QRegularExpression idParameter(
        QStringLiteral("^(?:const\\s+)?(?:unsigned|int|quint32)\\s+n(?:Ids|StringId|TextId|TitleId|PromptId|FormatId|"
                       "CaptionId|InsertId)"));
    for (const SSourceFile& file : files) {
        for (const auto& match : declaration.globalMatch(file.strText)) {
            const QStringList parameters = match.captured(2).split(u',');
            for (int i = 0; i < parameters.size(); ++i) {
                if (idParameter.match(parameters[i].trimmed()).hasMatch() && !functions[match.captured(1)].contains(i))
                    functions[match.captured(1)].append(i);
            }
        }
    }
    return functions;
}

// The top-level arguments of the call whose "(" ends just before nStart.
QStringList Arguments(const QString& strText, qsizetype nStart)
{
    QStringList arguments;
    QString strCurrent;
    int nDepth = 0;
    for (qsizetype i = nStart; i < strText.size(); ++i) {
        const QChar c = strText[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++nDepth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (nDepth == 0) {
                arguments.append(strCurrent);
                return arguments;
            }
            --nDepth;
        } else if (c == u',' && nDepth == 0) {
            arguments.append(strCurrent);
            strCurrent.clear();
            continue;
        }
        strCurrent += c;
    }
    return arguments;
}

// The ids an argument names: its literal numbers and its resolvable names. None for a
// parameter declaration or a sum.
QSet<int> IdsOf(const QString& strArgument, const CNames& local, const CNames& program)
{
    static const QRegularExpression parameter(QStringLiteral("\\b(?:unsigned|int|const)\\s+\\w+\\s*$"));
    static const QRegularExpression sum(QStringLiteral("[^\\s(]\\s*[-+]\\s*[\\w(]"));
    static const QRegularExpression subscript(QStringLiteral("\\[[^\\]]*\\]"));
    static const QRegularExpression literal(QStringLiteral("(?<![\\w.])(\\d{4,5})(?![\\w.])"));
    static const QRegularExpression name(QStringLiteral("\\b([A-Za-z_]\\w*)\\b"));
    QSet<int> ids;
    const QString strTrimmed = strArgument.trimmed();
    if (parameter.match(strTrimmed).hasMatch() || sum.match(QString(strTrimmed).remove(subscript)).hasMatch())
        return ids;
    for (const auto& match : literal.globalMatch(strTrimmed))
        ids.insert(match.captured(1).toInt());
    for (const auto& match : name.globalMatch(strTrimmed)) {
        QSet<int> values = local.value(match.captured(1));
        if (values.isEmpty() && program.value(match.captured(1)).size() == 1)
            values = program.value(match.captured(1));
        for (int n : std::as_const(values)) {
            if (n >= nSmallestId)
                ids.insert(n);
        }
    }
    return ids;
}

// Every string id the code loads, with the files that load it.
QMap<int, QStringList> LoadedIds(const QString& strRoot)
{
    QList<SSourceFile> files = ReadSources(strRoot);
    CNames program;
    for (SSourceFile& file : files) {
        ReadConstants(file);
        for (auto it = file.constants.cbegin(); it != file.constants.cend(); ++it)
            program[it.key()].unite(it.value());
    }
    const QHash<QString, QList<int>> functions = IdFunctions(files);
    const QRegularExpression call(QStringLiteral("\\b(%1)\\s*\\(").arg(QStringList(functions.keys()).join(u'|')));
    QMap<int, QStringList> used;
    for (const SSourceFile& file : std::as_const(files)) {
        for (const auto& match : call.globalMatch(file.strText)) {
            const QStringList arguments = Arguments(file.strText, match.capturedEnd());
            for (int nIndex : functions.value(match.captured(1))) {
                if (nIndex >= arguments.size())
                    continue;
                for (int nId : IdsOf(arguments[nIndex], file.constants, program)) {
                    if (!used[nId].contains(file.strPath))
                        used[nId].append(file.strPath);
                }
            }
        }
    }
    return used;
}
} // namespace

class CStringIdCoverageTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStringIdCoverageTest);
    CPPUNIT_TEST(testEveryLoadedIdHasAText);
    CPPUNIT_TEST(testTheScanFindsIdsInEveryForm);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { CPPUNIT_ASSERT(LoadResourceModule().IsOk()); }

    void testEveryLoadedIdHasAText()
    {
        const QMap<int, QStringList> used = LoadedIds(QStringLiteral(VELM_SOURCE_ROOT));
        QStringList missing;
        for (auto it = used.cbegin(); it != used.cend(); ++it) {
            if (!HasResourceString(unsigned(it.key())))
                missing.append(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value().join(QStringLiteral(", "))));
        }
        CPPUNIT_ASSERT_MESSAGE(("ids without text: " + missing.join(QStringLiteral("; "))).toStdString(),
                               missing.isEmpty());
    }

    // The forms the code names ids in, each found: a literal, a constant, an element of a
    // constant array, a range-for over one, a conditional, a parameter named as an id; a sum
    // from a base and a declaration are not read.
    void testTheScanFindsIdsInEveryForm()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strSource = QStringLiteral(R"(
constexpr unsigned nIdsSingle = 30001;
constexpr unsigned arrTitles[2] = {30002, 30003};
constexpr unsigned arrColumns[] = {30004};
constexpr unsigned nIdsBase = 30100;
void Report(unsigned nTextId, int nCount);
QString LoadResourceString(unsigned nId);
void f(bool b, int i)
{
    LoadResourceString(30005);
    LoadResourceString(nIdsSingle);
    LoadResourceString(arrTitles[i]);
    for (unsigned nTitle : arrColumns)
        LoadResourceString(nTitle);
    FormatResourceString(b ? 30006 : 30007, 12345);
    Report(30008, 4711);
    LoadResourceString(nIdsBase + unsigned(i));
    // LoadResourceString(30009);
}
)");
        QDir().mkpath(folder.path() + QStringLiteral("/dialogs"));
        QFile file(folder.path() + QStringLiteral("/dialogs/Sample.cpp"));
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write(strSource.toUtf8());
        file.close();
        const QList<int> ids = LoadedIds(folder.path()).keys();
        CPPUNIT_ASSERT((ids == QList<int>{30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008}));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStringIdCoverageTest, "Foundation");
