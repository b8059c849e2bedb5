#pragma once
#include <stdexcept>
#include <string>

// The failures the program reports to the user. The message is what the error box shows
// (UTF-8), kept whole: what() would end it at the first NUL character. The default exception
// handler adds the closing full stop.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message), message(message) {}
    const std::string &Message() const { return message; }

private:
    std::string message;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point operations outside their domain.
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};
