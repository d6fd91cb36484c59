#pragma once
#include <exception>
#include <new>
#include <string>

#include "foundation/Export.hpp"
#include "foundation/I18n.hpp"
#include "foundation/MsgID.hpp"

/// @brief The host's exceptions.
namespace foundation::core::except {

/// @brief The base of the host's exceptions: a what() text and copies that keep their dynamic type.
class HOST_EXPORT IException {
public:
    /// @brief Releases the what() text.
    virtual ~IException();
    /// @brief The text the exception was made with (UTF-8); empty when none was set.
    virtual const char* what() const noexcept;
    /// @brief A copy of the same dynamic type, made with new; the caller deletes it.
    virtual IException* clone() const = 0;
    /// @brief Throws a copy of the exception as its own dynamic type.
    [[noreturn]] virtual void rethrow() const = 0;

protected:
    /// @brief An exception with an empty what() text.
    IException() = default;
    /// @brief Copies the what() text.
    IException(const IException&) = default;
    /// @brief Copies the what() text.
    IException& operator=(const IException&) = default;
    /// @brief Sets the text what() gives.
    void setWhatText(std::string text) { fWhat = std::move(text); }

private:
    std::string fWhat;
};

/// @brief An exception that carries a message value (resource_core::BaseMsgID).
class HOST_EXPORT IMsgIDException : public IException {
public:
    /// @brief The identifier of a message: its catalog and key joined by ":".
    static std::string get_error_id(const resource_core::BaseMsgID& message);

    /// @brief The message's error identifier, "catalog:key".
    virtual const std::string& GetID() const noexcept = 0;
    /// @brief The message the exception carries.
    virtual const resource_core::BaseMsgID& GetBaseMsgIDObj() const noexcept = 0;
    /// @brief The message's catalog text with the arguments filled in
    /// (foundation::catalog::format).
    std::u16string GetUnicodeMessageTxt() const;
};

/// @brief The host's exception template for message objects.
///
/// An exception keeps a copy of its message and the message's error identifier; what() gives the
/// catalog text with the arguments filled in.
template <class Msg, class StdBase = std::exception, class Extra = void>
class HOST_EXPORT Exception : public IMsgIDException, public StdBase {
public:
    /// @brief Keeps a copy of the message; what() is its formatted text in UTF-8.
    explicit Exception(const Msg& message) : fMessage(message), fId(get_error_id(fMessage)) {
        setWhatText(fl::i18n::to_string(GetUnicodeMessageTxt()));
    }

    /// @brief The message's formatted text (UTF-8).
    const char* what() const noexcept override { return IException::what(); }
    /// @brief "catalog:key" of the message.
    const std::string& GetID() const noexcept override { return fId; }
    /// @brief The copy of the message.
    const resource_core::BaseMsgID& GetBaseMsgIDObj() const noexcept override { return fMessage; }
    /// @brief A copy made with new; the caller deletes it.
    IException* clone() const override { return new Exception(*this); }
    /// @brief Throws a copy of this exception.
    [[noreturn]] void rethrow() const override { throw *this; }

private:
    Msg fMessage;
    std::string fId;
};

/// @brief The host's out-of-memory exception.
class HOST_EXPORT OutOfMemory : public std::bad_alloc {
public:
    /// @brief "Out of memory."
    const char* what() const noexcept override;
};

/// @brief The out-of-memory exception, to throw.
HOST_EXPORT OutOfMemory bad_alloc();

}  // namespace foundation::core::except
