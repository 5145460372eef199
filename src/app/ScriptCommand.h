// A campaign battle opened for the screen (screenshot, window, script) and the plain-text script runner.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "profile/PlayerProfile.h"

namespace platform {
class World;
}

namespace app {

/// The player a battle on screen is fought by: a throw-away profile in a temporary data folder (never the
/// player's save), or the save of the --data-dir given. Prepares the context and loads the catalogues;
/// the temporary folder goes when the session ends.
class BattleSession {
  public:
    BattleSession();
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    /// False with a line for stderr in `problem` (ctx.mExitCode says which status to leave). Without
    /// `needCatalogue`, an assets folder with no game data (a scene of its own) is used as it is.
    bool Start(CommandContext& ctx, std::string& problem, bool needCatalogue = true);
    /// The throw-away player, fresh, having reached battle N; the --data-dir save is left as loaded.
    void EnterAsPlayer(int reachedBattle);
    /// Builds battle N of the catalogue in the battle scene of this (fresh) world and runs its first frame:
    /// the booster offer and the battle button are up, nothing moves yet.
    bool OpenBattle(platform::World& world, int battle, std::string& problem);
    /// True when the session plays a throw-away player (no --data-dir).
    bool IsThrowAway() const { return !mThrowAway.empty(); }

  private:
    std::filesystem::path mThrowAway;  ///< temporary data folder; empty with --data-dir
    std::optional<playerProfile::PlayerProfile> mStartingProfile;  ///< the throw-away player
    bool mStarted = false;
};

/// --battle, or 0 when it is not given.
int BattleOption(const CLI::App& app);
/// --script, or empty.
std::string ScriptOption(const CLI::App& app);
/// `ironvale play --battle N`: the battle in the game window, played with the mouse and the keyboard.
void AddPlayCommand(CLI::App& app);

/// Adds the autopilot to an open battle so that the player's side plays itself.
void AddAutopilot(platform::World& world);

/// `ironvale --script FILE`: runs the script headless; 0 when it ends or quits, 1 on a failed step or
/// expectation, 2 on a bad command.
int RunScript(const std::filesystem::path& script, CommandContext& ctx);

}  // namespace app
