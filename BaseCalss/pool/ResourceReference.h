#pragma once

#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/XmlDocument.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

class CCalendar;
class CCalendarManager;
class CCostExeprions;
class CListDiffId;
class CMapPeriods;
class CResourceFilter;
class CResourceQuantitys;
template <class TYPE> class CArray;
struct SCalendarCycle;
struct SCalendarDay;
struct SCalendarExeption;
struct SCalendarExeptionResult;
struct SCalendarWeekDay;
struct SExeptionDayResult;

// The resource pool document: one XML document ("kalmoro_reference", layout version 5) with
// every calendar and every pool record (employee roles, teams, employees, materials, machine
// roles, machines, project categories, statuses, customers), plus lookup caches that are
// computed from the document and never written back. Ids are unique within a kind; a group's
// id is a multiple of its kind's step and its items count up from it, so the group of an item
// is id - (id mod step). The application holds one pool, g_reference; every project holds a
// private one. Used only on the user-interface thread.
class CResourceReference
{
public:
    CResourceReference();
    ~CResourceReference();
    CResourceReference(const CResourceReference&) = delete;
    CResourceReference& operator=(const CResourceReference&) = delete;

    // --- document, file and lock (ResourceReference.cpp) ---
    // Replaces the content by the pool file, upgraded, ids repaired and caches built. A
    // missing file gives false silently; a file that cannot be read, parsed or upgraded gives
    // false with the load error shown (unless g_bSilent), and the pool stays as it was.
    int LoadFile(const QString& strPath);
    // Writes the pool to any file (through a temporary file renamed over it); file name, file
    // time and lock stay.
    int SaveFile(const QString& strPath);
    // Writes the pool back to the file it came from and takes the file's new time.
    int Save();
    // A pool kept on the integration server, through the registered server client
    // (foundation/ServerPoolClient.h): the client's pool with its version, tags and client
    // name replaces this one's content when all went well; the upload takes the server's
    // pool lock for its duration and gives it back.
    int LoadFromServer(int nClientId);
    int SaveToServer(int nClientId);
    // Copies the pool file to "<file>.%Y-%m-%dT%H_%M_%S.bak" (local time), replacing one of
    // that name.
    int BackupFile();
    // Replaces the content by a copy of the source node (usually another pool's document)
    // reduced to the calendars and items the filter lists, whatever their selected value,
    // and to the groups that keep an item. Roots, file, lock and caches stay; the caller
    // builds the caches. A source that is no pool XML raises CXmlError and changes nothing.
    CResourceReference& LoadFilteredCopy(const CXmlNode& source, const CResourceFilter& filter);
    // Lists every item id of the kind in the filter with 0 (listed ids keep their value).
    void AddKindToFilter(int nType, CResourceFilter& filter);
    // Whether GetNodeResource finds the item.
    int IsResourceExists(int nType, int nId);
    int IsDB() const { return m_nClientId != -1; }

    // On g_reference: whether the pool file changed since it was loaded or saved.
    static int IsChangedOutside();
    // On g_reference: whether the pool may be edited now; takes the lock file on success
    // and otherwise tells the user why (unless g_bSilent).
    static int CheckWritable();
    // The reason the last CheckWritable of this process refused, as it was (or would have
    // been) shown; empty after a success or a silent refusal.
    static QString GetLastWritableMessage();

    // --- record accessors and text forms (ResourceReferenceRecords.cpp) ---
    // Readers of one attribute of a calendar, group or item element; an absent attribute
    // gives the default named. An empty node raises CXmlError (E_POINTER).
    static int GetNodeId(const CXmlNode& node);
    static int GetNodeMaxId(const CXmlNode& node);
    static quint32 GetNodeRgbColor(const CXmlNode& node);           // 16777215 when absent
    static int GetNodeCalendarId(const CXmlNode& node);             // -1 when absent or empty
    static int GetNodeTeamId(const CXmlNode& node);                 // -1
    static int GetNodeEmployeeRoleId(const CXmlNode& node);         // -1
    static int GetNodeMachineRoleId(const CXmlNode& node);          // -1
    static int GetNodeTypeProductivity(const CXmlNode& node);       // 0
    static double GetNodeEfficiency(const CXmlNode& node);          // 1.0, also for values <= 0
    static double GetNodeProductivity(const CXmlNode& node);        // 1.0, also for values <= 0
    static double GetNodeCost(const CXmlNode& node);                // 0.0
    static QString GetNodeDayWeekRef(const CXmlNode& node);
    static QString GetNodeShift(const CXmlNode& node);
    static QString GetNodeName(const CXmlNode& node);
    static QString GetNodeFirstName(const CXmlNode& node);
    static QString GetNodeLastName(const CXmlNode& node);
    static QString GetNodeCode(const CXmlNode& node);
    static QString GetNodeEmail(const CXmlNode& node);
    static QString GetNodeRang(const CXmlNode& node);
    static QString GetNodeUrl(const CXmlNode& node);
    static QString GetNodeStreetAddress(const CXmlNode& node);
    static QString GetNodePostalCode(const CXmlNode& node);
    static QString GetNodeCity(const CXmlNode& node);
    static QString GetNodeStateProvince(const CXmlNode& node);
    static QString GetNodeCountry(const CXmlNode& node);
    static QString GetNodeContactPerson(const CXmlNode& node);
    static QString GetNodePhoneNumber(const CXmlNode& node);
    static QString GetNodeMetric(const CXmlNode& node);
    static QString GetNodeNotes(const CXmlNode& node);
    // "last, first" when both are set, else the one that is set.
    static QString GetNodePersonName(const CXmlNode& node);
    // Working seconds of a calendar's week (the seven weekday shifts).
    static qint64 GetNodeWeekWorkTime(const CXmlNode& node);
    // The one-line text forms of the lists: "01.07.24-14.07.24/U;03.10.24",
    // "01.01.24-31.01.24/7", "01.03.24/1.5".
    static QString GetNodeCalendarExeption(const CXmlNode& node);
    static QString GetNodeCalendarCycle(const CXmlNode& node);
    static QString GetNodeCostExeption(const CXmlNode& node);

    // Writers of one existing attribute (a missing one raises CXmlError, E_POINTER).
    // References are written as "%d" when above 0, otherwise as the empty text.
    static void SetNodeCalendarId(const CXmlNode& node, int nId);
    static void SetNodeTeamId(const CXmlNode& node, int nId);
    static void SetNodeEmployeeRoleId(const CXmlNode& node, int nId);
    static void SetNodeMachineRoleId(const CXmlNode& node, int nId);
    static void SetNodeWorkStartDate(const CXmlNode& node, qint64 tDate);
    static void SetNodeWorkFinishDate(const CXmlNode& node, qint64 tDate);
    static void SetNodeName(const CXmlNode& node, const QString& strText);
    static void SetNodeFirstName(const CXmlNode& node, const QString& strText);
    static void SetNodeLastName(const CXmlNode& node, const QString& strText);
    static void SetNodeRang(const CXmlNode& node, const QString& strText);
    static void SetNodeRgbColor(const CXmlNode& node, quint32 nColor);
    // Replace the record's whole list from its text form (entries are never rejected:
    // malformed dates become 1970-01-01).
    static void SetNodeCalendarExeption(const CXmlNode& node, const QString& strText);
    static void SetNodeCalendarCycle(const CXmlNode& node, const QString& strText);
    static void SetNodeCostExeption(const CXmlNode& node, const QString& strText);
    // Replaces the calendar exceptions by runs of consecutive days of equal type
    // (day at midnight -> absence type).
    static void SetNodeCalendarExeptionMap(const CXmlNode& node, const QMap<qint64, QString>& mapDays);
    // Adds the record's absences (or shift cycles) to the map as runs of days named by the
    // type (or the calendar id), read from the stored dates (any year); the first entry of
    // a day wins, entries that run backwards add nothing.
    static void AddNodeCalendarRuns(const CXmlNode& node, bool bCycles, CMapPeriods& map);

    // --- format upgrade (ResourceReferenceUpgrade.cpp) ---
    // Brings the document to layout 5 (renames of the oldest layout, missing roots, record
    // completion, old attribute forms, person names, dangling references); sets
    // g_nReferenceVersion. Leaves current XML unchanged.
    void Upgrade();
    // Adds the kind's missing attributes to a record (and to its person or firm group) and
    // normalises "productivity", "efficiency" and "cost".
    void CompleteItemAttributes(int nType, const CXmlNode& node);
    // Renumbers records outside their group's id range (group "max_id" + 1, ...) and those
    // whose id repeats in their group, then orders each group's records by id. Returns per
    // kind the renumbered ids (old -> new) so that a project can follow them.
    std::array<QHash<int, int>, g_nPoolKindCount> RepairIds();

    // --- usage queries and small node operations (ResourceReferenceUsage.cpp) ---
    // Ids of the calendars whose "code" is exactly the text, in document order; null when
    // none. Owned by the pool until the code index is invalidated.
    const QList<int>* FindCalendarIdsByCode(const QString& strCode);
    // Id of the one calendar with exactly that name; -1 when none or several.
    int FindCalendarIdByName(const QString& strName);
    // Names of the teams, persons and shift cycles' owners that use the calendar.
    void GetCalendarUsers(int nCalendarId, QStringList& arrNames);
    // Names of the records that refer to an employee role (0), team (1) or machine role (4).
    void GetReferencingResources(const CXmlNode& node, int nType, int nId, QStringList& arrNames);
    // "\t\t%s (%dx)\n" per calendar code that several calendars carry, by code.
    QString GetDuplicateCalendarCodes();
    // Empties the map, deleting every manager with its derived calendars.
    static void DeleteCalendarManagers(QHash<int, CCalendarManager*>& mapManagers);

    // m_nStep is declared with the document members below (the constructor sets it).
    // --- caches, lookups, edits, names (ResourceReferenceCache/Edit/Names.cpp) ---
    // Lookups by kind and record id are answered from hash maps that fill on the first
    // request and stay until the caches are dropped (ClearCaches, BuildCaches): edits of the
    // document are not seen before that. A record that does not exist gives a fallback (-1
    // for a reference, 1.0 for an efficiency, an empty text, list or map) that is not cached.
    // Returned pointers belong to the caches and stay valid until the next drop.

    // Drops every cache and prepares them for the whole pool: one calendar manager per pool
    // calendar, the id steps re-read from the kind roots. Called after every load and copy.
    void BuildCaches();
    // Drops every cache (owned objects freed, completeness flags cleared); m_nStep stays.
    void ClearCaches();
    // Drops the code indexes of all kinds and of the calendars only.
    void InvalidateSearchIndex();

    // Plain node queries, relative to the document element (never cached).
    CXmlNodeList GetNodeList(const QString& strXPath); // prepares "search" attributes first
    CXmlNode GetNode(const QString& strXPath) const;
    // The item of a kind with that id (first in document order), or an empty node. Answered
    // from an id index of the kind's items, checked on every hit.
    CXmlNode GetNodeResource(int nType, int nId);
    CXmlNode GetNodeCalendar(int nId);
    // "shift" of weekday 1 (Sunday) - 7 of a calendar; empty when the calendar or the day
    // does not exist.
    QString GetCalendarWeekdayShift(int nCalendarId, int nWeekday);
    int GetResourceCount(int nType);
    int GetMaxId(int nType);
    int GetCalendarCount();
    int GetFirstCalendarId();  // -1 without calendars
    CXmlNode NewElement(const QString& strName);
    // "idref_calendar" of a team, or of an employee's person; -1 for other kinds and unknown ids.
    int ReadResourceCalendarId(int nType, int nId);
    // The person id of a person or employee id; -1 when neither exists.
    int GetEmployeeGroupId(int nId);

    // Cached record lookups.
    int GetMachineRoleId(int nType, int nId);   // -1 without role
    int GetEmployeeRoleId(int nType, int nId);  // -1 without role
    int GetRoleId(int nType, int nId);          // 0 for kinds without roles
    int GetTeamId(int nType, int nId);          // -1 without team, 0 for kinds without teams
    QString GetResourceCode(int nType, int nId);
    double GetEmployeeEfficiency(int nType, int nId);
    double GetResourceEfficiency(int nType, int nId);
    double GetEmployeeRoleEfficiency(int nPersonId, int nRoleId);
    // Base cost and dated coefficients of a record of kind 0-5.
    class CCostExeprions* GetCostExeptions(int nType, int nId);
    // Ids of the items of the group of nId (id - id mod step), document order.
    const QList<int>* GetGroupMemberIds(int nType, int nId);
    qint64 GetWorkStartDate(int nType, int nId);   // 0 when not set
    qint64 GetWorkFinishDate(int nType, int nId);  // 32503680000 when not set
    // Persons with at least one employee item in the team.
    int GetTeamPersonCount(int nTeamId);
    // Ids of the items whose "code" is exactly strCode; null when none.
    const QList<int>* FindResourceIdsByCode(int nType, const QString& strCode);

    // Calendars and availability.
    int GetResourceCalendarId(int nDefaultCalendarId, int nType, int nId);
    // Kind 6: the pool calendar itself. Kinds 0-5: the resource's own calendar derived from
    // its own calendar id (or from nCalendarId with bExplicit). Null when that pool
    // calendar does not exist.
    class CCalendar* GetCalendar(int nCalendarId, int bExplicit, int nType, int nId);
    class CMapPeriods* GetCalendarExeptionPeriods(int nType, int nId);
    class CMapPeriods* GetCalendarCyclePeriods(int nType, int nId);
    qint64 GetCalendarTimeStep();
    // Adds the working time of an employee or machine in [tFrom, tTo) at rate 1.0.
    void GetResourceAvailability(class CResourceQuantitys& quantitys, int nCalendarId, int nType, int nId, qint64 tFrom,
                                 qint64 tTo);
    // Share in [0, 1] of the calendar's working time in [tFrom, tTo) that the resource works.
    double GetAvailabilityFactor(int nType, int nId, qint64 tFrom, qint64 tTo, int nCalendarId, int bExplicit);

    // Element creation (not inserted) and insertion with ids from "max_id" and "step".
    CXmlNode CreateCalendarElement();
    CXmlNode CreateGroupElement(int nType);
    CXmlNode CreateItemElement(int nType);
    CXmlNode NewCalendar();
    CXmlNode InsertCalendarNode(const CXmlNode& calendar);
    // Appends a new item to the group, or to a new group (handed back) when group is empty.
    CXmlNode AddResourceNode(int nType, CXmlNode& group);

    // Team values: productivity and cost of a team from its employees (modes 1-3).
    void CalcTeamValues(int nTeamId, int nTypeProductivity, double& dProductivity, double& dCost);
    void UpdateTeamValues();

    // Transient "search" attributes.
    void PrepareSearch(const QString& strXPath);
    void BuildSearchAttributes(int nType);
    void RemoveSearchAttributes();

    // Display names and labels (ResourceReferenceNames.cpp).
    QString GetResourceName(int nType, int nId, int bWithId, int bWithRole);
    QString GetCalendarName(int nCalendarId);
    QString GetResourceGroupName(int nType, int nId);
    QString GetEmployeePersonName(int nType, int nId);
    QString GetNodeEmployeeLabel(const CXmlNode& employee, int bWithRole);
    QString GetCostRangeText(int nType, int nId, qint64 tFrom, qint64 tTo);

    // The caches (keyed by record id unless said otherwise); pointers owned.
    QHash<int, class CCalendarManager*> m_mapCalendarManager;  // pool calendar id ->
    QHash<int, int> m_mapMachineRoleId;
    QHash<int, int> m_mapMachineTeamId;
    QHash<int, int> m_mapEmployeeRoleId;
    QHash<int, int> m_mapEmployeeTeamId;
    QHash<int, int> m_mapCalendarId[g_nResourceKindCount];  // -1 for none
    QHash<int, double> m_mapEfficiency[g_nResourceKindCount];
    QHash<int, QList<int>*> m_mapGroupMembers[g_nResourceKindCount];  // group id ->
    QHash<int, qint64> m_mapWorkStart[g_nResourceKindCount];
    QHash<int, qint64> m_mapWorkFinish[g_nResourceKindCount];
    QHash<int, QString> m_mapCalendarName;
    QHash<int, QString> m_mapResourceName[g_nPoolKindCount * 4];  // kind * 4 + with id * 2 + with role
    QHash<int, QString> m_mapCode[g_nPoolKindCount];
    QHash<QString, QList<int>*> m_mapCodeIds[g_nPoolKindCount];  // code ->
    int m_bCodeIdsBuilt[g_nPoolKindCount] = {};
    QHash<QString, QList<int>*> m_mapCalendarCodeIds;            // calendar code ->
    int m_bCalendarCodeIdsBuilt = 0;
    QHash<int, class CCostExeprions*> m_mapCostExeptions[g_nResourceKindCount];
    QHash<int, class CMapPeriods*> m_mapExeptionPeriods[g_nResourceKindCount];
    QHash<int, class CMapPeriods*> m_mapCyclePeriods[g_nResourceKindCount];
    QHash<int, double> m_mapEmployeeEfficiency;
    QHash<int, QHash<int, double>> m_mapRoleEfficiency;  // person id -> employee role id ->
    QHash<int, int> m_mapTeamPersonCount;
    // Id index of the items of each kind and of the calendars, built on the first lookup.
    QHash<int, CXmlNode> m_mapNodeIndex[g_nPoolKindCount];
    int m_bNodeIndexBuilt[g_nPoolKindCount] = {};
    QHash<int, CXmlNode> m_mapGroupNodeIndex[g_nPoolKindCount];
    int m_bGroupNodeIndexBuilt[g_nPoolKindCount] = {};
    QHash<int, CXmlNode> m_mapCalendarNodeIndex;
    int m_bCalendarNodeIndexBuilt = 0;
    CXmlNode m_nodeIndexedRoot;  // the document element the indexes were built for
    // Fallbacks for records that do not exist (created on demand).
    class CCostExeprions* m_pEmptyCostExeptions = nullptr;
    class CMapPeriods* m_pEmptyPeriods = nullptr;
    QList<int> m_listEmpty;

private:
    CXmlNode LookupNodeIndex(QHash<int, CXmlNode>& index, int& bBuilt, const QString& strPath, int nDepth, int nId);
    CXmlNode GetNodeGroup(int nType, int nGroupId);
    void ResetNodeIndexes();
    class CMapPeriods* BuildResourcePeriods(int nType, int nId, bool bCycles);
    QString GetNodeSearchText(int nType, const CXmlNode& item);

public:
    // --- end of caches, lookups, edits, names ---

    CXmlDocument m_pXmlDocument;
    QString m_strFileName;   // pool file loaded from or saved to by Save; empty otherwise
    QString m_strClientName; // integration-server client of a server pool, for display
    // The server branches of Save, IsChangedOutside and CheckWritable.
    int SaveServerPool();
    int IsServerPoolUpdated() const;
    int LockServerPool();

    int m_nClientId = -1;    // integration-server client id; -1 for every other pool
    int m_nVersionId = -1;   // server "version_id" as loaded; -1 until then
    int m_nProjectSettings = 1;
    int m_nProjectSignature = 1;
    int m_nProjectFavorit = 1;
    CLockExt m_lock;         // the pool file's lock file and the server's pool lock
    qint64 m_timeFile = 0;   // modification time of the pool file at the last load or save
    // Id step per kind: the template steps until the caches are built from the roots.
    int m_nStep[g_nPoolKindCount] = {1000, 1000, 100, 1000, 1000, 100, 100, 100, 100};

    // --- caledit ---
    // Absences, shift cycles, weekday shifts and exception days as records, and the range
    // edits that replace everything inside a window of days (ResourceReferenceCalendarEdit.cpp).
    // All work on one element of the pool XML and leave the caches alone: the caller
    // rebuilds or drops them after a change. An empty element raises CXmlError (E_POINTER).
    static void GetNodeCalendarExeptionArray(const CXmlNode& node, CArray<SCalendarExeption>& arrExeptions);
    // Replaces the "calendar_exeptions" list; an empty array leaves an empty list element.
    static void SetNodeCalendarExeptionArray(const CXmlNode& node, const CArray<SCalendarExeption>& arrExeptions);
    // Replaces the absences inside the days [tFrom, tTo] by arrNew (parts of absences outside
    // the window stay) and merges the list. False with strError set, and the XML untouched,
    // when the window or a new entry is invalid.
    static int UpdateNodeCalendarExeption(const CXmlNode& node, qint64 tFrom, qint64 tTo,
                                          const CArray<SCalendarExeption>& arrNew, SCalendarExeptionResult& result,
                                          QString& strError);
    static void GetNodeCalendarCycleArray(const CXmlNode& node, CArray<SCalendarCycle>& arrCycles);
    // Replaces the "calendar_cycles" list; an empty array leaves no list element.
    static void SetNodeCalendarCycleArray(const CXmlNode& node, const CArray<SCalendarCycle>& arrCycles);
    static void GetNodeWeekDayArray(const CXmlNode& calendar, CArray<SCalendarWeekDay>& arrWeekDays);
    static void GetNodeExeptionDayArray(const CXmlNode& calendar, CArray<SCalendarDay>& arrDays);
    // Replaces the calendar's exception days inside the days [tFrom, tTo] by arrNew and
    // orders them by date. False with strError set, and the XML untouched, when the range
    // or a new day is invalid or the calendar has no "exeption" element.
    static int UpdateNodeExeptionDays(const CXmlNode& calendar, qint64 tFrom, qint64 tTo,
                                      const CArray<SCalendarDay>& arrNew, SExeptionDayResult& result,
                                      QString& strError);
    // --- end of caledit ---

    // --- poolcompare ---
    // Comparison of two pools and carrying of records and references between them
    // (ResourceReferenceCompare.cpp). This pool is always the object called, the other
    // pool the argument. The comparisons walk the other pool in document order and find
    // each record here through an id cursor, so both pools keep calendars and records in
    // ascending id order (SortById, RepairIds); the cost is one pass over each pool plus
    // the exception lists of the records compared. Edits leave the caches alone: the caller
    // rebuilds or drops them after a change.

    // Attribute lists: names separated by "," up to the first empty name. Every listed
    // attribute must exist on both nodes, otherwise CXmlError (E_POINTER).
    static int IsNodeAttributesEqual(const CXmlNode& first, const CXmlNode& second, QStringView strAttributes);
    static void CopyNodeAttributes(const CXmlNode& target, const CXmlNode& source, QStringView strAttributes);
    // Appends the ids of the other pool's calendars that differ from this pool's within the
    // days [tFrom, tTo] and sets the state: 2 when one is missing here, else 1 when any
    // differs, else 0.
    void GetDiffCalendars(const CResourceReference& other, qint64 tFrom, qint64 tTo, CListDiffId& listDiff) const;
    // The same for the records of a kind 0-8; state 2 also when a record's group here is
    // another group (its key attributes differ).
    void GetDiffResources(int nType, const CResourceReference& other, qint64 tFrom, qint64 tTo,
                          CListDiffId& listDiff) const;
    // Whether each listed record of the other pool has a non-empty code that exactly one
    // record carries in each pool. A listed id the other pool lacks gives false.
    int CanMatchByCode(int nType, CResourceReference& other, const QList<int>& listIds) const;
    // Other pool's id -> this pool's id, per distinct non-empty code of the other pool
    // (keyed by its first record, valued by this pool's first record with that code).
    // Codes this pool lacks give no entry.
    void BuildIdMapByCode(int nType, const CResourceReference& other, QHash<int, int>& mapIds) const;
    // Rewrites (or empties) the references of kind 0 (employee role), 1 (team), 4 (machine
    // role) or 6 (calendar, cycles included) on every element of the pool; other kinds do
    // nothing.
    void RemapReferences(int nType, const QHash<int, int>& mapIds);
    void ClearReferences(int nType, const QSet<int>& setIds);
    // Moves the selected sibling elements behind the other children of their parent, in
    // ascending id order. Elements of different parents raise CXmlError (E_INVALIDARG) and
    // nothing moves.
    void SortNodesById(QStringView strXPath);
    // Sorts the calendars and the groups of kinds 0-5.
    void SortById();
    // --- end of poolcompare ---

    // Writes the pool's calendars and resources of kinds 0-5 into the "msp:Calendars" and
    // "msp:Resources" of a Microsoft Project XML document, from the template's prototypes
    // (ResourceReferenceMsProject.cpp). Resource UIDs are the item id plus the sum of
    // step + max_id of the kinds before; teams and employees get a resource calendar based
    // on their own calendar, else on nDefaultCalendarId. The prefix "msp" must be bound in
    // both documents.
    void ExportToMsProject(const CXmlNode& project, const CXmlDocument& templateDocument, qint64 tCreation,
                           int nDefaultCalendarId);

    // --- favorit ---
    // The pool inside project files (ResourceReferenceProject.cpp); the project-side
    // drivers are in ProjectPool.h.

    // Makes this pool a copy of the other (the named form of the pool assignment): the XML
    // through its text, file name, file time, server client and version ids; not the
    // client name, the lock or the three project switches. The caches are dropped, not
    // built: the caller builds them. The id steps of kinds 0-5 are read again from their
    // roots (0 when absent), those of kinds 6-8 stay until the next BuildCaches. The copy
    // is made in a new document, so a failure (CXmlError) leaves this pool as it was.
    void CopyFrom(const CResourceReference& other);
    // Appends the element "reference" (attribute "version" 5) to parent, holding deep copies
    // of every child node of this pool's document element, in document order.
    void SaveXML(const CXmlNode& parent) const;
    // Replaces the whole pool XML by the content of a project's "reference" element (its
    // children under a new "kalmoro_reference" with the element's "version"), upgraded and
    // with the caches built. Read into a new document that replaces the pool's only when
    // all went well: a null node (E_POINTER), a node that is no element or a failed upgrade
    // raise CXmlError and leave the pool, its caches and g_nReferenceVersion as they were.
    void LoadXML(const CXmlNode& reference);
    // For every row of the parent-id table (g_parentIdTable), in order: each element the
    // row's path selects below element gets the row's attribute set to the "id" of the
    // element one or two levels above it (0 when that has none). Idempotent.
    static void AddParentIdAttributes(const CXmlNode& element);
    // --- end of favorit ---
};

// A DOM node with its id, sorted by id (CQArray<CNodeHelper>::QuickSort).
class CNodeHelper
{
public:
    CXmlNode m_pNode;
    int m_nId = 0;
    bool operator<(const CNodeHelper& other) const { return m_nId < other.m_nId; }
};

// Whether two handles denote the same node (both empty counts as the same).
int IsSameDomNode(const CXmlNode& first, const CXmlNode& second);

extern CResourceReference g_reference;
// The "version" the last upgraded pool carried before its upgrade (0 and 2005-2008 read as 1).
extern int g_nReferenceVersion;
