#include "hidapisession.h"

#include <hidapi.h>

#include <mutex>

namespace corvane {
namespace hidapi_session {

namespace {

struct Session
{
    std::mutex mutex;
    bool started = false;
    int result = 0;

    ~Session()
    {
        // The library is being unloaded: no link of it is open any more.
        if (started)
            hid_exit();
    }
};

Session& session()
{
    static Session s;
    return s;
}

} // namespace

int ensureStarted()
{
    Session& s = session();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.started) {
        s.result = hid_init();
        s.started = s.result == 0;
    }
    return s.result;
}

} // namespace hidapi_session
} // namespace corvane
