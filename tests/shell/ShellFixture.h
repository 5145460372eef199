// A headless world with the UI and the shell widgets registered, a recording sound output, in-memory
// preferences and an empty profile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "platform/core/World.h"
#include "platform/fx/AudioOutput.h"
#include "platform/fx/RegisterFx.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "progression/RegisterProgression.h"
#include "shell/RegisterShell.h"
#include "support/HeadlessWorld.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/RegisterWidgets.h"

namespace shelltest {

using platform::GameObject;
using platform::Vector2;
namespace ui = platform::ui;

/// Writes the sounds started as "Play <clip> <volume> [loop]", "OneShot <clip>", "Stop", "Pause", "UnPause".
class RecordingSink : public platform::AudioSink {
  public:
    // The volume is cut to four characters of std::to_string's six-decimal text, so 0.5 becomes
    // "0.500000" and is written as "0.50", and 1 as "1.00". Expected strings in tests must use
    // that form, followed by " loop" for a looping sound.
    void Play(platform::AudioSourceId, std::string_view clip, float volume, bool loop) override {
        calls.push_back("Play " + std::string(clip) + " " + std::to_string(volume).substr(0, 4) +
                        (loop ? " loop" : ""));
    }
    // The volume is dropped here, so the log tells which one-shots were started but not how loud
    // they were.
    void PlayOneShot(platform::AudioSourceId, std::string_view clip, float) override {
        calls.push_back("OneShot " + std::string(clip));
    }
    void Stop(platform::AudioSourceId) override { calls.push_back("Stop"); }
    void Pause(platform::AudioSourceId) override { calls.push_back("Pause"); }
    void UnPause(platform::AudioSourceId) override { calls.push_back("UnPause"); }
    // Volume changes leave no entry, so a fade does not put extra lines between the calls a test
    // compares.
    void SetVolume(platform::AudioSourceId, float) override {}

    // Picks the one-shots out of the mixed log, in call order and with repeats kept. Searching
    // with rfind at position 0 matches a prefix only, and substr(8) drops the eight characters of
    // "OneShot ".
    std::vector<std::string> OneShots() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            if (c.rfind("OneShot ", 0) == 0) out.push_back(c.substr(8));
        }
        return out;
    }
    std::vector<std::string> calls;
};

class ShellTest : public testing::Test {
  protected:
    // gtest runs this once per suite, so every suite derived from this fixture in one process
    // registers the same types with the global registry again.
    static void SetUpTestSuite() {
        ui::RegisterUiComponents(platform::ComponentRegistry::Global());
        platform::RegisterFxComponents(platform::ComponentRegistry::Global());
        RegisterWidgetComponents(platform::ComponentRegistry::Global());
        RegisterShellComponents(platform::ComponentRegistry::Global());
        RegisterProgressionComponents(platform::ComponentRegistry::Global());
        RegisterInfiniteComponents(platform::ComponentRegistry::Global());
        RegisterTutorialComponents(platform::ComponentRegistry::Global());
        // The main scene carries the daily-feature screens the main menu opens.
        RegisterFeaturesComponents(platform::ComponentRegistry::Global());
    }
    // The members, including the world, already exist when this runs, so the process-wide settings
    // are changed before the test creates its own objects. Derived fixtures call it first and then
    // add their state.
    void SetUp() override {
        platform::AudioOutput::Set(&sink);
        platform::Preferences::Close();
        platform::Screen::SetSize(540, 960);
        ui::TextMeasurer::Install(nullptr);
        // The old root must be read before SetRoot replaces it, because TearDown hands it back.
        mOldAssets = platform::Resources::Root();
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        ResetProfile();
    }
    // Undoes the process-wide changes while the world is still alive. The sound output is left
    // alone here, because the world's end still reports to the sink.
    void TearDown() override {
        ResetProfile();
        platform::Resources::SetRoot(mOldAssets);
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        platform::Preferences::Close();
    }
    // Assigns a fresh profile into the singleton instead of replacing the object, so references to
    // it stay valid. The counter listeners are static and not part of the profile, so they are
    // cleared separately.
    static void ResetProfile() {
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        playerProfile::Inventory::CounterListeners().Clear();
    }

    GameObject& MakeCanvas(const std::string& name) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<ui::RectTransform>();
        object.AddComponent<ui::Canvas>();
        return object;
    }
    // Only position and size are written; anchors and pivot keep the defaults of RectTransform.
    GameObject& MakeElement(GameObject& parent, const std::string& name, Vector2 position = {},
                            Vector2 size = {100.0f, 100.0f}) {
        GameObject& object = world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.mAnchoredPosition = position;
        rect.mSizeDelta = size;
        return object;
    }
    ui::Text& MakeText(GameObject& parent, const std::string& name, const std::string& text) {
        auto& t = MakeElement(parent, name).AddComponent<ui::Text>();
        t.mText = text;
        return t;
    }

    /// Puts the silent sink back once the recording one is gone, so no later test reports to it.
    struct SinkReset {
        ~SinkReset() { platform::AudioOutput::Set(nullptr); }
    } mSinkReset;
    // Members are destroyed last to first: the world, then this sink, then mSinkReset. Declaring
    // it below mHeadless would end the sink before the world.
    RecordingSink sink;  // outlives the world, whose end still silences its sources
    testsupport::HeadlessWorld mHeadless;
    // A reference into mHeadless, so it has to be declared after it.
    platform::World& world = mHeadless.world();

  private:
    std::filesystem::path mOldAssets;
};

}  // namespace shelltest
