#pragma once

#include <QString>

#include <optional>
#include <utility>

// Outcome of an operation that can fail for expected reasons (bad files, bad arguments):
// either a value or a message naming what was wrong.
template <typename T>
class [[nodiscard]] CResult
{
public:
    CResult(T value) : m_value(std::move(value)) {}
    static CResult Failure(QString strMessage)
    {
        CResult result;
        result.m_strMessage = std::move(strMessage);
        return result;
    }

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    const T& Value() const { return *m_value; }
    T& Value() { return *m_value; }
    T TakeValue() { return std::move(*m_value); }
    const QString& Message() const { return m_strMessage; }

private:
    CResult() = default;
    std::optional<T> m_value;
    QString m_strMessage;
};

// The same for operations without a value.
class [[nodiscard]] CStatus
{
public:
    CStatus() = default;
    static CStatus Failure(QString strMessage)
    {
        CStatus status;
        status.m_bOk = false;
        status.m_strMessage = std::move(strMessage);
        return status;
    }
    bool IsOk() const { return m_bOk; }
    explicit operator bool() const { return m_bOk; }
    const QString& Message() const { return m_strMessage; }

private:
    bool m_bOk = true;
    QString m_strMessage;
};
