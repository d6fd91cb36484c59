#pragma once
// The host's exception template for message objects. An exception keeps a copy of its message
// and the message's error identifier; what() gives the catalog text with the arguments filled in.
#include <exception>
#include <new>
#include <string>

#include "foundation/Export.hpp"
#include "foundation/I18n.hpp"
#include "foundation/MsgID.hpp"

namespace foundation::core::except {

class HOST_EXPORT IException {
public:
    virtual ~IException();
    virtual const char* what() const noexcept;
    virtual IException* clone() const = 0;
    [[noreturn]] virtual void rethrow() const = 0;

protected:
    IException() = default;
    IException(const IException&) = default;
    IException& operator=(const IException&) = default;
    void setWhatText(std::string text) { fWhat = std::move(text); }

private:
    std::string fWhat;
};

class HOST_EXPORT IMsgIDException : public IException {
public:
    // The identifier of a message: its catalog and key joined by ":".
    static std::string get_error_id(const resource_core::BaseMsgID& message);

    virtual const std::string& GetID() const noexcept = 0;
    virtual const resource_core::BaseMsgID& GetBaseMsgIDObj() const noexcept = 0;
    std::u16string GetUnicodeMessageTxt() const;
};

template <class Msg, class StdBase = std::exception, class Extra = void>
class HOST_EXPORT Exception : public IMsgIDException, public StdBase {
public:
    explicit Exception(const Msg& message) : fMessage(message), fId(get_error_id(fMessage)) {
        setWhatText(fl::i18n::to_string(GetUnicodeMessageTxt()));
    }

    const char* what() const noexcept override { return IException::what(); }
    const std::string& GetID() const noexcept override { return fId; }
    const resource_core::BaseMsgID& GetBaseMsgIDObj() const noexcept override { return fMessage; }
    IException* clone() const override { return new Exception(*this); }
    [[noreturn]] void rethrow() const override { throw *this; }

private:
    Msg fMessage;
    std::string fId;
};

// The host's out-of-memory exception.
class HOST_EXPORT OutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

HOST_EXPORT OutOfMemory bad_alloc();

}  // namespace foundation::core::except
