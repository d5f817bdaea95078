/*
 * Records each pause asked for and moves the clock by it.
 */
#include "fakeclock.h"

void FakeClock::pause(int ms)
{
    m_pauses.append(ms);
    m_nowMs += ms;
}
