// Shared by the tool tests: a copy of the small fixture content in a scratch folder, which a test
// breaks in one place before running a tool on it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace toolstest {

class ScratchContent {
public:
    ScratchContent() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("packitup-tools-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::copy(TOOLS_FIXTURE, root_, std::filesystem::copy_options::recursive);
    }
    ~ScratchContent() { std::filesystem::remove_all(root_); }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    std::string root() const { return root_.string(); }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

    std::string read(const std::string& relative) const {
        std::ifstream in(path(relative));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(path(relative).parent_path());
        std::ofstream(path(relative)) << text;
    }
    // Replaces the one place `from` stands in a file; fails the test when it is not there exactly
    // once, so a fixture that drifted cannot make a case pass without breaking anything.
    void replace(const std::string& relative, const std::string& from, const std::string& to) const {
        std::string text = read(relative);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << relative << " holds no " << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << relative << " holds " << from << " twice";
        write(relative, text.replace(at, from.size(), to));
    }
    // Replaces everything from the first `begin` through the next `end` that follows it.
    void replaceSpan(const std::string& relative, const std::string& begin, const std::string& end,
                     const std::string& to) const {
        std::string text = read(relative);
        size_t from = text.find(begin);
        ASSERT_NE(from, std::string::npos) << relative << " holds no " << begin;
        size_t until = text.find(end, from + begin.size());
        ASSERT_NE(until, std::string::npos) << relative << " holds no " << end << " after " << begin;
        write(relative, text.replace(from, until + end.size() - from, to));
    }
    void remove(const std::string& relative) const { std::filesystem::remove(path(relative)); }

private:
    std::filesystem::path root_;
};

}  // namespace toolstest
