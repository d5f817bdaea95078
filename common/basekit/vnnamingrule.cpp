/*
 * Proposes the first "prefix plus number" name that the stored list lacks, and tells whether a
 * name is in that list. Both questions read the list last given to setNameList. The prefix is
 * "name" until setPrefix changes it.
 */
#include "vnnamingrule.h"

#include <algorithm>

VnNamingRule::VnNamingRule()
    : m_prefix("name")
{
}

VnNamingRule::VnNamingRule(const VnNamingRule& other) = default;
VnNamingRule& VnNamingRule::operator=(const VnNamingRule& other) = default;
VnNamingRule::~VnNamingRule() = default;

void VnNamingRule::setPrefix(std::string prefix)
{
    m_prefix = std::move(prefix);
}

void VnNamingRule::setNameList(std::list<std::string> names)
{
    m_names = std::move(names);
}

std::string VnNamingRule::getName()
{
    // One candidate more than there are names, so one of them is always free.
    const std::list<std::string> names = m_names;
    // Example: prefix "M" and names {"M0","M2"}; n=0 finds "M0" taken, and n=1 returns "M1". At
    // most size+1 candidates are tried.
    for (size_t n = 0; n <= names.size(); ++n) {
        std::string candidate = m_prefix + std::to_string(n);
        if (!isHaveSakeName(names, candidate))
            return candidate;
    }
    return m_prefix + std::to_string(names.size()); // not reached
}

bool VnNamingRule::isHaveSakeName(std::string name)
{
    return isHaveSakeName(m_names, std::move(name));
}

bool VnNamingRule::isHaveSakeName(std::list<std::string> names, std::string name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
