// The fixture of the behaviour tests: a fresh game state, a scripted console
// to give the screens, and a private working directory for the game's files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scripted_console.h"

namespace liguang::testing {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a screen until it returns, or until the key script runs out.
    // Returns true when the screen returned by itself.
    template <typename Screen>
    bool run(Screen&& screen)
    {
        try {
            screen();
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }

    // The contents of a file of the working directory ("" when missing).
    std::string file(const std::string& name) const;
    bool has_file(const std::string& name) const;
    void write_file(const std::string& name, const std::string& bytes) const;

    ScriptedConsole con;
    std::filesystem::path dir;

private:
    std::filesystem::path previous_dir_;
};

}  // namespace liguang::testing
