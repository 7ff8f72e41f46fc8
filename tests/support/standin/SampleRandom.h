#pragma once

#include <QtGlobal>

namespace quoven::standin {

// A small deterministic generator (xorshift): the same seed gives the same
// sample on every machine and standard library.
class SampleRandom
{
public:
    explicit SampleRandom(quint64 seed)
        : m_state(seed ? seed : 0x9E3779B97F4A7C15ull)
    {
    }
    quint64 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

}  // namespace quoven::standin
