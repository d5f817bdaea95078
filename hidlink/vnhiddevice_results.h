#pragma once
// What the parts of VnHidDevice share about profiles and exchange results.

#include "vnhiddevice.h"

namespace corvane::device_results {

inline bool validProfile(int profile)
{
    return profile >= 0 && profile <= VnHidDevice::MaxProfile;
}

// The exchange went out but no fitting answer came back: worth asking once more, and through the
// receiver a sign that the keyboard has left its link.
inline bool lostReply(int result)
{
    return result == VnHidDevice::ResultNoEcho || result == VnHidDevice::ResultShortReply;
}

// The keyboard was asked and did not give what was asked: no fitting answer, or a refusal.
inline bool unanswered(int result)
{
    return lostReply(result) || result == VnHidDevice::ResultRefused0F || result == VnHidDevice::ResultRefusedFE;
}

} // namespace corvane::device_results
