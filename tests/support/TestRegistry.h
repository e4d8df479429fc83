#pragma once
#include "tests/support/Patience.h"
#include <QTest>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Each test class registers a factory under its class name; the shared main runs the one class
// named on the command line, so every class is its own ctest entry.
namespace testsupport {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, Factory> &registry();
struct Registrar
{
    Registrar(const char *name, Factory f) { registry()[name] = std::move(f); }
};
} // namespace testsupport

#define TAVREL_TEST(Class)                                                                          \
    static testsupport::Registrar registrar_##Class(#Class, [] { return std::make_unique<Class>(); })

// QTRY_VERIFY, QTRY_COMPARE and their _WITH_TIMEOUT forms wait for a condition that needs the
// processor: their limit is stretched by the machine's load when the wait starts (Patience.h), so a
// sound test passes on a busy machine; a wait that never ends is the watchdog's to stop.
#ifdef QTRY_IMPL
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                   \
    const int qt_test_step = (timeout) < 350 ? (timeout) / 7 + 1 : 50;                             \
    const int qt_test_timeoutValue = testsupport::patientMs(timeout);                              \
    { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) }                                   \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
#endif
