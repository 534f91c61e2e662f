#pragma once
// How an operation that can fail says so: it returns a Result, which holds either what the
// operation gives (nothing, for Result<void>) or a Failure, the words for the user and, where the
// system gave one, the error number.
//
// Why one form, and this one: a bool with the reason kept in the object, a reason handed back
// through a pointer, an empty value and a bare errno each made the caller remember a second place
// to look, and each was forgotten somewhere, so that a failure went unseen or a stale reason was
// shown. A Result carries the reason with the outcome, cannot be mistaken for a value, and cannot
// be dropped unseen: the compiler warns (an error in the test build) where one is ignored, so that
// a failure let go on purpose says so with a cast to void.

#include <QString>
#include <optional>
#include <utility>
#include <variant>

// Why an operation failed.
struct Failure {
    // For the user, in the words the program's messages go on with ("No space left on device").
    QString text;
    // The system's error number that caused it (errno), for callers that act on the kind of error;
    // 0 when the program itself refused.
    int error = 0;

    // The system's words for an error number.
    static Failure FromErrno(int error);
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    // The value, or `fallback` when it failed.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Why it failed; only when !ok().
    const Failure& failure() const { return std::get<1>(state_); }

    // A result equals a value when it holds that value; a failure equals none.
    friend bool operator==(const Result& result, const T& value) { return result.ok() && result.value() == value; }

private:
    std::variant<T, Failure> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    // Why it failed; only when !ok().
    const Failure& failure() const { return failure_.value(); }

private:
    std::optional<Failure> failure_;
};
