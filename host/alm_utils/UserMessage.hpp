#pragma once
#include <memory>
#include <string>

#include <functional>

#include <boost/signals2/connection.hpp>

#include "foundation/Export.hpp"
#include "foundation/MsgID.hpp"

namespace alm {

/// @brief A user notification of the ALM libraries: a message of some type (for example "info" or
/// "warning") that an object sends to whatever the host has connected to it.
class HOST_EXPORT UserMessage {
public:
    /// @brief A message of the given type text, taken as given; the third argument is the host's
    /// message flags.
    static UserMessage fromStringType(const std::string& type, const resource_core::BaseMsgID& message, long flags);

    /// @brief The type text, such as "info" or "warning".
    const std::string& getType() const { return fType; }
    /// @brief The message shown to the user.
    const resource_core::BaseMsgID& getMessage() const { return fMessage; }
    /// @brief The host's message flags.
    long getFlags() const { return fFlags; }

private:
    UserMessage(std::string type, resource_core::BaseMsgID message, long flags);

    std::string fType;
    resource_core::BaseMsgID fMessage;
    long fFlags;
};

/// @brief An object that sends user messages to the receivers connected to it.
class HOST_EXPORT UserMessageProvider {
public:
    /// @brief A receiver of user messages.
    using Receiver = std::function<void(const UserMessage&)>;

    /// @brief A provider without receivers.
    UserMessageProvider();
    /// @brief Ends every connection.
    virtual ~UserMessageProvider();
    UserMessageProvider(const UserMessageProvider&) = delete;
    UserMessageProvider& operator=(const UserMessageProvider&) = delete;

    /// @brief Connects a receiver; the connection ends when the returned object says so or the
    /// provider goes.
    boost::signals2::connection connectUserMessage(Receiver receiver);
    /// @brief Passes the message to every connected receiver, in the order they connected; an
    /// exception of a receiver passes to the caller and the later receivers miss the message.
    void notifyUser(const UserMessage& message) const;

private:
    struct Signal;
    std::unique_ptr<Signal> fSignal;
};

}  // namespace alm
