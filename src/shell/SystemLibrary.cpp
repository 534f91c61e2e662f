/*
 * Opens a shared library with dlopen when constructed and looks up functions in it, keeping the
 * first loader or lookup error as the problem.
 */
#include "SystemLibrary.h"

#include <dlfcn.h>

cSystemLibrary::cSystemLibrary(const char* fileName)
    : fileName_(fileName), handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_) {
        const char* why = dlerror();
        problem_ = why ? why : fileName_ + ": cannot open shared object file";
    }
}

void* cSystemLibrary::Symbol(const char* name) const
{
    if (!handle_)
        return nullptr;
    void* symbol = dlsym(handle_, name);
    // Only the first missing function is recorded.
    if (!symbol && problem_.empty())
        problem_ = fileName_ + " has no function " + name;
    return symbol;
}
