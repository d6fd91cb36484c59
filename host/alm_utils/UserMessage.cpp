/*
 * Builds message values and passes them on through a boost signal that each provider owns for
 * itself. The signal type is completed only here, so the header needs no more of boost than the
 * connection type.
 */
#include "alm_utils/UserMessage.hpp"

#include <boost/signals2/signal.hpp>

namespace alm {

UserMessage UserMessage::fromStringType(const std::string& type, const resource_core::BaseMsgID& message, long flags) {
    return UserMessage(type, message, flags);
}

UserMessage::UserMessage(std::string type, resource_core::BaseMsgID message, long flags)
    : fType(std::move(type)), fMessage(std::move(message)), fFlags(flags) {}

// A derived struct rather than an alias, because the header declares Signal as a nested struct.
struct UserMessageProvider::Signal : boost::signals2::signal<void(const UserMessage&)> {};

UserMessageProvider::UserMessageProvider() : fSignal(std::make_unique<Signal>()) {}

// Defaulted here, where Signal is complete, because unique_ptr cannot delete an incomplete type.
UserMessageProvider::~UserMessageProvider() = default;

// NOLINTNEXTLINE(performance-unnecessary-value-param): the host's signature; the signal copies the slot
boost::signals2::connection UserMessageProvider::connectUserMessage(Receiver receiver) {
    return fSignal->connect(receiver);
}

void UserMessageProvider::notifyUser(const UserMessage& message) const { (*fSignal)(message); }

}  // namespace alm
