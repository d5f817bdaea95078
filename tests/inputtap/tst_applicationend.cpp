// The hook never outlives the application: when the QCoreApplication ends, a running hook is
// stopped (and its backend joined) without anyone asking.

#include "inputtap/inputtap.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

bool g_running = false;

class WatchedBackend : public InjectedInputBackend
{
public:
    bool start(ActionSink sink, QString* whyNot) override
    {
        g_running = InjectedInputBackend::start(std::move(sink), whyNot);
        return g_running;
    }
    void stop() override { g_running = false; }
};

int fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    {
        QCoreApplication application(argc, argv);
        InputTap::instance()->setBackend(std::make_unique<WatchedBackend>());
        if (!InputTap::instance()->StartHook(0, RedioInfo{1, 0}) || !g_running)
            return fail("the hook does not start");
    }
    if (g_running || InputTap::instance()->isHooking())
        return fail("the hook outlives the application");
    std::printf("PASS: the hook stops with the application\n");
    return 0;
}
