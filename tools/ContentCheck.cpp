/*
 * Turns loaded content into problems, warnings and a one-line summary, then into printed text and
 * an exit code. The command line is parsed before anything is loaded, so a bad one returns 2
 * without touching the folder. Problems decide the result first, then warnings under strict, and
 * the summary is printed only when neither refuses the content.
 */
#include "tools/ContentCheck.h"

#include <set>

#include "core/SceneSetup.h"
#include "tools/LoadedContent.h"

namespace tools {

namespace {

std::string counted(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

constexpr const char* kUsage = "usage: packitup-check-content --assets DIR [--strict]\n";

}  // namespace

ContentReport checkContent(const LoadedContent& content) {
    ContentReport report;
    // Content that failed to load yields its one error and an empty summary; everything below
    // needs loaded content.
    if (!content.ok()) {
        report.problems.push_back(content.error());
        return report;
    }
    const engine::Resources& resources = content.view().resources();
    for (const engine::ContentError& warning : resources.warnings()) report.warnings.push_back(warning.text);
    for (const ContentProblem& problem : checkGameRules(content.view()))
        (problem.warning ? report.warnings : report.problems).push_back(describeProblem(resources, problem).text);

    std::set<std::string> kinds;
    const std::string modelFolder = "Prefabs/PropModel/";
    std::vector<std::string> models = content.templatesUnder("Prefabs/PropModel");
    // The kind is the path segment after the 18-character folder prefix: in
    // Prefabs/PropModel/Cup/Red the next slash is at 21, so 3 characters give Cup. With no further
    // slash the length is huge and substr stops at the end, making the whole name the kind.
    for (const std::string& path : models) kinds.insert(path.substr(modelFolder.size(), path.find('/', modelFolder.size()) - modelFolder.size()));
    report.summary = "content ok: " + counted(content.setup()->levelData.size(), "level") + ", " +
                     counted(content.templatesUnder("Prefabs/SelectCube").size(), "piece template") + ", " +
                     counted(models.size(), "prop model") + " in " + counted(kinds.size(), "kind");
    return report;
}

int runCheckContent(const std::vector<std::string>& args, std::string& out) {
    std::string assets;
    bool strict = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing --assets with no value falls through to the usage error; when repeated, the
        // last folder wins.
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else if (args[i] == "--strict") {
            strict = true;
        } else {
            out += kUsage;
            return 2;
        }
    }
    if (assets.empty()) {
        out += kUsage;
        return 2;
    }
    LoadedContent content(assets);
    ContentReport report = checkContent(content);
    for (const std::string& line : report.problems) out += line + "\n";
    for (const std::string& line : report.warnings) out += "warning: " + line + "\n";
    if (!report.problems.empty()) {
        out += counted(report.problems.size(), "content problem") + " in " + assets + "\n";
        return 1;
    }
    if (strict && !report.warnings.empty()) {
        out += counted(report.warnings.size(), "content warning") + " in " + assets + ", refused under --strict\n";
        return 1;
    }
    out += report.summary + (report.warnings.empty() ? "" : ", " + counted(report.warnings.size(), "warning")) + "\n";
    return 0;
}

}  // namespace tools
