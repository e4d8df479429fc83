#pragma once
// A test that starts a program's real main runs it in a child process of its own test program:
// "tst_<folder> --program <driver> args..." calls the driver before any application object
// exists (the program's main makes its own) and exits with what the driver returns.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {
using ProgramDriver = std::function<int(const std::vector<std::string> &args)>;
std::map<std::string, ProgramDriver> &programDrivers();
struct ProgramDriverRegistrar
{
    ProgramDriverRegistrar(const char *name, ProgramDriver d) { programDrivers()[name] = std::move(d); }
};
} // namespace testsupport

#define TAVREL_PROGRAM_DRIVER(name, fn) static testsupport::ProgramDriverRegistrar programDriver_##name(#name, fn)
