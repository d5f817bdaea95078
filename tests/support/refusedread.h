#pragma once
// A disk that refuses the store's reads of the paths a test picks, as a file left root-owned with
// mode 600 by a run with sudo (EACCES on open) or a failing sector (EIO on open or on read) does,
// whoever runs the test: while the object lives, the step fails with the error number. Counts the
// reads it refused, so a test can tell that a file was not read again.

#include "modestore/storefiles.h"

#include <QString>

#include <functional>

namespace storetest {

class RefusedRead
{
public:
    using Step = modestore::files::ReadStep;

    RefusedRead(std::function<bool(const QString& path)> picks, Step step, int error)
        : m_picks(std::move(picks))
    {
        modestore::files::setReadFaultHook([this, step, error](const std::string& path, Step at) {
            if (!m_lifted && at == step && m_picks(QString::fromStdString(path))) {
                ++m_refused;
                return error;
            }
            return 0;
        });
    }
    // A single path.
    RefusedRead(const QString& path, Step step, int error)
        : RefusedRead([path](const QString& read) { return read == path; }, step, error)
    {
    }
    ~RefusedRead() { modestore::files::setReadFaultHook(nullptr); }
    RefusedRead(const RefusedRead&) = delete;
    RefusedRead& operator=(const RefusedRead&) = delete;

    // How many reads were refused so far.
    int refused() const { return m_refused; }
    // The disk reads again.
    void lift() { m_lifted = true; }

private:
    std::function<bool(const QString&)> m_picks;
    int m_refused = 0;
    bool m_lifted = false;
};

} // namespace storetest
