#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace quoven::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Test classes register themselves with QUOVEN_TEST(ClassName) at the end of
// their source file; the build turns each registration into one CTest entry.
bool registerTest(const char *name, TestFactory factory);

}  // namespace quoven::test

#define QUOVEN_TEST(Cls)                                                                     \
    namespace {                                                                              \
    [[maybe_unused]] const bool quovenRegistered##Cls =                                      \
        ::quoven::test::registerTest(#Cls, [] { return std::unique_ptr<QObject>(new Cls); }); \
    }
