#pragma once

#include <QLocale>

#include <clocale>
#include <locale>
#include <string>

// The process's number conventions: the C run-time locale, the C++ global locale and
// Qt's default locale, set to a locale that writes "," for the decimal point (as a German
// desktop's environment gives the program) or left as they are; given back after.
class CProcessLocale
{
public:
    explicit CProcessLocale(bool bComma)
    {
        m_strSavedC = std::setlocale(LC_NUMERIC, nullptr);
        m_savedLocale = std::locale();
        if (!bComma)
            return;
        for (const char* pszName : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, pszName))
                break;
        }
        std::locale::global(std::locale(std::locale::classic(), new CCommaPunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CProcessLocale()
    {
        std::setlocale(LC_NUMERIC, m_strSavedC.c_str());
        std::locale::global(m_savedLocale);
        QLocale::setDefault(QLocale::c());
    }
    CProcessLocale(const CProcessLocale&) = delete;
    CProcessLocale& operator=(const CProcessLocale&) = delete;

private:
    struct CCommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::string m_strSavedC;
    std::locale m_savedLocale;
};
