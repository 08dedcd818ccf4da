#pragma once

#include <QString>
#include <QStringView>

// One code of the MCP error catalogue: a wide literal that turns into a QString where one
// is needed, so a code can be assigned, compared and formatted without a conversion call.
class CMcpErrorCode
{
public:
    constexpr explicit CMcpErrorCode(const char16_t* psz) : m_psz(psz) {}
    operator QString() const { return QString::fromUtf16(m_psz); }
    QStringView View() const { return QStringView(m_psz); }
    const char16_t* Text() const { return m_psz; }

private:
    const char16_t* m_psz;
};

// The catalogue of machine-readable failure codes that the MCP server reports: 53 lower-case
// snake_case words, compared whole and case-sensitively. Stateless.
class CMcpError
{
public:
    static constexpr int CODE_COUNT = 53;

    // TRUE when the text is exactly one of the codes; the empty text is none.
    static bool IsKnown(QStringView strCode);
    // The catalogue in its order (grouped by what raises the code).
    static const CMcpErrorCode* Codes();
};

inline constexpr CMcpErrorCode MCP_ERR_INVALID_TYPE{u"invalid_type"};
inline constexpr CMcpErrorCode MCP_ERR_ENUM_VIOLATION{u"enum_violation"};
inline constexpr CMcpErrorCode MCP_ERR_ONE_OF_VIOLATION{u"one_of_violation"};
inline constexpr CMcpErrorCode MCP_ERR_MISSING_REQUIRED{u"missing_required"};
inline constexpr CMcpErrorCode MCP_ERR_DEPENDENT_REQUIRED{u"dependent_required"};
inline constexpr CMcpErrorCode MCP_ERR_UNKNOWN_FIELD{u"unknown_field"};
inline constexpr CMcpErrorCode MCP_ERR_MIN_ITEMS{u"min_items"};
inline constexpr CMcpErrorCode MCP_ERR_MAX_ITEMS{u"max_items"};
inline constexpr CMcpErrorCode MCP_ERR_UNIQUE_ITEMS{u"unique_items"};
inline constexpr CMcpErrorCode MCP_ERR_MINIMUM{u"minimum"};
inline constexpr CMcpErrorCode MCP_ERR_MAXIMUM{u"maximum"};
inline constexpr CMcpErrorCode MCP_ERR_MIN_LENGTH{u"min_length"};
inline constexpr CMcpErrorCode MCP_ERR_MAX_LENGTH{u"max_length"};
inline constexpr CMcpErrorCode MCP_ERR_PATTERN_MISMATCH{u"pattern_mismatch"};
inline constexpr CMcpErrorCode MCP_ERR_CONTRACT_DEFECT{u"contract_defect"};
inline constexpr CMcpErrorCode MCP_ERR_PARSE_ERROR{u"parse_error"};
inline constexpr CMcpErrorCode MCP_ERR_INVALID_REQUEST{u"invalid_request"};
inline constexpr CMcpErrorCode MCP_ERR_UNKNOWN_TOOL{u"unknown_tool"};
inline constexpr CMcpErrorCode MCP_ERR_UNKNOWN_METHOD{u"unknown_method"};
inline constexpr CMcpErrorCode MCP_ERR_SESSION_ERROR{u"session_error"};
inline constexpr CMcpErrorCode MCP_ERR_PROTOCOL_VERSION{u"protocol_version"};
inline constexpr CMcpErrorCode MCP_ERR_SERVER_BUSY{u"server_busy"};
inline constexpr CMcpErrorCode MCP_ERR_INTERNAL_ERROR{u"internal_error"};
inline constexpr CMcpErrorCode MCP_ERR_OUTPUT_SCHEMA_VIOLATION{u"output_schema_violation"};
inline constexpr CMcpErrorCode MCP_ERR_INVALID_DATE_FORMAT{u"invalid_date_format"};
inline constexpr CMcpErrorCode MCP_ERR_INVALID_DATE{u"invalid_date"};
inline constexpr CMcpErrorCode MCP_ERR_TIME_ZONE_UNSUPPORTED{u"time_zone_unsupported"};
inline constexpr CMcpErrorCode MCP_ERR_UNKNOWN_UUID{u"unknown_uuid"};
inline constexpr CMcpErrorCode MCP_ERR_UNKNOWN_ID{u"unknown_id"};
inline constexpr CMcpErrorCode MCP_ERR_AMBIGUOUS_CODE{u"ambiguous_code"};
inline constexpr CMcpErrorCode MCP_ERR_WRONG_VIEW{u"wrong_view"};
inline constexpr CMcpErrorCode MCP_ERR_NO_DOCUMENT{u"no_document"};
inline constexpr CMcpErrorCode MCP_ERR_READ_ONLY_MODE{u"read_only_mode"};
inline constexpr CMcpErrorCode MCP_ERR_NO_POOL_UNIT{u"no_pool_unit"};
inline constexpr CMcpErrorCode MCP_ERR_STILL_REFERENCED{u"still_referenced"};
inline constexpr CMcpErrorCode MCP_ERR_CONFLICT_ROLLED_BACK{u"conflict_rolled_back"};
inline constexpr CMcpErrorCode MCP_ERR_DIALOG_OPEN{u"dialog_open"};
inline constexpr CMcpErrorCode MCP_ERR_RESPONSE_TOO_LARGE{u"response_too_large"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_NOT_CONFIGURED{u"sis_not_configured"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_LOGIN_REQUIRED{u"sis_login_required"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_PERMISSION{u"sis_permission_denied"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_NOT_FOUND{u"sis_not_found"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_CONFLICT{u"sis_conflict"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_REQUEST_FAILED{u"sis_request_failed"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_PROJECT_NOT_OPEN{u"sis_project_not_open"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_READ_ONLY{u"sis_read_only"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_TEMPLATE_UNSUPPORTED{u"sis_template_unsupported"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_PORTFOLIO_NOT_OPEN{u"sis_portfolio_not_open"};
inline constexpr CMcpErrorCode MCP_ERR_PORTFOLIO_IS_OPEN{u"portfolio_is_open"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_FOLDER_NOT_EMPTY{u"sis_folder_not_empty"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_FOLDER_CYCLE{u"sis_folder_cycle"};
inline constexpr CMcpErrorCode MCP_ERR_SIS_PROJECT_IS_OPEN{u"sis_project_is_open"};
inline constexpr CMcpErrorCode MCP_ERR_REJECTED{u"rejected"};
