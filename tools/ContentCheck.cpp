/*
 * Turns a command line into a content check and an exit code. runCheckContent reads the folder,
 * loads it and passes it to checkContent, which returns either problems or a summary. The caller
 * prints the text, since both functions only build strings.
 */
#include "tools/ContentCheck.h"

#include <set>

#include "core/SceneSetup.h"
#include "tools/LoadedContent.h"

namespace tools {

ContentReport checkContent(const LoadedContent& content) {
    ContentReport report;
    // A failed load is reported alone, because the rules and counts below read the loaded content.
    if (!content.ok()) {
        report.problems.push_back(content.error());
        return report;
    }
    for (const ContentProblem& problem : checkGameRules(content.view()))
        report.problems.push_back(describeProblem(content.view().resources(), problem).text);
    if (!report.problems.empty()) return report;

    std::set<std::string> kinds;
    const std::string modelFolder = "Prefabs/PropModel/";
    std::vector<std::string> models = content.templatesUnder("Prefabs/PropModel");
    // The kind is the path segment after the folder: "Prefabs/PropModel/Beach/Cup" gives "Beach".
    // With no further slash, substr clamps the huge length and the whole remainder counts.
    for (const std::string& path : models) kinds.insert(path.substr(modelFolder.size(), path.find('/', modelFolder.size()) - modelFolder.size()));
    report.summary = "content ok: " + std::to_string(content.setup()->levelData.size()) + " levels, " +
                     std::to_string(content.templatesUnder("Prefabs/SelectCube").size()) + " piece templates, " +
                     std::to_string(models.size()) + " prop models in " + std::to_string(kinds.size()) +
                     (kinds.size() == 1 ? " kind" : " kinds");
    return report;
}

int runCheckContent(const std::vector<std::string>& args, std::string& out) {
    std::string assets;
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing --assets without a value falls through to the usage error; when repeated, the
        // last value wins.
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else {
            out += "usage: packitup-check-content --assets DIR\n";
            return 2;
        }
    }
    // Catches both no arguments and an explicitly empty folder.
    if (assets.empty()) {
        out += "usage: packitup-check-content --assets DIR\n";
        return 2;
    }
    LoadedContent content(assets);
    ContentReport report = checkContent(content);
    for (const std::string& line : report.problems) out += line + "\n";
    if (!report.problems.empty()) {
        out += std::to_string(report.problems.size()) + " content problem" + (report.problems.size() == 1 ? "" : "s") +
               " in " + assets + "\n";
        return 1;
    }
    out += report.summary + "\n";
    return 0;
}

}  // namespace tools
