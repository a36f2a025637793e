#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace tagsmith {

// A failure told in words a user understands (and, where the message is a catalog text,
// the catalog key the view looks it up under).
struct Error {
    QString message;
    QString key = {};
};

// A value or an error, for results that cross module borders instead of exceptions.
template <typename T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

struct Done {};
using Status = Result<Done>;

} // namespace tagsmith
