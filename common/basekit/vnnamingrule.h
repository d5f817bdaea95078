#pragma once
// Proposes a default name, a prefix followed by the smallest free number ("M0", "Profile3"), and
// tells whether a name is already in use.

#include "basekit_export.h"

#include <list>
#include <string>

class BASEKIT_EXPORT VnNamingRule
{
public:
    VnNamingRule();
    VnNamingRule(const VnNamingRule& other);
    VnNamingRule& operator=(const VnNamingRule& other);
    ~VnNamingRule();

    void setPrefix(std::string prefix);
    void setNameList(std::list<std::string> names);

    // The prefix followed by the smallest number whose name is not in the list.
    std::string getName();
    // True when the list holds exactly this name (case-sensitive, no trimming).
    bool isHaveSakeName(std::string name);

protected:
    bool isHaveSakeName(std::list<std::string> names, std::string name);

private:
    std::string m_prefix;
    std::list<std::string> m_names;
};
