#include "alm_utils/UserMessage.hpp"

namespace alm {

UserMessage UserMessage::fromStringType(const std::string& type, const resource_core::BaseMsgID& message, long flags) {
    return UserMessage(type, message, flags);
}

UserMessage::UserMessage(std::string type, resource_core::BaseMsgID message, long flags)
    : fType(std::move(type)), fMessage(std::move(message)), fFlags(flags) {}

UserMessageProvider::~UserMessageProvider() = default;

boost::signals2::connection UserMessageProvider::connectUserMessage(const Signal::slot_type& receiver) {
    return fSignal.connect(receiver);
}

void UserMessageProvider::notifyUser(const UserMessage& message) const { fSignal(message); }

}  // namespace alm
