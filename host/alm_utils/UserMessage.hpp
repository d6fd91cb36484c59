#pragma once
// User notifications of the ALM libraries: a message of some type (for example "info" or
// "warning") that an object sends to whatever the host has connected to it.
#include <memory>
#include <string>

#include <functional>

#include <boost/signals2/connection.hpp>

#include "foundation/Export.hpp"
#include "foundation/MsgID.hpp"

namespace alm {

class HOST_EXPORT UserMessage {
public:
    // A message of the given type text; the third argument is the host's message flags.
    static UserMessage fromStringType(const std::string& type, const resource_core::BaseMsgID& message, long flags);

    const std::string& getType() const { return fType; }
    const resource_core::BaseMsgID& getMessage() const { return fMessage; }
    long getFlags() const { return fFlags; }

private:
    UserMessage(std::string type, resource_core::BaseMsgID message, long flags);

    std::string fType;
    resource_core::BaseMsgID fMessage;
    long fFlags;
};

class HOST_EXPORT UserMessageProvider {
public:
    using Receiver = std::function<void(const UserMessage&)>;

    UserMessageProvider();
    virtual ~UserMessageProvider();
    UserMessageProvider(const UserMessageProvider&) = delete;
    UserMessageProvider& operator=(const UserMessageProvider&) = delete;

    // Connects a receiver; the connection ends when the returned object says so or the provider goes.
    boost::signals2::connection connectUserMessage(Receiver receiver);
    // Passes the message to every connected receiver, in the order they connected.
    void notifyUser(const UserMessage& message) const;

private:
    struct Signal;
    std::unique_ptr<Signal> fSignal;
};

}  // namespace alm
