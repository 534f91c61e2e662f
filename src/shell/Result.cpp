/*
 * Builds a Failure from a system error number, with the system's words.
 */
#include "Result.h"

#include <cstring>

// The strerror text is decoded as local 8-bit, and the number is kept.
Failure Failure::FromErrno(int error) { return {QString::fromLocal8Bit(std::strerror(error)), error}; }
