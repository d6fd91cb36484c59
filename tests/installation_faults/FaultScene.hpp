#pragma once
// The pieces of the installation fault cases: a service folder below a new installation root, the
// child's work of installing and looking the good bundle up, and its text report back.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/HandlerServiceManager.hpp"
#include "registry/Installation.hpp"
#include "support/LogCapture.hpp"

namespace installationfaults {

namespace fs = std::filesystem;

// The good bundle's service and the keys it is found by.
inline const std::string kGoodId = "TextHandlerService";
inline const std::string kGoodType = "txt";
inline const std::string kGoodExtension = "text";

// The service folder of one case, below a new installation root.
class Scene {
public:
    const fs::path& folder() const { return fFolder; }
    fs::path at(const std::string& name) const { return fFolder / name; }

    // A copy of a built bundle under the given name, whose library or manifest the case may spoil.
    fs::path add(const std::string& library, const std::string& name) {
        return fInstallation.folder().add(testsupport::kServiceFolder, library, name);
    }
    static fs::path manifestOf(const fs::path& library) { return testsupport::BundleFolder::manifestOf(library); }
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void link(const std::string& name, const std::string& target) const { fs::create_symlink(target, at(name)); }

private:
    testsupport::Installation fInstallation{std::vector<std::string>{}};
    fs::path fFolder = fInstallation.folder().root() / testsupport::kServiceFolder;
};

// The child's report: one fact, log entry or line of standard error a line, fields split by tabs.
class Report {
public:
    void fact(const std::string& key, const std::string& value) { fText << "fact\t" << key << '\t' << value << '\n'; }
    void entries(const std::string& phase, const testsupport::LogCapture& capture) {
        for (const auto& e : capture.entries()) {
            std::string message = e.message();
            for (char& c : message)
                if (c == '\n' || c == '\t') c = ' ';
            fText << "log\t" << phase << '\t' << e.level << '\t' << e.logger << '\t' << message << '\n';
        }
    }
    // Each line of the text, as it was.
    void stderrLines(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) fText << "stderr\t" << line << '\n';
    }
    std::string text() const { return fText.str(); }

private:
    std::ostringstream fText;
};

struct Logged {
    std::string phase;
    int level;
    std::string logger;
    std::string message;
};

struct Parsed {
    std::map<std::string, std::string> facts;
    std::vector<Logged> logs;
    std::vector<std::string> stderrLines;

    explicit Parsed(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::string stderrTag = "stderr\t";
            if (line.compare(0, stderrTag.size(), stderrTag) == 0) {
                stderrLines.push_back(line.substr(stderrTag.size()));
                continue;
            }
            std::vector<std::string> fields;
            for (std::size_t start = 0;;) {
                const auto tab = line.find('\t', start);
                fields.push_back(line.substr(start, tab - start));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            if (fields.size() == 3 && fields[0] == "fact") facts[fields[1]] = fields[2];
            if (fields.size() == 5 && fields[0] == "log")
                logs.push_back({fields[1], std::stoi(fields[2]), fields[3], fields[4]});
        }
    }
    // The entries of a phase from the lowest level to the highest given.
    std::vector<Logged> at(const std::string& phase, int lowest, int highest = alm::utils::kFatal) const {
        std::vector<Logged> out;
        for (const auto& l : logs)
            if (l.phase == phase && l.level >= lowest && l.level <= highest) out.push_back(l);
        return out;
    }
};

inline std::string idOf(const alm::IHandlerService::SharedPtr& service) {
    return service ? service->getMetaData().getID() : "none";
}

// Looks the good service up by its three keys, reporting the IDs found as the facts "id", "type"
// and "extension".
inline void lookUpGood(alm::HandlerServiceManager& registry, Report& report) {
    report.fact("id", idOf(registry.getService(kGoodId)));
    report.fact("type", idOf(registry.getServiceByType(kGoodType)));
    std::string byExtension;
    for (const auto& service : registry.getServicesByExtension(kGoodExtension)) byExtension += idOf(service) + " ";
    report.fact("extension", byExtension);
}

}  // namespace installationfaults
