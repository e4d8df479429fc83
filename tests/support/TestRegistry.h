#pragma once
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
