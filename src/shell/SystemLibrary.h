#pragma once
// A library of the system that only some runs use (the sound library, the desktop's settings
// library, the iCalendar library), opened the first time it is needed instead of being linked to
// the program: loading it, and the libraries it pulls in, at every start would cost a good part of
// the time the first window takes to come up. No Qt here: the desktop's settings library and Qt
// both claim the word "signals".

#include <string>

class cSystemLibrary {
public:
    // Opens the library by its versioned file name ("libcanberra.so.0"); it stays open for the run.
    explicit cSystemLibrary(const char* fileName);
    cSystemLibrary(const cSystemLibrary&) = delete;
    cSystemLibrary& operator=(const cSystemLibrary&) = delete;

    // The named function, or null where the library or the function is missing.
    void* Symbol(const char* name) const;

    // Whether the library opened and had every function asked of it so far.
    bool Complete() const { return problem_.empty(); }
    // Why it is not complete, for the user: the loader's own words, or the function it lacks.
    const std::string& Problem() const { return problem_; }

private:
    std::string fileName_;
    void* handle_;
    mutable std::string problem_;
};

// A member that holds the library's function `name`, typed as the library's header declares it.
// It stands in a struct whose cSystemLibrary, named `library`, is declared before it.
#define SYSTEM_LIBRARY_FUNCTION(name) \
    decltype(&::name) name = reinterpret_cast<decltype(&::name)>(library.Symbol(#name))
