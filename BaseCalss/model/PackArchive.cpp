// The pack's settings record in the project archive. Schema 127 is written; older schemas
// are read by the archive's schema number.
#include "BaseCalss/model/Pack.h"

#include "BaseCalss/model/CompareFile.h"
#include "platform/Archive.h"
#include "platform/ArchiveSpan.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

#include <iterator>
#include <map>
#include <mutex>

namespace {

qint64 ReadZeroExtended32(CArchive& ar)
{
    quint32 nValue = 0;
    ar >> nValue;
    return qint64(nValue);
}

qint64 ReadTime(CArchive& ar, unsigned nSchema)
{
    if (nSchema >= 47) {
        qint64 nValue = 0;
        ar >> nValue;
        return nValue;
    }
    return ReadZeroExtended32(ar);
}

void SkipInt32(CArchive& ar)
{
    qint32 nDropped = 0;
    ar >> nDropped;
}

int ReadInt32(CArchive& ar)
{
    qint32 nValue = 0;
    ar >> nValue;
    return nValue;
}

// The bytes a configuration is written as.
QByteArray ConfigBytes(const CConfig& config)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    config.StoreArchive(ar);
    ar.Close();
    return file.GetData();
}

// The bytes of the defaults, made once: they never change.
const QByteArray& DefaultConfigBytes()
{
    static const QByteArray s_defaults = ConfigBytes(CLazyConfig::Defaults());
    return s_defaults;
}

// Whether the configuration is written as the defaults are.
bool IsDefaultConfig(const CConfig& config)
{
    CCompareFile file(DefaultConfigBytes());
    CArchive ar(&file, CArchive::store);
    config.StoreArchive(ar);
    ar.Close();
    return file.IsEqual();
}

// Whether a configuration read at nSchema from the defaults' bytes takes all of them and is
// written back as them, as a sub-pack's own would be before it is dropped. Asked once per
// schema: the defaults never change.
bool DefaultBytesReadAsDefaults(unsigned nSchema)
{
    static std::mutex s_mutex;
    static std::map<unsigned, bool> s_answers;
    const std::lock_guard<std::mutex> lock(s_mutex);
    const auto itAnswer = s_answers.find(nSchema);
    if (itAnswer != s_answers.end())
        return itAnswer->second;
    bool bDefaults = false;
    try {
        CMemFile file(DefaultConfigBytes());
        CArchive ar(&file, CArchive::load);
        ar.SetSchema(nSchema);
        CConfig config;
        config.LoadArchive(ar);
        bDefaults = ar.GetBytesLeft() == 0 && IsDefaultConfig(config);
    } catch (const CException&) {
        bDefaults = false;
    }
    s_answers.emplace(nSchema, bDefaults);
    return bDefaults;
}

} // namespace

void CPack::SerializeSettings(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The runs of fixed fields and texts go in as pieces; a configuration never made is
        // the defaults, whose bytes are made once.
        {
            CArchiveSpan out(4 * qint64(sizeof(qint64)) +
                             CArchiveSpan::TextsBytes(std::begin(m_strSignature), std::end(m_strSignature)) +
                             CArchiveSpan::TextsBytes(std::begin(m_strUserFieldName), std::end(m_strUserFieldName)));
            out.Put(m_nPlanSelect, m_timeStatus, m_timeUpdate, m_timeRead);
            out.PutTexts(std::begin(m_strSignature), std::end(m_strSignature));
            out.PutTexts(std::begin(m_strUserFieldName), std::end(m_strUserFieldName));
            out.WriteTo(ar);
        }
        m_resourceColors.Write(ar);
        {
            qint64 nBytes = 3 * qint64(sizeof(qint32)) + qint64(sizeof(qint64));
            for (const auto& group : m_strTextDefaultPosition)
                nBytes += CArchiveSpan::TextsBytes(std::begin(group), std::end(group));
            CArchiveSpan out(nBytes);
            for (const auto& group : m_strTextDefaultPosition)
                out.PutTexts(std::begin(group), std::end(group));
            out.Put(qint32(m_nCategoryId), qint32(m_nStatusId), qint32(m_nCustomerId), m_timeLastFinish);
            out.WriteTo(ar);
        }
        if (m_config.IsMade()) {
            m_config.Peek().StoreArchive(ar);
        } else {
            const QByteArray& defaults = DefaultConfigBytes();
            ar.Write(defaults.constData(), defaults.size());
        }
        {
            CArchiveSpan out(5 * qint64(sizeof(qint32)));
            out.Put(qint32(m_bPortfolio), qint32(m_bCombine), qint32(m_bPrimaryColor), qint32(m_bTrustedScheduling),
                    qint32(m_bRedistributionDynamic));
            out.WriteTo(ar);
        }
        m_arrFavorit.Serialize(ar);
        return;
    }

    const unsigned nSchema = ar.GetSchema();
    if (nSchema >= 25) {
        m_nPlanSelect = ReadTime(ar, nSchema);
        m_timeStatus = ReadTime(ar, nSchema);
    }
    if (nSchema >= 81)
        ar >> m_timeUpdate >> m_timeRead;
    if (nSchema >= 13) {
        for (QString& strSignature : m_strSignature)
            ar >> strSignature;
        if (nSchema < 97) {
            SkipInt32(ar);
            SkipInt32(ar);
        }
    } else {
        ar >> m_strSignature[3];
    }
    if (nSchema >= 16) {
        const int nNames = nSchema < 78 ? 10 : 20;
        for (int i = 0; i < nNames; ++i)
            ar >> m_strUserFieldName[i];
    }
    if (nSchema >= 21) {
        m_resourceColors.RemoveAllDelete();
        const int nCount = ar.ReadInt32Count(12);
        for (int i = 0; i < nCount; ++i) {
            const int nId = ReadInt32(ar);
            const int nKind = ReadInt32(ar);
            const int nColor = ReadInt32(ar);
            m_resourceColors.AddTail(new CResourceColor(nKind, nId, nColor));
        }
        const int nPositions = nSchema < 120 ? 5 : 7;
        for (auto& group : m_strTextDefaultPosition) {
            for (int i = 0; i < nPositions; ++i)
                ar >> group[i];
        }
    }
    if (nSchema >= 55 && nSchema <= 61)
        SkipInt32(ar);
    if (nSchema == 61)
        SkipInt32(ar);
    if (nSchema >= 62) {
        m_nCategoryId = ReadInt32(ar);
        m_nStatusId = ReadInt32(ar);
    }
    if (nSchema >= 122)
        m_nCustomerId = ReadInt32(ar);
    m_timeLastFinish = ReadTime(ar, nSchema);
    if (nSchema >= 17 && nSchema <= 89) {
        m_bExpanded = ReadInt32(ar);
        m_nCorridorTop = ReadInt32(ar);
        m_nCorridorBottom = ReadInt32(ar);
    }
    if (nSchema >= 23) {
        if (nSchema < 101) {
            // Configurations of such files are not trusted: the defaults replace them (the
            // defaults are already normal).
            CConfig scratch;
            scratch.LoadArchive(ar);
            m_config.Reset();
        } else if (m_pParent && !m_config.IsMade() && DefaultBytesReadAsDefaults(nSchema) &&
                   ar.SkipIfNext(DefaultConfigBytes())) {
            // The defaults' bytes, as most sub-packs hold: what reading them would keep.
            m_config.Reset();
        } else {
            m_config.Get().LoadArchive(ar);
            // Only a root's configuration is used. A sub-pack whose file holds the defaults
            // (every sub-pack that was never given one of its own) keeps none: it reads and
            // is written back as the same bytes, and a large project carries no copy of the
            // defaults for each of its packs.
            if (m_pParent && IsDefaultConfig(m_config.Peek()))
                m_config.Reset();
        }
    }
    if (nSchema >= 26)
        m_bPortfolio = ReadInt32(ar);
    if (nSchema >= 114)
        m_bCombine = ReadInt32(ar);
    if (nSchema >= 41)
        m_bPrimaryColor = ReadInt32(ar);
    if (nSchema >= 110)
        m_bTrustedScheduling = ReadInt32(ar);
    if (nSchema >= 124)
        m_bRedistributionDynamic = ReadInt32(ar);
    if (nSchema >= 45)
        m_arrFavorit.Serialize(ar);
}
