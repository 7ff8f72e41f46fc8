#pragma once

#include <QString>

namespace quoven {

// Loads a module the program keeps next to it (`name` without prefix or
// suffix: "quoven_charts"), at most once a name; the module's code provides
// what it holds as it loads. Every symbol is bound at once, so that a module
// that does not fit the program fails here rather than at its first call.
// False where it could not be loaded (logged with the loader's reason).
bool loadProgramModule(const QString &name);

// Where the rest of the app finds a function a module hands it as it loads
// (its provideX call fills the slot). `get()` loads the module the first time
// it finds the slot empty; where the library carries the code, the code has
// filled the slot already. A slot is `constinit`, so one filled while another
// file's statics start up is never reset after.
template <typename Function>
class ModuleSlot
{
public:
    constexpr explicit ModuleSlot(const char *module)
        : m_module(module)
    {
    }

    void fill(Function function) { m_function = function; }

    // What the slot holds, without loading anything.
    Function filled() const { return m_function; }

    Function get()
    {
        if (!m_function)
            loadProgramModule(QString::fromLatin1(m_module));
        return m_function;
    }

private:
    const char *m_module;
    Function m_function = nullptr;
};

}  // namespace quoven
