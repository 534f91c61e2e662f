#include "SystemLibrary.h"

#include <dlfcn.h>

cSystemLibrary::cSystemLibrary(const char* fileName) : handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {}

void* cSystemLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
