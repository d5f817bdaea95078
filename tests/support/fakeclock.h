#pragma once

#include <QtGlobal>
#include <QVector>

// A clock the test moves by hand, and a record of every pause the code under test asked for.
// Code with a seam for pauses or time takes a std::function; tests hand it these members.
class FakeClock
{
public:
    qint64 now() const { return m_nowMs; }
    void advance(qint64 ms) { m_nowMs += ms; }

    // Records the pause and moves the clock instead of sleeping.
    void pause(int ms);

    const QVector<int>& pauses() const { return m_pauses; }
    void clearPauses() { m_pauses.clear(); }

private:
    qint64 m_nowMs = 0;
    QVector<int> m_pauses;
};
