/*
 * Derives the error's folder from path: the text before its last slash, "/" for a file at the
 * root, empty without a slash.
 */
#include "modestore/storeerror.h"

namespace modestore {

std::string StoreError::folder() const
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace modestore
