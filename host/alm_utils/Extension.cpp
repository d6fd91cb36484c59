/*
 * Drops at most one leading point and folds case by ASCII range, not by locale: "..TXT" gives
 * ".txt".
 */
#include "alm_utils/Extension.hpp"

namespace alm::utils {

std::string makeGenericExtension(const std::string& extension) {
    std::string out = (!extension.empty() && extension.front() == '.') ? extension.substr(1) : extension;
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace alm::utils
